/*
 * Holds the single table of output callbacks, created empty at first use, and reports a missing
 * output.
 */
#include "forms/base/ListFormOutput.h"

#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"

TListFormOutput& ListFormOutput()
{
    static TListFormOutput outputs;
    return outputs;
}

void ShowListFormOutputMissing(const QString& Name)
{
    ShowMsg(Translate(QStringLiteral("Bu çıktı bu kurulumda kullanılamıyor : ")) + Name);
}
