/*
 * Reads a layout entry back into the caption and width that ToString() joins.
 */
#include "forms/ado/AdoLayoutValue.h"

TAdoLayoutValue TAdoLayoutValue::Parse(const QString& Text)
{
    TAdoLayoutValue value;
    const qsizetype comma = Text.indexOf(QLatin1Char(','));
    if (comma < 0) return value;
    value.Caption = Text.left(comma);
    bool isNumber = false;
    const int width = Text.mid(comma + 1).trimmed().toInt(&isNumber);
    // toInt() returns 0 on failure, so the default width is replaced only after a successful
    // parse.
    if (isNumber) value.Width = width;
    return value;
}
