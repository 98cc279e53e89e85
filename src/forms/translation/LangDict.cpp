/*
 * Translates texts through two in-memory dictionaries backed by table LANGDICT, with the SQL
 * composed by TLangDictStatements. Screen texts are loaded together by LoadLanguageDictionary,
 * which has to run before the first screen lookup because a miss there records the text as new.
 * Messages are queried on a miss and then kept. TranslateText, AddTranslation and SetTranslation
 * fold their text into key form before searching or storing. LanguageCode, MultiLanguage and
 * ModuleId are program globals read at each call, so a change of language needs a new load.
 */
#include "forms/translation/LangDict.h"

#include "core/data/Connections.h"
#include "core/data/SQLHelpers.h"
#include "core/logs/SQLMonitor.h"
#include "core/messages/Translate.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/TextUtils.h"
#include "forms/translation/LangDictStatements.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/stop/UserError.h"

#include <stdexcept>

namespace {

// The key column LANGDICT.TR: longer keys cannot be stored.
constexpr int KeyColumnSize = 500;

struct TTranslationRow
{
    QString Key;
    QString Translation;
};

db::Connection& setupConnection()
{
    return *SetupConnection();
}

TLangDictStatements statements(const QString& Column)
{
    return TLangDictStatements(setupConnection().dialect(), Column, ModuleAppName());
}

// Reads by position: the key must be the first selected column and the translation the second.
QList<TTranslationRow> queryRows(const QString& Sql)
{
    const std::unique_ptr<db::Dataset> query = OpenQuery(Sql, SetupConnection());
    QList<TTranslationRow> rows;
    for (query->first(); !query->eof(); query->next())
        rows.append({query->field(0).asString(), query->field(1).asString()});
    return rows;
}

// Negative results count as 0, so they cannot hide rows changed by another statement: results of
// -1 and 1 add up to 1, not 0.
qint64 execute(const QStringList& Statements)
{
    qint64 affected = 0;
    for (const QString& sql : Statements)
        affected += qMax<qint64>(0, ExecQuery(sql, SetupConnection()));
    return affected;
}

void monitor(const QString& Text)
{
    SQLMonitorAdd(Text, false);
}

// The language column for a statement that may be skipped: nullopt for
// Turkish and for a code that is no column name.
std::optional<QString> usableColumn()
{
    if (IsTurkishLanguage(LanguageCode)) return std::nullopt;
    return LanguageColumnName(LanguageCode);
}

// The language column for a statement that must run: an error otherwise.
QString requiredColumn()
{
    if (IsTurkishLanguage(LanguageCode))
        throw stop::UserError(Translate(QStringLiteral("Türkçe metinlerin çevirisi girilemez."), tkMessage));
    const std::optional<QString> column = LanguageColumnName(LanguageCode);
    if (!column)
        throw stop::UserError(Translate(QStringLiteral("Geçersiz dil kodu : "), tkMessage) + LanguageCode);
    return *column;
}

// Any kind other than tkMessage goes to the screen dictionary.
TTranslationDictionary& dictionaryOf(int Kind)
{
    return Kind == tkMessage ? MessageDictionary() : ScreenDictionary();
}

} // namespace

TTranslationDictionary& ScreenDictionary()
{
    // A function-local static is built on the first call, so it does not depend on the order in
    // which other files initialise their globals.
    static TTranslationDictionary dictionary;
    return dictionary;
}

TTranslationDictionary& MessageDictionary()
{
    static TTranslationDictionary dictionary;
    return dictionary;
}

bool IsTurkishLanguage(const QString& Code)
{
    return Code.isEmpty() || Code.compare(QLatin1String("TR"), Qt::CaseInsensitive) == 0;
}

// "en" gives "EN", while "eng" fails on its length and "e1" on the digit. The statements put the
// result into SQL without quoting, which is why nothing but a to z passes.
std::optional<QString> LanguageColumnName(const QString& Code)
{
    if (Code.size() != 2) return std::nullopt;
    for (QChar c : Code) {
        const char16_t u = c.toLower().unicode();
        if (u < u'a' || u > u'z') return std::nullopt;
    }
    return Code.toUpper();
}

QString ModuleAppName()
{
    switch (ModuleId) {
    case 1:
        return QStringLiteral("DEVORIDI4");
    case 8:
        return QStringLiteral("POS");
    case 16:
        return QStringLiteral("QNV");
    default:
        return QString();
    }
}

