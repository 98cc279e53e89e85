/*
 * Finds a display name for a connection's database, parsing the connection string only when no
 * default database is set.
 */
#include "core/data/ConnectionDatabaseName.h"

#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"

#include <QFileInfo>

QString ConnectionDataSource(const QString& ConnectionString)
{
    return db::ConnectionString::parse(ConnectionString).value(QStringLiteral("Data Source"));
}

QString ConnectionDatabaseName(const db::Connection* Connection)
{
    if (!Connection) return {};
    const QString database = Connection->defaultDatabase();
    if (!database.isEmpty()) return database;
    const QString source = ConnectionDataSource(Connection->connectionString());
    // Backslashes become slashes first, because QFileInfo splits at "\" only on Windows:
    // "DB\KORVANA.db" gives "KORVANA.db".
    return QFileInfo(QString(source).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
}
