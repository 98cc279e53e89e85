#pragma once

#include <QStringList>

// Keys the list forms read alike.

inline bool IsEnterKey(int Key)
{
    return Key == Qt::Key_Return || Key == Qt::Key_Enter;
}

// Forms whose record page keeps Ctrl+Insert for themselves.
inline bool KeepsOwnCtrlInsert(const QString& FormName, Qt::CaseSensitivity Sensitivity)
{
    static const QStringList forms = {QStringLiteral("FAdisyon"), QStringLiteral("FMuhFisi"),
                                      QStringLiteral("FStokFis"), QStringLiteral("FFaturaT"),
                                      QStringLiteral("FSiparis"), QStringLiteral("FUretimTalep")};
    return forms.contains(FormName, Sensitivity);
}
