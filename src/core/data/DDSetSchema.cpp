// The suite dataset's upkeep of its table: designed fields checked at open,
// missing columns added, narrow text columns widened, field defaults read
// from the table definition.
#include "core/data/DDSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/sql/DdlBuilder.h"
#include "platform/db/sql/SqlDialect.h"

#include <exception>

namespace {

bool IsSqlServer(const db::Connection& Connection)
{
    return Connection.dialect().kind() == db::SqlDialect::Kind::SqlServer;
}

// The catalog's column defaults of a table: COLUMN_NAME and COLUMN_DEFAULT first.
db::ResultSet ColumnDefaults(db::Connection& Connection, const QString& Table)
{
    // SQLite takes the table name as a bound value; the SQL Server text needs it twice, so it goes
    // in as a quoted literal. Both branches return the name in column 0 and the default in column
    // 1, which InitDefaultValues reads by position.
    if (!IsSqlServer(Connection))
        return Connection.query(
            QStringLiteral("SELECT name AS COLUMN_NAME, dflt_value AS COLUMN_DEFAULT FROM "
                           "pragma_table_info(?)"),
            {Table});
    const QString table = db::SqlDialect::quoted(Table);
    return Connection.query(
        QStringLiteral("SELECT COLUMN_NAME, COLUMN_DEFAULT, IS_NULLABLE, NUMERIC_PRECISION, "
                       "NUMERIC_PRECISION_RADIX, NUMERIC_SCALE, COLUMNPROPERTY(OBJECT_ID(%1), COLUMN_NAME, "
                       "'Iscomputed') AS ISCOMPUTED FROM INFORMATION_SCHEMA.columns WHERE TABLE_name = %1")
            .arg(table));
}

// The field's default expression for a column default of the catalog.
QString DefaultExpressionFor(const db::Field& Field, const QString& Default)
{
    switch (Field.kind()) {
    case db::FieldKind::Boolean:
        // SQL Server reports a default with its parentheses, so false arrives as ((0)) there and
        // as 0 from SQLite; other texts count as True.
        return Default == QLatin1String("0") || Default == QLatin1String("((0))") ? QStringLiteral("False")
                                                                                  : QStringLiteral("True");
    case db::FieldKind::Float:
    case db::FieldKind::Currency:
    case db::FieldKind::BCD:
        // Only the decimal point changes: 1.5 becomes 1,5.
        return QString(Default).replace(QLatin1Char('.'), QLatin1Char(','));
    case db::FieldKind::Date:
    case db::FieldKind::Time:
    case db::FieldKind::DateTime:
        return Default;
    default: {
        QString text = Default;
        // (N'abc') loses its first three and last two characters and gives abc; ((5)) lacks that
        // prefix and only loses its parentheses, giving 5.
        if (text.startsWith(QLatin1String("(N'"))) text = text.mid(3).chopped(2);
        return text.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    }
    }
}

// DefaultExpression goes in as SQL text, not as a bound value, because it is the column's formula.
// SQLite requires parentheses around it, so that branch adds them.
QString ComputedColumnStatement(const db::Connection& Connection, const QString& Table,
                                const TDDFieldDef& Def)
{
    const QString table = db::DdlBuilder::bracketed(Table);
    const QString column = db::DdlBuilder::bracketed(Def.Name);
    if (IsSqlServer(Connection))
        return QStringLiteral("ALTER TABLE %1 ADD  %2 AS %3").arg(table, column, Def.DefaultExpression);
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 AS (%3)").arg(table, column, Def.DefaultExpression);
}

} // namespace

// Fills Columns from a query for the table's first row, keyed by upper-case name, so callers must
// look names up with toUpper(). The hash is not cleared first; pass an empty one.
bool TDDSet::TableHasColumns(QHash<QString, db::ColumnInfo>& Columns)
{
    UseMainConnectionWhenNone();
    db::Connection& c = *connection();
    const db::ResultSet first = c.query(db::DdlBuilder(c.dialect()).firstRowQuery(TableNameFind()));
    for (const db::ColumnInfo& column : first.columns)
        Columns.insert(column.name.toUpper(), column);
    return !Columns.isEmpty();
}

