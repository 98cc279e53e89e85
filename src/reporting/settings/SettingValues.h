#pragma once

#include <QString>

// Reading CONFIG setting texts the way the reporting units compare them.
namespace reporting {

// A switch is on only when its text is exactly "1".
inline bool IsOne(const QString& Value)
{
    return Value == QLatin1String("1");
}

// The whole number of a setting text, Default when it is not one.
inline int NumberOr(const QString& Value, int Default)
{
    bool ok = false;
    const int n = Value.trimmed().toInt(&ok);
    return ok ? n : Default;
}

} // namespace reporting
