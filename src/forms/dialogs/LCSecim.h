#pragma once

#include "forms/base/FormMLU.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// The check-list dialog: the caller fills the check list CLB and reads the
// checked items when the dialog closes with OK. "&Kapat" and Escape cancel.
class TFLCSecim : public TFormML
{
    Q_OBJECT

public:
    explicit TFLCSecim(QWidget* Owner = nullptr);

    void BtnAktarClick();
    void BtnKapatClick();
    void CBTumunuSecClick();
    // Selects the first item whose text contains the search text (both folded);
    // none found clears the selection.
    void BtnAraClick();
    void BtnTemizleClick();

    QGroupBox* GBListe;
    QListWidget* CLB;
    QGroupBox* GBArama;
    QLineEdit* beArama;
    QPushButton* BtnTemizle; // search button index 0
    QPushButton* BtnAra;     // search button index 1
    QPushButton* BtnAktar;
    QPushButton* BtnKapat;
    QCheckBox* CBTumunuSec;
};
