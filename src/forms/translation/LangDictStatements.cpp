/*
 * Composes the SQL that reads and writes LANGDICT for one language column and one APPNAME; running
 * it is left to the caller. Text values pass through quoted, but the column name is joined in as
 * it stands, so the caller must hand over a checked name. SQL Server gets conditional batches, any
 * other dialect the SQLite forms INSERT OR IGNORE and IFNULL. AddEntry and SetEntry are put
 * together from the shared condition, column, value and update pieces, in which kind 0 carries
 * APPNAME and other kinds do not.
 */
#include "forms/translation/LangDictStatements.h"

#include "platform/db/sql/DdlBuilder.h"
#include "platform/db/sql/SqlDialect.h"

namespace {

constexpr QChar CR = u'\r';
// Has to agree with the NVARCHAR(500) written out in AddLanguageColumn, so that both dialects
// create the same column.
constexpr int TranslationColumnSize = 500;

QString quoted(const QString& Text)
{
    return db::SqlDialect::quoted(Text);
}

} // namespace

TLangDictStatements::TLangDictStatements(const db::SqlDialect& Dialect, QString Column, QString App)
    : FDialect(Dialect), FColumn(std::move(Column)), FApp(std::move(App))
{
}

bool TLangDictStatements::IsSqlServer() const
{
    return FDialect.kind() == db::SqlDialect::Kind::SqlServer;
}

// Can run at every load, because the batch alters the table only when the column is missing. For
// "EN" the name is compared as a string in the test and added as [EN].
QString TLangDictStatements::AddLanguageColumn() const
{
    return QStringLiteral("IF NOT EXISTS(SELECT * FROM sys.columns c") + CR +
           QStringLiteral("              where c.object_id = OBJECT_ID('LANGDICT')") + CR +
           QStringLiteral("\t\t\t\tand name = ") + quoted(FColumn) + QLatin1Char(')') + CR +
           QStringLiteral("  ALTER TABLE LANGDICT") + CR + QStringLiteral("    ADD [") + FColumn +
           QStringLiteral("] NVARCHAR(500) NULL");
}

// LoadLanguageDictionary runs AddLanguageColumnStatements only when this query returns no row.
QString TLangDictStatements::LanguageColumnExistsQuery() const
{
    return db::DdlBuilder(FDialect).columnExistsQuery(QStringLiteral("LANGDICT"), FColumn);
}

QStringList TLangDictStatements::AddLanguageColumnStatements() const
{
    db::ColumnDefinition column;
    column.name = FColumn;
    column.type = db::ColumnType::String;
    column.size = TranslationColumnSize;
    return db::DdlBuilder(FDialect).addColumn(QStringLiteral("LANGDICT"), column);
}

// Rows with a null APPNAME are shared by all modules and are read along with the module's own. TR
// comes first and the translation second, as the reader takes the fields by position.
QString TLangDictStatements::SelectScreenTexts() const
{
    const QString scope =
        QStringLiteral("(APPNAME = ") + quoted(FApp) + QStringLiteral(" OR APPNAME IS NULL)");
    if (IsSqlServer())
        return QStringLiteral("SELECT TR, ") + FColumn + QStringLiteral(" FROM LANGDICT WHERE ") + scope +
               QStringLiteral(" AND  TYPE = 0 AND ISNULL(") + FColumn +
               QStringLiteral(",'') <> '' ORDER BY TR");
    // SQL Server ignores trailing spaces when it compares strings, SQLite does not. RTRIM makes a
    // translation of spaces count as empty here too.
    return QStringLiteral("SELECT TR, ") + FColumn + QStringLiteral(" FROM LANGDICT WHERE ") + scope +
           QStringLiteral(" AND TYPE = 0 AND RTRIM(IFNULL(") + FColumn +
           QStringLiteral(",'')) <> '' ORDER BY TR");
}

// There is no APPNAME condition, so a message translation serves every module.
QString TLangDictStatements::SelectMessage(const QString& Key) const
{
    if (IsSqlServer())
        return QStringLiteral("SELECT TR, ") + FColumn + QStringLiteral(" FROM LANGDICT WHERE TR = ") +
               quoted(Key) + QStringLiteral(" AND TYPE = 1 AND ISNULL(") + FColumn +
               QStringLiteral(",'') <> '' ORDER BY TR");
    return QStringLiteral("SELECT TR, ") + FColumn + QStringLiteral(" FROM LANGDICT WHERE TR = ") +
           quoted(Key) + QStringLiteral(" AND TYPE = 1 AND RTRIM(IFNULL(") + FColumn +
           QStringLiteral(",'')) <> '' ORDER BY TR");
}

