/*
 * Answers yes/no questions about a database's catalog by building a query in the connection's own
 * dialect and testing what comes back. The dialect choice in IsSqlServerConnection feeds
 * SchemaDdlFor, and the existence and property checks build their SQL through that builder.
 * Nothing is cached here, so each check queries the connection again.
 */
#include "core/schema/SchemaCatalog.h"

#include "core/data/ConnectionSettings.h"
#include "core/data/Connections.h"
#include "core/state/ProgramGlobals.h"
#include "platform/db/Connection.h"
#include "platform/db/sql/SqlDialect.h"

db::DdlBuilder SchemaDdlFor(const db::Connection& Connection)
{
    return db::DdlBuilder(IsSqlServerConnection(Connection) ? db::SqlDialect::sqlServer()
                                                            : db::SqlDialect::sqlite());
}

bool QueryHasRows(db::Connection& Connection, const QString& SQL)
{
    return !Connection.query(SQL).rows.empty();
}

bool IsSqlServerConnection(const db::Connection& Connection)
{
    if (Connection.backend() || !Connection.connectionString().isEmpty())
        return Connection.dialect().kind() == db::SqlDialect::Kind::SqlServer;
    // Without a backend or connection string the connection has no dialect to go by. The
    // parameters are read first because SQLServerMode is taken from them on the next line.
    ReadConnectionParams();
    return SQLServerMode;
}

bool TableExists(const QString& Table, db::Connection* Connection)
{
    db::Connection& connection = ConnectionOrMain(Connection);
    return QueryHasRows(connection, SchemaDdlFor(connection).tableExistsQuery(Table));
}

bool ObjectProperty(const QString& Name, const QString& Property, db::Connection* Connection)
{
    db::Connection& connection = ConnectionOrMain(Connection);
    const db::ResultSet result =
        connection.query(SchemaDdlFor(connection).objectPropertyQuery(Name, Property));
    // No row, or a value other than 1, counts as not having the property.
    return !result.rows.empty() && result.rows[0][0].toInt() == 1;
}

bool IsView(const QString& Name, db::Connection* Connection)
{
    return ObjectProperty(Name, QStringLiteral("IsView"), Connection);
}

bool ColumnExists(const QString& Table, const QString& Column, db::Connection* Connection)
{
    db::Connection& connection = ConnectionOrMain(Connection);
    return QueryHasRows(connection, SchemaDdlFor(connection).columnExistsQuery(Table, Column));
}
