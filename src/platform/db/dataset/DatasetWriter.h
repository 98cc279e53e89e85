#pragma once

#include "platform/db/backends/ResultSet.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

namespace db {

class Connection;
class SqlDialect;

// Column names with their values, in the same order.
struct ColumnValues
{
    QStringList columns;
    QVariantList values;

    void add(const QString& column, const QVariant& value)
    {
        columns.append(column);
        values.append(value);
    }
    bool isEmpty() const { return columns.isEmpty(); }
};

// The single table after the first FROM of a SELECT text, as written there;
// empty when the FROM names several (a join or a list) or a sub-query.
QString baseTableOf(const QString& selectText);

// INSERT, UPDATE, DELETE and the re-read of one row of a base table, with
// bound parameters, on one connection. What the table holds (its columns,
// primary key and identity column) is read from the catalog once, at the
// first need.
class DatasetWriter
{
public:
    DatasetWriter(Connection& connection, const QString& tableName);

    const QString& tableName() const { return m_tableName; }

    // From the catalog; empty when the table has no primary key.
    QStringList primaryKey();
    // Whether the table has a column of that name (case-insensitive), and one that takes values.
    bool hasColumn(const QString& column);
    bool isWritable(const QString& column);
    // The identity or rowid column; empty when there is none.
    QString identityColumn();

    // Inserts a row; returns the new identity value, or null when the table has none.
    QVariant insertRow(const ColumnValues& row);
    // Throws DbError when no row has the key.
    void updateRow(const ColumnValues& changes, const ColumnValues& key);
    void deleteRow(const ColumnValues& key);
    // The row with the key (empty when there is none).
    ResultSet selectRow(const QStringList& columns, const ColumnValues& key);

private:
    struct TableColumn
    {
        QString name;
        int keyOrdinal = 0; // 1-based place in the primary key, 0 when not part of it
        bool identity = false;
        bool computed = false;
    };

    void loadCatalog();
    const TableColumn* findColumn(const QString& name);
    QString whereClause(const ColumnValues& key, QVariantList& parameters) const;
    void requireOneRow(qint64 rowsAffected, const char* action) const;
    // The INSERT text of a column list; the last one is kept (rows of one
    // dataset mostly insert the same columns).
    const QString& insertSql(const QStringList& columns);

    Connection& m_connection;
    QString m_tableName;
    std::optional<std::vector<TableColumn>> m_columns;
    const SqlDialect* m_insertDialect = nullptr;
    int m_insertDialectKind = -1;
    QStringList m_insertColumns;
    QString m_insertSql;
};

} // namespace db