// With MatchTranslation, kind 1, key SAVE and column EN, the test is [TYPE]=1 AND ([TR] = 'SAVE'
// OR EN='SAVE'). The parentheses matter: AND binds tighter than OR, so without them a row of
// another type could match through its translation.
QString TLangDictStatements::ExistenceCondition(int Kind, const QString& Key, bool MatchTranslation) const
{
    QString condition;
    // Screen texts exist per module, so the same key may have one row for each APPNAME.
    if (Kind == 0) condition = QStringLiteral("[APPNAME] = ") + quoted(FApp) + QStringLiteral(" AND ");
    condition += QStringLiteral("[TYPE]=") + QString::number(Kind) + QStringLiteral(" AND ");
    if (MatchTranslation)
        condition += QStringLiteral("([TR] = ") + quoted(Key) + QStringLiteral(" OR ") + FColumn +
                     QLatin1Char('=') + quoted(Key) + QLatin1Char(')');
    else
        condition += QStringLiteral("[TR] = ") + quoted(Key);
    return condition;
}

// The order must stay in step with InsertValues, which leaves out APPNAME under the same
// condition.
QString TLangDictStatements::InsertColumns(int Kind) const
{
    return (Kind == 0 ? QStringLiteral("(APPNAME,[TYPE],TR,") : QStringLiteral("([TYPE],TR,")) + FColumn +
           QLatin1Char(')');
}

QString TLangDictStatements::InsertValues(int Kind, const QString& Key, const QString& Translation) const
{
    QString values = Kind == 0 ? quoted(FApp) + QLatin1Char(',') : QString();
    return values + QString::number(Kind) + QLatin1Char(',') + quoted(Key) + QLatin1Char(',') +
           quoted(Translation);
}

// Finds the row by TR alone and never by its translation, unlike the existence test in SetEntry.
QString TLangDictStatements::UpdateStatement(int Kind, const QString& Key, const QString& Translation) const
{
    QString where =
        Kind == 0 ? QStringLiteral("APPNAME = ") + quoted(FApp) + QStringLiteral(" AND ") : QString();
    where += QStringLiteral("[TYPE]=") + QString::number(Kind) + QStringLiteral(" AND TR = ") + quoted(Key);
    return QStringLiteral("UPDATE LANGDICT SET ") + FColumn + QStringLiteral(" = ") + quoted(Translation) +
           CR + QStringLiteral(" WHERE ") + where;
}

QString TLangDictStatements::AddEntry(int Kind, const QString& Key, const QString& Translation) const
{
    // A message equal to an existing translation counts as present, so a text that is already
    // translated does not become a new key.
    const bool matchTranslation = Kind == 1;
    if (IsSqlServer())
        return QStringLiteral(" IF NOT (EXISTS(SELECT TOP 1 TR FROM [LANGDICT] WHERE ") +
               ExistenceCondition(Kind, Key, matchTranslation) + QStringLiteral("))") +
               QStringLiteral(" INSERT INTO [LANGDICT] ") + InsertColumns(Kind) +
               QStringLiteral(" VALUES (") + InsertValues(Kind, Key, Translation) + QLatin1Char(')');
    // The SELECT has no FROM and yields one row of constants, or none when the entry exists. The
    // affected count is then 0, and AddTranslation logs no insertion.
    return QStringLiteral("INSERT OR IGNORE INTO [LANGDICT] ") + InsertColumns(Kind) +
           QStringLiteral(" SELECT ") + InsertValues(Kind, Key, Translation) +
           QStringLiteral(" WHERE NOT EXISTS(SELECT 1 FROM [LANGDICT] WHERE ") +
           ExistenceCondition(Kind, Key, matchTranslation) + QLatin1Char(')');
}

// Gives one batch for SQL Server and otherwise two statements to be run in list order. The caller
// adds up their counts: a new key gives 0 from the update and 1 from the insert.
QStringList TLangDictStatements::SetEntry(int Kind, const QString& Key, const QString& Translation) const
{
    if (IsSqlServer())
        return {QStringLiteral(" IF NOT (EXISTS(SELECT TOP 1 TR FROM [LANGDICT] WHERE ") +
                ExistenceCondition(Kind, Key, true) + QStringLiteral("))") + CR +
                QStringLiteral(" INSERT INTO [LANGDICT] ") + InsertColumns(Kind) +
                QStringLiteral(" VALUES (") + InsertValues(Kind, Key, Translation) + QLatin1Char(')') + CR +
                QStringLiteral(" ELSE ") + UpdateStatement(Kind, Key, Translation)};
    // The update only finds rows the existence test also finds, so running it
    // first and inserting when nothing exists is the batch's IF ... ELSE.
    return {UpdateStatement(Kind, Key, Translation),
            QStringLiteral("INSERT OR IGNORE INTO [LANGDICT] ") + InsertColumns(Kind) +
                QStringLiteral(" SELECT ") + InsertValues(Kind, Key, Translation) +
                QStringLiteral(" WHERE NOT EXISTS(SELECT 1 FROM [LANGDICT] WHERE ") +
                ExistenceCondition(Kind, Key, true) + QLatin1Char(')')};
}
