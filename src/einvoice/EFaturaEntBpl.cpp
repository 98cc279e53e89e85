#include "einvoice/EFaturaEntBpl.h"

TAksiyonlar Aksiyonlar;
TAksiyon Aksiyon;

void ResetEFaturaEntBpl()
{
    Aksiyonlar.Clear();
    Aksiyon.Clear();
}
