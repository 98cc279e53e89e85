#pragma once

#include <QString>

namespace db {
class Connection;
}

// The "Data Source" of a connection string.
QString ConnectionDataSource(const QString& ConnectionString);
// The connection's database: its default database, else the file name of its
// data source; empty without a connection.
QString ConnectionDatabaseName(const db::Connection* Connection);
