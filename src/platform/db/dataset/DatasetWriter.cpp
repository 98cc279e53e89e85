/*
 * Reads and writes single rows of one table through a connection, with values bound to ?
 * placeholders. The table's columns are loaded once, on first need, and answer the questions about
 * key, identity and writable columns. Updates, deletes and selects share whereClause(), which
 * refuses an empty key; updates and deletes also fail when no row was hit. baseTableOf() stands
 * apart: it finds the table name in the text of a query.
 */
#include "platform/db/dataset/DatasetWriter.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/db/sql/SqlTokenizer.h"

#include <algorithm>

namespace db {

namespace {

// A plain name quoted (USER is a keyword); a name with a schema or its own
// quoting as written.
QString tableReference(const SqlDialect& dialect, const QString& table)
{
    // Quoting dbo.Orders as a whole would turn it into one name with a dot in it.
    const bool written = table.contains(QLatin1Char('.')) || table.contains(QLatin1Char('[')) ||
                         table.contains(QLatin1Char('"'));
    return written ? table : dialect.quotedName(table);
}

QString placeholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks.append(QStringLiteral("?"));
    return marks.join(QLatin1Char(','));
}

QStringList quotedNames(const SqlDialect& dialect, const QStringList& columns)
{
    QStringList out;
    for (const QString& c : columns)
        out.append(dialect.quotedName(c));
    return out;
}

} // namespace

// The single table after the first FROM; empty when the FROM names several
// (a join or a list) or a sub-query.
QString baseTableOf(const QString& sql)
{
    const QList<SqlToken> tokens = tokenizeSql(sql);
    int depth = 0;
    qsizetype i = 0;
    // Finds the first FROM outside parentheses, so one in a sub-query of the select list is passed
    // over. Without any, i runs to the end and the result is empty.
    for (; i < tokens.size(); ++i) {
        if (tokens[i].isSymbol(QLatin1Char('('))) ++depth;
        if (tokens[i].isSymbol(QLatin1Char(')'))) --depth;
        if (depth == 0 && tokens[i].isWord(QLatin1String("FROM"))) break;
    }
    // Steps forward before it tests, so it leaves the current token even when that is not blank.
    auto skipBlanks = [&] {
        while (++i < tokens.size() && tokens[i].isBlank()) {
        }
    };
    skipBlanks();
    QString table;
    // Gathers a dotted name: for dbo.Orders it takes dbo, sees the dot, jumps two tokens to Orders
    // and stops there. A sub-query begins with a parenthesis, so the name stays empty.
    while (i < tokens.size() &&
           (tokens[i].kind == SqlToken::Word || tokens[i].kind == SqlToken::QuotedName)) {
        table += tokens[i].text;
        if (i + 1 < tokens.size() && tokens[i + 1].isSymbol(QLatin1Char('.'))) {
            table += QLatin1Char('.');
            i += 2;
        } else {
            break;
        }
    }
    // Looks for a second table in the rest of the FROM. In "FROM Orders o, Items i" the comma
    // gives an empty result; in "FROM Orders ORDER BY a, b" the scan ends at ORDER, before a comma
    // that separates no tables.
    for (++i; i < tokens.size(); ++i) {
        const SqlToken& t = tokens[i];
        if (t.isSymbol(QLatin1Char('(')) && depth == 0)
            ++depth; // a table hint: WITH(NOLOCK)
        else if (t.isSymbol(QLatin1Char(')')) && depth > 0)
            --depth;
        else if (depth > 0)
            continue;
        else if (t.isSymbol(QLatin1Char(',')) || t.isWord(QLatin1String("JOIN")))
            return {};
        else if (t.isWord(QLatin1String("WHERE")) || t.isWord(QLatin1String("ORDER")) ||
                 t.isWord(QLatin1String("GROUP")) || t.isWord(QLatin1String("UNION")) ||
                 t.isWord(QLatin1String("LIMIT")) || t.isSymbol(QLatin1Char(';')))
            break;
    }
    return table;
}

DatasetWriter::DatasetWriter(Connection& connection, const QString& tableName)
    : m_connection(connection), m_tableName(tableName)
{
}

// Reads the column list on the first call and keeps it for the writer's life. It is built in a
// local vector, so a failed query or an unknown table leaves m_columns unset and the next call
// asks again.
void DatasetWriter::loadCatalog()
{
    if (m_columns) return;
    const ResultSet result = m_connection.query(m_connection.dialect().tableColumnsQuery(m_tableName));
    std::vector<TableColumn> columns;
    for (const auto& row : result.rows)
        columns.push_back(
            TableColumn{row[0].toString(), row[1].toInt(), row[2].toInt() != 0, row[3].toInt() != 0});
    if (columns.empty())
        throw DbError(DbErrorKind::Other, QStringLiteral("%1: tablo bulunamadı.").arg(m_tableName));
    m_columns = std::move(columns);
}