void LoadLanguageDictionary()
{
    if (IsTurkishLanguage(LanguageCode)) return;
    const QString column = requiredColumn();
    const TLangDictStatements sql = statements(column);
    // The SQL Server batch tests for the column itself; the other dialect needs a separate query
    // first.
    if (sql.IsSqlServer())
        execute({sql.AddLanguageColumn()});
    else if (OpenQuery(sql.LanguageColumnExistsQuery(), SetupConnection())->isEmpty())
        execute(sql.AddLanguageColumnStatements());

    ScreenDictionary().Clear();
    // Declared outside the try block so that the error text can name the last key read before the
    // failure.
    QString lastKey;
    try {
        const std::unique_ptr<db::Dataset> query = OpenQuery(sql.SelectScreenTexts(), SetupConnection());
        for (query->first(); !query->eof(); query->next()) {
            lastKey = FoldTurkishChars(query->field(0).asString());
            ScreenDictionary().Add(lastKey, query->field(1).asString());
        }
    } catch (const db::DbError& error) {
        throw stop::UserError(QString::fromUtf8(error.what()) + QLatin1Char('\r') + lastKey);
    }
    // Messages kept from the previous language must not be served in the new one.
    MessageDictionary().Clear();
}

QString TranslateText(const QString& Text, bool IsMessage)
{
    if (!MultiLanguage) return Text;
    const QString key = FoldTurkishChars(Text);
    if (key.isEmpty()) return QString(); // nothing to look up or record
    if (IsMessage) {
        if (const std::optional<QString> translation = MessageDictionary().Find(key)) return *translation;
        // A message without a translation shows the given text, not its key.
        const QString translation = LookupMessageTranslation(key);
        return translation == key ? Text : translation;
    }
    // This also finds entries recorded earlier in the run with an empty translation, which keeps
    // the same text from being recorded again.
    if (const std::optional<QString> translation = ScreenDictionary().Find(key)) return *translation;
    monitor(db::SqlDialect::quoted(key) + QStringLiteral(" no in dictionary !"));
    AddTranslation(key, tkScreenText);
    // The empty result tells the caller that there is no translation; translateCaption then leaves
    // the current caption in place.
    return QString();
}

QString LookupMessageTranslation(const QString& Key)
{
    QString result = Key;
    const std::optional<QString> column = usableColumn();
    if (!column) return result;
    for (const TTranslationRow& row : queryRows(statements(*column).SelectMessage(Key))) {
        // The result changes only when the dictionary accepts the row, so what is returned agrees
        // with what later lookups find.
        if (MessageDictionary().Add(row.Key, row.Translation)) result = row.Translation;
    }
    return result;
}

void AddTranslation(const QString& Text, int Kind, const QString& Translation)
{
    if (Text.isEmpty() || IsTurkishLanguage(LanguageCode)) return;
    const QString key = FoldTurkishChars(Text);
    monitor(QStringLiteral("Add Translation :") + key);
    if (key.isEmpty()) return;
    const std::optional<QString> column = usableColumn();
    // A key that is too long or a code that is no column name skips the table only. The dictionary
    // still receives the entry, so the text is not treated as new at each lookup.
    if (column && key.size() <= KeyColumnSize) {
        if (execute({statements(*column).AddEntry(Kind, key, Translation)}) > 0)
            monitor(QStringLiteral("Add Translation :") + key);
    }
    dictionaryOf(Kind).Add(key, Translation);
}

void SetTranslation(const QString& Text, int Kind, const QString& Translation)
{
    if (Text.isEmpty() || Translation.trimmed().isEmpty()) return;
    const QString key = FoldTurkishChars(Text);
    if (key.isEmpty()) return;
    // Raises the error for Turkish or an invalid code before anything is written. The length test
    // follows: a key of 500 characters passes, one of 501 is refused.
    const QString column = requiredColumn();
    if (key.size() > KeyColumnSize)
        throw stop::UserError(
            Translate(QStringLiteral("Metin sözlüğe kaydedilemeyecek kadar uzun."), tkMessage));
    if (execute(statements(column).SetEntry(Kind, key, Translation)) > 0)
        monitor(QStringLiteral("Add Translation :") + key);
    // Memory is updated after the table, so an exception from the statements leaves the dictionary
    // as it was.
    dictionaryOf(Kind).Set(key, Translation);
}

QString FindOriginalText(const QString& Text)
{
    // An empty text must return here, since it would otherwise match the first entry recorded
    // without a translation.
    if (!MultiLanguage || Text.isEmpty()) return Text;
    // Compares exactly and takes the first match when several keys share a translation. The result
    // is the folded key, not the original spelling.
    for (const TTranslationDictionary::Entry& entry : ScreenDictionary().Entries())
        if (entry.Translation == Text) return entry.Key;
    return Text;
}

void RegisterTranslationService()
{
    SetTranslateTextFunction(TranslateText);
}
