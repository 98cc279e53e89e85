/*
 * Composes schema queries and statements as text for SQL Server and SQLite; nothing is executed
 * here. The methods branch on the dialect, and some answer with an empty text where a dialect has
 * no statement to offer, so callers must be ready for that. createTable() and addColumn() return
 * lists whose statements have to run in the given order, as later ones refer to the table or
 * column made by earlier ones. On SQL Server the primary key is a separate statement, on SQLite it
 * is part of the column definition.
 */
#include "platform/db/sql/DdlBuilder.h"

#include "platform/db/sql/SqlDialect.h"
#include "platform/db/sql/SqliteDialect.h"

namespace db {

namespace {

const QString crlf = QStringLiteral("\r\n");

// The schema-qualified name serves both as an identifier in statements and, once quoted, as the
// argument of object_id().
QString sqlServerObjectName(const QString& name)
{
    return QStringLiteral("[dbo].") + DdlBuilder::bracketed(name);
}

// Names both dialects give the numeric, date and flag kinds.
QString scalarTypeName(ColumnType type)
{
    switch (type) {
    case ColumnType::SmallInt:
        return QStringLiteral("SMALLINT");
    case ColumnType::LargeInt:
        return QStringLiteral("BIGINT");
    case ColumnType::Float:
        return QStringLiteral("FLOAT");
    case ColumnType::DateTime:
        return QStringLiteral("DATETIME");
    case ColumnType::Boolean:
        return QStringLiteral("BIT");
    case ColumnType::Decimal:
        return QStringLiteral("DECIMAL(18,2)");
    // The remaining kinds are spelled differently per dialect; callers handle them before coming
    // here.
    default:
        return {};
    }
}

} // namespace

bool DdlBuilder::isSqlServer() const
{
    // Whatever is not SQL Server takes the SQLite branch throughout this class.
    return m_dialect.kind() == SqlDialect::Kind::SqlServer;
}

QString DdlBuilder::bracketed(const QString& name)
{
    return SqlDialect::bracketed(name);
}

QString DdlBuilder::tableExistsQuery(const QString& table) const
{
    // The table exists when the query returns a row. The property test keeps a view or procedure
    // of the same name from counting as a table.
    if (isSqlServer())
        return QStringLiteral("select * from sysobjects where id = object_id(%1) and "
                              "OBJECTPROPERTY(id, N'IsUserTable') = 1")
            .arg(m_dialect.nationalQuoted(sqlServerObjectName(table)));
    // SQLite compares texts case-sensitively by default, so NOCASE is needed to find a table
    // whatever case its name is given in.
    return QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=%1 COLLATE NOCASE")
        .arg(SqlDialect::quoted(table));
}

QString DdlBuilder::columnExistsQuery(const QString& table, const QString& column) const
{
    if (isSqlServer())
        return QStringLiteral("SELECT C.name FROM syscolumns C INNER JOIN sysobjects O ON C.id = O.id "
                              "WHERE O.name = %1 AND C.name = %2")
            .arg(SqlDialect::quoted(table), SqlDialect::quoted(column));
    return QStringLiteral("SELECT name FROM pragma_table_info(%1) WHERE name=%2 COLLATE NOCASE")
        .arg(SqlDialect::quoted(table), SqlDialect::quoted(column));
}

QString DdlBuilder::objectPropertyQuery(const QString& name, const QString& property) const
{
    if (isSqlServer())
        return QStringLiteral(
                   "select OBJECTPROPERTY(id, %1) SONUC  from dbo.sysobjects where id = object_id(%2)")
            .arg(m_dialect.nationalQuoted(property), m_dialect.nationalQuoted(bracketed(name)));
    // sqlite_master has no object properties, so the property name is translated to its type
    // column. Asking IsView of a table compares 'view' with 'table' and gives 0; a name that does
    // not exist gives no row at all. The result column is called SONUC in both dialects, so
    // callers read it the same way.
    QString type;
    if (property.compare(QLatin1String("IsView"), Qt::CaseInsensitive) == 0)
        type = QStringLiteral("view");
    else if (property.compare(QLatin1String("IsUserTable"), Qt::CaseInsensitive) == 0)
        type = QStringLiteral("table");
    else if (property.compare(QLatin1String("IsTrigger"), Qt::CaseInsensitive) == 0)
        type = QStringLiteral("trigger");
    return QStringLiteral("SELECT CASE WHEN type=%1 THEN 1 ELSE 0 END AS SONUC FROM sqlite_master "
                          "WHERE name=%2 COLLATE NOCASE")
        .arg(SqlDialect::quoted(type), SqlDialect::quoted(name));
}

QString DdlBuilder::firstRowQuery(const QString& table) const
{
    // The row limit belongs before the column list in one dialect and at the end in the other; the
    // template has a slot for each and the dialect fills them.
    return QStringLiteral("SELECT %1* FROM %2%3").arg(m_dialect.top(1), bracketed(table), m_dialect.limit(1));
}

QString DdlBuilder::tableColumnsQuery(const QStringList& tables) const
{
    // An empty list must not go on, as VALUES without rows is not valid SQL.
    if (isSqlServer() || tables.isEmpty()) return {};
    QStringList names;
    names.reserve(tables.size());
    for (const QString& table : tables)
        names.append(u'(' + SqlDialect::quoted(table) + u')');
    return QStringLiteral("SELECT T.column1 AS TABLENAME,C.name AS COLUMNNAME FROM (VALUES %1) AS T,"
                          "pragma_table_info(T.column1) AS C")
        .arg(names.join(u','));
}

QString DdlBuilder::columnDataTypeQuery(const QString& table, const QString& column) const
{
    if (!isSqlServer()) return {};
    return QStringLiteral("SELECT DATA_TYPE FROM INFORMATION_SCHEMA.COLUMNS IC WHERE TABLE_NAME = %1 AND "
                          "COLUMN_NAME = %2")
        .arg(SqlDialect::quoted(table), SqlDialect::quoted(column));
}

// The type text that follows the column name in addColumn(). The identity carries its own NOT
// NULL; for the other kinds no nullability is stated.
QString DdlBuilder::addedColumnType(const ColumnDefinition& column) const
{
    if (!isSqlServer()) return sqliteType(column);
    switch (column.type) {
    case ColumnType::Guid:
        return QStringLiteral("uniqueidentifier");
    case ColumnType::String:
        return QStringLiteral("NVarChar (%1)").arg(column.effectiveSize());
    case ColumnType::Memo:
        return QStringLiteral("NText");
    case ColumnType::Blob:
        return QStringLiteral("IMAGE");
    case ColumnType::AutoInc:
        return QStringLiteral(" INT IDENTITY(1,1) NOT NULL ");
    case ColumnType::Integer:
        return QStringLiteral("INTEGER");
    default:
        return scalarTypeName(column.type);
    }
}

// The returned text also closes the column list, so it fits as the columnsSql argument of
// createTableIfMissing(), which leaves the parenthesis open. A kind that cannot serve as a key
// here gives an empty text.
QString DdlBuilder::keyColumnSql(const ColumnDefinition& key) const
{
    QString type;
    switch (key.type) {
    case ColumnType::Guid:
        // Returns early because the default has to stand before the parenthesis that closes the
        // column list.
        return key.name + QStringLiteral(" [uniqueidentifier] NOT NULL DEFAULT (newid())) ON [PRIMARY] ");
    case ColumnType::Integer:
        type = QStringLiteral("INT");
        break;
    case ColumnType::LargeInt:
        type = QStringLiteral("BIGINT");
        break;
    case ColumnType::SmallInt:
        type = QStringLiteral("SMALLINT");
        break;
    case ColumnType::AutoInc:
        type = QStringLiteral("INT IDENTITY(1,1)");
        break;
    case ColumnType::DateTime:
        type = QStringLiteral("DATETIME");
        break;
    case ColumnType::String:
        type = QStringLiteral("NVARCHAR(%1)").arg(key.effectiveSize());
        break;
    default:
        return {};
    }
    return key.name + QLatin1Char(' ') + type + QStringLiteral(" NOT NULL ) ON [PRIMARY] ");
}

QString DdlBuilder::sqlServerColumn(const ColumnDefinition& column) const
{
    QString type;
    switch (column.type) {
    case ColumnType::Guid:
        type = QStringLiteral("[uniqueidentifier]");
        break;
    case ColumnType::String:
        type = QStringLiteral("[nvarchar](%1)").arg(column.effectiveSize());
        break;
    case ColumnType::Memo:
        type = QStringLiteral("[ntext]");
        break;
    case ColumnType::Blob:
        type = QStringLiteral("[image]");
        break;
    case ColumnType::AutoInc:
        type = QStringLiteral("[int] IDENTITY(1,1)");
        break;
    case ColumnType::SmallInt:
        type = QStringLiteral("[smallint]");
        break;
    case ColumnType::Integer:
        type = QStringLiteral("[int]");
        break;
    case ColumnType::LargeInt:
        type = QStringLiteral("[bigint]");
        break;
    case ColumnType::Float:
        type = QStringLiteral("[float]");
        break;
    case ColumnType::DateTime:
        type = QStringLiteral("[datetime]");
        break;
    case ColumnType::Boolean:
        type = QStringLiteral("[bit]");
        break;
    case ColumnType::Decimal:
        type = QStringLiteral("[decimal](18, 2)");
        break;
    }
    // An identity is NOT NULL whatever the definition says, since SQL Server refuses nullable
    // identity columns. A nullable text X of size 50 becomes [X] [nvarchar](50) NULL.
    QString text = bracketed(column.name) + QLatin1Char(' ') + type +
                   (column.nullable && column.type != ColumnType::AutoInc ? QStringLiteral(" NULL")
                                                                          : QStringLiteral(" NOT NULL"));
    // The default is inserted as an SQL expression, so a text default must bring its own quotes.
    if (!column.defaultValue.isEmpty()) text += QStringLiteral(" DEFAULT (%1)").arg(column.defaultValue);
    return text;
}

QString DdlBuilder::columnsSql(const TableDefinition& table) const
{
    QStringList columns;
    for (const ColumnDefinition& column : table.columns)
        columns.append(sqlServerColumn(column));
    // Closes the parenthesis that createTableIfMissing() opens.
    return columns.join(QStringLiteral(", ")) + QStringLiteral(") ON [PRIMARY]");
}

QString DdlBuilder::createTableIfMissing(const QString& table, const QString& columnsSql) const
{
    const QString name = sqlServerObjectName(table);
    // IF governs the one statement after it, so check and CREATE TABLE form a single text and must
    // be sent together. The column list is left open here; the caller's columnsSql has to end it.
    return QStringLiteral("if not exists (select * from sysobjects where id = object_id(%1) and "
                          "OBJECTPROPERTY(id, N'IsUserTable') = 1)")
               .arg(m_dialect.nationalQuoted(name)) +
           crlf + QStringLiteral(" CREATE TABLE %1 (").arg(name) + columnsSql;
}

QString DdlBuilder::addPrimaryKeyIfMissing(const QString& table, const QString& keyColumn) const
{
    const QString name = sqlServerObjectName(table);
    const QString key = bracketed(keyColumn);
    // A primary key is backed by an index of the same name, so looking for PK_ plus the table name
    // in sys.indexes tells whether the constraint was already added. The arguments are filled in
    // by one call, which does not search inserted names for further placeholders.
    return QStringLiteral("IF NOT EXISTS (SELECT name FROM sys.indexes WHERE name = %1 AND object_id = "
                          "object_id(%2))")
               .arg(m_dialect.nationalQuoted(QStringLiteral("PK_") + table), m_dialect.nationalQuoted(name)) +
           crlf +
           QStringLiteral(
               " ALTER TABLE %1 WITH NOCHECK ADD CONSTRAINT %2 PRIMARY KEY CLUSTERED (%3) ON [PRIMARY], "
               "CONSTRAINT %4 UNIQUE NONCLUSTERED (%3) ON [PRIMARY]")
               .arg(name, bracketed(QStringLiteral("PK_") + table), key,
                    bracketed(QStringLiteral("IX_") + table));
}

QString DdlBuilder::sqliteType(const ColumnDefinition& column) const
{
    // Text columns carry the collation in their declaration, so comparisons and sorting on them
    // use it without naming it in each query.
    const QString collation = QStringLiteral(" COLLATE ") + QLatin1String(SqliteDialect::textCollation);
    switch (column.type) {
    case ColumnType::Guid:
        return QStringLiteral("UNIQUEIDENTIFIER COLLATE NOCASE");
    case ColumnType::String:
        return QStringLiteral("NVARCHAR(%1)").arg(column.effectiveSize()) + collation;
    case ColumnType::Memo:
        return QStringLiteral("NTEXT") + collation;
    case ColumnType::Blob:
        return QStringLiteral("BLOB");
    case ColumnType::AutoInc:
    case ColumnType::Integer:
        // The word has to be exactly INTEGER: SQLite allows AUTOINCREMENT on an INTEGER PRIMARY
        // KEY and rejects it on INT.
        return QStringLiteral("INTEGER");
    default:
        return scalarTypeName(column.type);
    }
}

// T-SQL defaults: a number stays a literal, a function call becomes an
// expression (the SQLite connection registers NEWID and GETDATE).
QString DdlBuilder::sqliteDefault(const QString& expression) const
{
    bool number = false;
    expression.toDouble(&number);
    // 0 gives DEFAULT 0 and getdate() gives DEFAULT (GETDATE()). A quoted text leaves here too,
    // because the upper-casing below would change its content.
    if (number || expression.startsWith(QLatin1Char('\''))) return QStringLiteral(" DEFAULT ") + expression;
    return QStringLiteral(" DEFAULT (%1)").arg(expression.toUpper());
}

QString DdlBuilder::sqliteColumn(const QString& table, const ColumnDefinition& column) const
{
    QString text = bracketed(column.name) + QLatin1Char(' ') + sqliteType(column);
    // A non-key identity is filled after the insert, so it is declared nullable.
    const bool identityBesideKey = column.type == ColumnType::AutoInc && !column.key;
    // A key is NOT NULL even if its definition says nullable, since SQLite by itself admits nulls
    // in most primary keys.
    if (column.key || (!column.nullable && !identityBesideKey)) text += QStringLiteral(" NOT NULL");
    if (column.key) {
        // AUTOINCREMENT must directly follow PRIMARY KEY, and the default comes after both. An
        // identity key ID of table T reads [ID] INTEGER NOT NULL CONSTRAINT [PK_T] PRIMARY KEY
        // AUTOINCREMENT.
        text += QStringLiteral(" CONSTRAINT %1 PRIMARY KEY").arg(bracketed(QStringLiteral("PK_") + table));
        if (column.type == ColumnType::AutoInc) text += QStringLiteral(" AUTOINCREMENT");
    }
    if (!column.defaultValue.isEmpty()) text += sqliteDefault(column.defaultValue);
    return text;
}

// An identity that is not the key: the next number is given after the insert.
QString DdlBuilder::sqliteIdentityTrigger(const QString& table, const QString& column) const
{
    const QString t = bracketed(table);
    const QString c = bracketed(column);
    // MAX skips nulls, so the new row does not disturb the count: with 1 and 2 present it gets 3,
    // and in an empty table IFNULL turns the null maximum into 0 and the row gets 1. A number
    // supplied by the insert is kept, because the trigger fires for null alone.
    return QStringLiteral(
               "CREATE TRIGGER IF NOT EXISTS %1 AFTER INSERT ON %2 FOR EACH ROW WHEN NEW.%3 IS NULL "
               "BEGIN UPDATE %2 SET %3=(SELECT IFNULL(MAX(%3),0)+1 FROM %2) WHERE rowid=NEW.rowid; END")
        .arg(bracketed(QStringLiteral("ID_") + table + QLatin1Char('_') + column), t, c);
}

QStringList DdlBuilder::createTable(const TableDefinition& table) const
{
    const QString key = table.keyColumn().name;
    if (isSqlServer())
        return {createTableIfMissing(table.name, columnsSql(table)), addPrimaryKeyIfMissing(table.name, key)};
    QStringList columns;
    QStringList triggers;
    for (const ColumnDefinition& column : table.columns) {
        columns.append(sqliteColumn(table.name, column));
        if (column.type == ColumnType::AutoInc && !column.key)
            triggers.append(sqliteIdentityTrigger(table.name, column.name));
    }
    // The unique index on the key is the counterpart of the IX_ constraint on SQL Server. IF NOT
    // EXISTS makes a repeated run leave existing objects as they are; it does not bring an
    // existing table up to a changed definition.
    QStringList statements{
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
            .arg(bracketed(table.name), columns.join(QStringLiteral(", "))),
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2 (%3)")
            .arg(bracketed(QStringLiteral("IX_") + table.name), bracketed(table.name), bracketed(key))};
    // Triggers come last, as they can be created only on an existing table.
    return statements + triggers;
}

QStringList DdlBuilder::addColumn(const QString& table, const ColumnDefinition& column) const
{
    if (isSqlServer())
        return {QStringLiteral("ALTER TABLE %1 ADD  %2 %3")
                    .arg(bracketed(table), bracketed(column.name), addedColumnType(column))};
    // SQLite adds only nullable columns with constant defaults.
    ColumnDefinition added = column;
    // SQLite cannot add a primary key column to an existing table, so the flag is cleared on the
    // copy and sqliteColumn() writes no key constraint.
    added.key = false;
    added.nullable = true;
    // A parenthesis is taken as the sign of a computed default: getdate() is dropped, while a
    // plain 0 stays.
    if (added.defaultValue.contains(QLatin1Char('('))) added.defaultValue.clear();
    QStringList statements{
        QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(bracketed(table), sqliteColumn(table, added))};
    // The trigger names the new column and so must follow it. It acts on inserts, which means rows
    // already in the table keep null in that column.
    if (column.type == ColumnType::AutoInc) statements.append(sqliteIdentityTrigger(table, column.name));
    return statements;
}

QString DdlBuilder::widenColumn(const QString& table, const QString& column, const QString& dataType,
                                int size) const
{
    // SQLite does not enforce declared text lengths, so there is nothing to widen.
    if (!isSqlServer()) return {};
    return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 %3(%4) ")
        .arg(bracketed(table), bracketed(column), dataType)
        .arg(size);
}

} // namespace db