const DatasetWriter::TableColumn* DatasetWriter::findColumn(const QString& name)
{
    loadCatalog();
    // Names match without regard to case. The pointer returned leads into m_columns.
    for (const TableColumn& c : *m_columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

QStringList DatasetWriter::primaryKey()
{
    loadCatalog();
    std::vector<const TableColumn*> key;
    for (const TableColumn& c : *m_columns)
        if (c.keyOrdinal > 0) key.push_back(&c);
    // The key's own order may differ from the table's: column A with ordinal 2 and column B with
    // ordinal 1 give B, A.
    std::sort(key.begin(), key.end(), [](auto* a, auto* b) { return a->keyOrdinal < b->keyOrdinal; });
    QStringList names;
    for (const TableColumn* c : key)
        names.append(c->name);
    return names;
}

bool DatasetWriter::hasColumn(const QString& column)
{
    return findColumn(column) != nullptr;
}

QString DatasetWriter::identityColumn()
{
    loadCatalog();
    for (const TableColumn& c : *m_columns)
        if (c.identity) return c.name;
    return {};
}

bool DatasetWriter::isWritable(const QString& column)
{
    const TableColumn* c = findColumn(column);
    // A name the table does not have, such as an alias in the query, counts as not writable.
    return c && !c->computed;
}

// Appends the key values to parameters, after those already there, in the order of their
// placeholders.
QString DatasetWriter::whereClause(const ColumnValues& key, QVariantList& parameters) const
{
    // Without conditions an UPDATE or DELETE would hit the whole table.
    if (key.isEmpty())
        throw DbError(DbErrorKind::Other, QStringLiteral("%1: kaydın anahtar alanı yok.").arg(m_tableName));
    QStringList conditions;
    for (qsizetype i = 0; i < key.columns.size(); ++i) {
        // In SQL a comparison with NULL is never true, so a null key value needs IS NULL and binds
        // nothing. Key A=5 with B null gives "A=? AND B IS NULL" and the single parameter 5.
        if (key.values[i].isNull()) {
            conditions.append(m_connection.dialect().quotedName(key.columns[i]) + QStringLiteral(" IS NULL"));
        } else {
            conditions.append(m_connection.dialect().quotedName(key.columns[i]) + QStringLiteral("=?"));
            parameters.append(key.values[i]);
        }
    }
    return QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

// No row hit means that none carries this key any more, for example after another user deleted it.
// The exception also makes applyUpdates() roll back a transaction of its own.
void DatasetWriter::requireOneRow(qint64 rowsAffected, const char* action) const
{
    if (rowsAffected == 0)
        throw DbError(DbErrorKind::Other,
                      QStringLiteral("%1: Row cannot be located for %2. Some values may have been changed "
                                     "since it was last read.")
                          .arg(m_tableName, QString::fromLatin1(action)));
}

// Keeps the last statement, so inserting many rows with the same columns builds the text once. The
// reference returned is to a member that a call with other columns or another dialect overwrites.
const QString& DatasetWriter::insertSql(const QStringList& columns)
{
    const SqlDialect& dialect = m_connection.dialect();
    if (m_insertDialect == &dialect && m_insertDialectKind == int(dialect.kind()) && !m_insertSql.isEmpty() &&
        m_insertColumns == columns)
        return m_insertSql;
    m_insertSql =
        columns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tableReference(dialect, m_tableName))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(tableReference(dialect, m_tableName),
                       quotedNames(dialect, columns).join(QLatin1Char(',')), placeholders(columns.size()));
    m_insertDialect = &dialect;
    m_insertDialectKind = int(dialect.kind());
    m_insertColumns = columns;
    return m_insertSql;
}

// Returns the identity value the server gave the new row, or a null QVariant when there is none to
// report.
QVariant DatasetWriter::insertRow(const ColumnValues& row)
{
    loadCatalog();
    const QString sql = insertSql(row.columns);
    const auto identity =
        std::find_if(m_columns->begin(), m_columns->end(), [](auto& c) { return c.identity; });
    // No value is read back if the table has no identity column or the caller supplied its value.
    if (identity == m_columns->end() || row.columns.contains(identity->name, Qt::CaseInsensitive)) {
        m_connection.execute(sql, row.values);
        return {};
    }
    const SqlDialect& dialect = m_connection.dialect();
    const QString batch = dialect.insertSelectingIdentity(sql);
    ResultSet result;
    // An empty batch means the dialect cannot insert and return the identity in one go. The second
    // query must then follow at once on the same connection, before another insert changes the
    // last identity.
    if (batch.isEmpty()) {
        m_connection.execute(sql, row.values);
        result = m_connection.query(dialect.lastIdentityQuery());
    } else {
        result = m_connection.query(batch, row.values);
    }
    return result.rows.isEmpty() ? QVariant() : result.rows.value(0, 0);
}

void DatasetWriter::updateRow(const ColumnValues& changes, const ColumnValues& key)
{
    // With nothing to set, no statement is sent, and so the row's existence is not checked either.
    if (changes.isEmpty()) return;
    QStringList assignments;
    for (const QString& c : changes.columns)
        assignments.append(m_connection.dialect().quotedName(c) + QStringLiteral("=?"));
    // The SET values must come before the key values, as the placeholders do: Name=X for key Id=5
    // binds X, then 5.
    QVariantList parameters = changes.values;
    const QString where = whereClause(key, parameters);
    const QString sql =
        QStringLiteral("UPDATE %1 SET %2")
            .arg(tableReference(m_connection.dialect(), m_tableName), assignments.join(QLatin1Char(','))) +
        where;
    requireOneRow(m_connection.execute(sql, parameters), "updating");
}

void DatasetWriter::deleteRow(const ColumnValues& key)
{
    QVariantList parameters;
    // An empty key throws while the text is being built, before anything is executed.
    const QString sql =
        QStringLiteral("DELETE FROM %1").arg(tableReference(m_connection.dialect(), m_tableName)) +
        whereClause(key, parameters);
    requireOneRow(m_connection.execute(sql, parameters), "deleting");
}

// Reads the row with the given key, all its columns if none are named. Finding no row is not an
// error here: the result is simply empty.
ResultSet DatasetWriter::selectRow(const QStringList& columns, const ColumnValues& key)
{
    QVariantList parameters;
    const QString list = columns.isEmpty()
                             ? QStringLiteral("*")
                             : quotedNames(m_connection.dialect(), columns).join(QLatin1Char(','));
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2").arg(list, tableReference(m_connection.dialect(), m_tableName)) +
        whereClause(key, parameters);
    return m_connection.query(sql, parameters);
}

} // namespace db
