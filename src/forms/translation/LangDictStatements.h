#pragma once

#include <QString>
#include <QStringList>

namespace db {
class SqlDialect;
}

// The statements of the translation service on table LANGDICT, in the text
// each dialect takes: the suite's T-SQL on SQL Server, insert-if-missing with
// the same existence tests on SQLite (OR IGNORE stands for the unique index
// that discards duplicate keys; NULL APPNAME rows are distinct there).
// Keys and translations are quoted; the language column is a checked
// two-letter code (LanguageColumnName).
class TLangDictStatements
{
public:
    // Column: the language column ("EN"); App: the module scope of screen texts.
    TLangDictStatements(const db::SqlDialect& Dialect, QString Column, QString App);

    bool IsSqlServer() const;

    // SQL Server: adds the language column when missing (one batch). SQLite:
    // the catalog query whose empty result means the column is missing, and
    // the statements that add it (AddLanguageColumnStatements).
    QString AddLanguageColumn() const;
    QString LanguageColumnExistsQuery() const;
    QStringList AddLanguageColumnStatements() const;

    // The screen texts of the module and the shared ones that have a translation, by TR.
    QString SelectScreenTexts() const;
    // The translations of one message key.
    QString SelectMessage(const QString& Key) const;

    // Inserts the entry when no row of its kind (and scope) holds the key.
    // One statement each on both dialects.
    QString AddEntry(int Kind, const QString& Key, const QString& Translation) const;
    // Inserts the entry or updates its translation: one batch on SQL Server,
    // an update followed by an insert-if-missing on SQLite (their rows
    // affected add up to the batch's).
    QStringList SetEntry(int Kind, const QString& Key, const QString& Translation) const;

private:
    // The existence test of Add (TR only) or Set (TR or the translation column), without scope for messages.
    QString ExistenceCondition(int Kind, const QString& Key, bool MatchTranslation) const;
    QString InsertColumns(int Kind) const;
    QString InsertValues(int Kind, const QString& Key, const QString& Translation) const;
    QString UpdateStatement(int Kind, const QString& Key, const QString& Translation) const;

    const db::SqlDialect& FDialect;
    QString FColumn;
    QString FApp;
};
