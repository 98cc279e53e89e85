/*
 * Groups field kinds for formatting and gives data sets a default lookup of fields by name.
 */
#include "platform/report/data/DataSet.h"

namespace report {

// A kind added to the enum counts as not numeric until it is listed here.
bool isNumericFieldKind(FieldKind kind)
{
    switch (kind) {
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::Word:
    case FieldKind::LargeInt:
    case FieldKind::AutoInc:
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::BCD:
        return true;
    default:
        return false;
    }
}

// These three are numeric kinds as well, so a caller that tells them apart from integers must test
// this first.
bool isFloatFieldKind(FieldKind kind)
{
    return kind == FieldKind::Float || kind == FieldKind::Currency || kind == FieldKind::BCD;
}

bool isDateTimeFieldKind(FieldKind kind)
{
    return kind == FieldKind::Date || kind == FieldKind::Time || kind == FieldKind::DateTime;
}

// Scans the fields in order on every call, so of two names that differ only in case the first
// wins: "AMOUNT" finds "Amount".
int DataSet::fieldIndex(const QString& name) const
{
    const int count = fieldCount();
    for (int i = 0; i < count; ++i)
        if (fieldName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

} // namespace report
