#pragma once

#include "platform/db/dataset/FieldKind.h"

#include <QVariant>
#include <sql.h>

namespace db {

class DbError;

// The diagnostic of a failed call on an ODBC handle, classified.
DbError odbcHandleError(SQLSMALLINT handleType, SQLHANDLE handle, const QString& fallbackText);

// One column (1-based) of the row the statement has just fetched, read through
// SQLGetData as the value type of kind; null as QVariant(). sqlType is the
// column's ODBC type. Columns are read in ascending order, each once.
QVariant readOdbcValue(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT sqlType, FieldKind kind);

} // namespace db
