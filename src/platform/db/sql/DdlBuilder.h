#pragma once

#include "platform/db/sql/TableDefinition.h"

#include <QString>
#include <QStringList>

namespace db {

class SqlDialect;

// Schema statements of one dialect: catalog tests, CREATE TABLE with its
// primary key and unique index, added and widened columns. SQL Server gets
// the T-SQL of the suite's schema routines; SQLite the equivalent built from
// the table definitions (identities on non-key columns through a trigger).
// Names are bracketed, values quoted: nothing passed in can change a statement.
class DdlBuilder
{
public:
    explicit DdlBuilder(const SqlDialect& dialect) : m_dialect(dialect) {}

    bool isSqlServer() const;

    // "[name]" with "]" doubled; valid on both dialects.
    static QString bracketed(const QString& name);

    // Catalog tests. Each returns a row when the object exists.
    QString tableExistsQuery(const QString& table) const;
    // Looks the column up in that table only.
    QString columnExistsQuery(const QString& table, const QString& column) const;
    // One row with column SONUC, 1 when the object has the property
    // ("IsView", "IsUserTable", ...); no row when there is no such object.
    QString objectPropertyQuery(const QString& name, const QString& property) const;
    // The table's columns (at most one row).
    QString firstRowQuery(const QString& table) const;
    // SQLite: one row (table, column) for each column of each of the tables
    // that exists, names resolved as in a query; empty on SQL Server.
    QString tableColumnsQuery(const QStringList& tables) const;
    // SQL Server: the column's DATA_TYPE; empty on SQLite.
    QString columnDataTypeQuery(const QString& table, const QString& column) const;

    // The type a missing column is added with ("NVarChar (50)", "INTEGER", ...).
    QString addedColumnType(const ColumnDefinition& column) const;
    // SQL Server: the key column text of a table created from its first
    // field, ending the column list (" INT NOT NULL ) ON [PRIMARY] ");
    // empty for key types that create no table.
    QString keyColumnSql(const ColumnDefinition& key) const;
    // SQL Server: the full column list of a definition, ending the list.
    QString columnsSql(const TableDefinition& table) const;

    // SQL Server: CREATE TABLE [dbo].[T] ( + columnsSql, only when missing.
    QString createTableIfMissing(const QString& table, const QString& columnsSql) const;
    // SQL Server: PK_T (clustered) and IX_T (unique) on the key, when PK_T is missing.
    QString addPrimaryKeyIfMissing(const QString& table, const QString& keyColumn) const;

    // Everything that creates the table when missing: on SQL Server the two
    // statements above, on SQLite the whole table with its key, IX_T and
    // identity triggers.
    QStringList createTable(const TableDefinition& table) const;
    // Adds one column (and on SQLite its identity trigger).
    QStringList addColumn(const QString& table, const ColumnDefinition& column) const;
    // SQL Server: widens a text column to size; empty on SQLite, which keeps
    // declared sizes without enforcing them.
    QString widenColumn(const QString& table, const QString& column, const QString& dataType, int size) const;

private:
    QString sqliteColumn(const QString& table, const ColumnDefinition& column) const;
    QString sqliteType(const ColumnDefinition& column) const;
    QString sqliteDefault(const QString& expression) const;
    QString sqliteIdentityTrigger(const QString& table, const QString& column) const;
    QString sqlServerColumn(const ColumnDefinition& column) const;

    const SqlDialect& m_dialect;
};

} // namespace db
