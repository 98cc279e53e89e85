#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

#include "platform/db/dataset/FieldKind.h"

namespace db {
class SqlDialect;
}

// Reading filter values for the SQL translator; every reader throws
// CriteriaSqlError naming the column when a value does not read.
namespace grid::criteriasql {

// A number, or a text of one ("12,5" and "12.5" both give 12.5).
double numberValue(const QVariant& value, const QString& column);
// A whole number within the values of the integer kind.
qlonglong integerValue(const QVariant& value, const QString& column, db::FieldKind kind);
// A number as SQL reads it: "." decimals, no exponent.
QString numberText(double value);
bool booleanValue(const QVariant& value, const QString& column);
QDate dayValue(const QVariant& value, const QString& column);
QTime timeValue(const QVariant& value, const QString& column);
// Any value as the text its literal quotes.
QString plainText(const QVariant& value);
// A field name as written: bare when it is a plain name, else quoted by the dialect.
QString columnName(const db::SqlDialect& dialect, const QString& name);

} // namespace grid::criteriasql