void TDDSet::CheckDesignedFields()
{
    for (const TDDFieldDef& def : FieldDefs) {
        if (findField(def.Name)) continue;
        const QString text = QStringLiteral("%1: Field '%2' not found").arg(name(), def.Name);
        // Closed before the throw, so a caller that catches the error is not left with an open
        // dataset that lacks a designed field.
        close();
        throw db::DbError(db::DbErrorKind::MissingColumn, text);
    }
}

void TDDSet::ApplyFieldDefSettings()
{
    for (const TDDFieldDef& def : FieldDefs) {
        db::Field* f = findField(def.Name);
        if (!f) continue;
        f->setTag(def.Tag);
        // The database derives computed columns, so they are locked against edits. For the others
        // the definition's default is a fallback: an expression already on the field wins.
        if (def.IsComputed())
            f->setReadOnly(true);
        else if (!def.DefaultExpression.isEmpty() && f->defaultExpression().isEmpty())
            f->setDefaultExpression(def.DefaultExpression);
    }
}

bool TDDSet::OpenFix()
{
    if (isActive()) return true;
    try {
        open();
    } catch (const db::DbError&) {
        // AlterTable adds what is missing and opens again; if that fails too, its error reaches
        // the caller. False therefore means that the first open failed, not that the dataset is
        // closed.
        AlterTable();
        return false;
    }
    ModifyTable();
    return true;
}

bool TDDSet::ModifyTable()
{
    QHash<QString, db::ColumnInfo> columns;
    TableHasColumns(columns);
    db::Connection& c = *connection();
    const db::DdlBuilder ddl(c.dialect());
    const QString table = TableNameFind();
    for (const TDDFieldDef& def : FieldDefs) {
        const auto found = columns.constFind(def.Name.toUpper());
        // Only text columns that are too short go on: 20 in the table against 50 in the definition
        // is widened, 50 against 20 is left alone. A size of zero or less gives no length to
        // compare.
        if (def.Type != db::ColumnType::String || found == columns.constEnd() || found->size <= 0 ||
            found->size >= def.Column().effectiveSize())
            continue;
        const QString typeQuery = ddl.columnDataTypeQuery(table, def.Name);
        if (typeQuery.isEmpty()) continue; // the table keeps declared sizes without enforcing them
        const db::ResultSet type = c.query(typeQuery);
        if (type.rows.empty()) continue;
        c.execute(ddl.widenColumn(table, def.Name, type.rows[0][0].toString(), def.Column().effectiveSize()));
    }
    open();
    return true;
}

bool TDDSet::AlterTable()
{
    QHash<QString, db::ColumnInfo> columns;
    TableHasColumns(columns);
    db::Connection& c = *connection();
    const db::DdlBuilder ddl(c.dialect());
    const QString table = TableNameFind();
    for (const TDDFieldDef& def : FieldDefs) {
        if (columns.contains(def.Name.toUpper())) continue;
        const QStringList statements = def.IsComputed() ? QStringList{ComputedColumnStatement(c, table, def)}
                                                        : ddl.addColumn(table, def.Column());
        for (const QString& statement : statements)
            c.execute(statement);
    }
    open();
    return true;
}

void TDDSet::InitDefaultValues()
{
    // Cleared before the early return and the query, so the flag is off whichever way the method
    // ends.
    eInitDefaultValues = false;
    const QString table = TableNameFind();
    if (table.isEmpty() || !connection()) return;
    try {
        const db::ResultSet defaults = ColumnDefaults(*connection(), table);
        for (std::size_t r = 0; r < defaults.rows.size(); ++r) {
            const QVariant* row = defaults.rows.row(qsizetype(r));
            const QString value = row[1].toString();
            db::Field* f = findField(row[0].toString());
            // The table's default only fills a gap: fields with an expression of their own,
            // read-only fields and columns without a field are passed over.
            if (row[1].isNull() || value.isEmpty() || !f || !f->defaultExpression().isEmpty() ||
                f->isReadOnly())
                continue;
            f->setDefaultExpression(DefaultExpressionFor(*f, value));
        }
    } catch (const std::exception&) {
        // The defaults are a convenience: the dataset works without them.
    }
}
