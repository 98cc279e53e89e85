#pragma once

#include <QString>

namespace odbctest {

// How a connection string names Debian's SQLite 3 ODBC driver: its name
// registered with the driver manager ("{SQLite3}"), else the driver library
// by path; empty when the driver is not installed.
QString sqliteOdbcDriver();

// A DSN-less ODBC connection string of that driver on a database file.
QString sqliteOdbcConnectionString(const QString& databaseFile);

} // namespace odbctest
