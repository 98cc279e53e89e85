#include "forms/base/ListFormOutput.h"

TListFormOutput& ListFormOutput()
{
    static TListFormOutput outputs;
    return outputs;
}
