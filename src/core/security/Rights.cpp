/*
 * Works out what a user may do with a form and whether the form may be opened. A right is a digit
 * in a rights string, which is cached per user and form caption. On a cache miss HasRight has
 * BuildRightsEntry read the USERD row, or derive the string from UserLevel when there is none, and
 * then looks in the cache again. MayOpenForm maps the purpose of opening to the digits to test,
 * and CheckFormOpenRight adds the refusal message.
 */
#include "core/security/Rights.h"

#include "core/data/SDM.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "core/messages/MessageDialogs.h"
#include "core/settings/ConfigCache.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/TextUtils.h"
#include "platform/db/dataset/Field.h"

namespace {

// The position in rightsColumns links a column to its place in TRightsRow, so reading a row and
// building its string rely on the same order.
struct TRightsColumn
{
    const char* Name;
    const char* Code;
};

// Column order is the order of the codes in a rights string.
constexpr TRightsColumn rightsColumns[RightsColumnCount] = {
    {"LISTE", "1"},  {"EKLE", "2"},   {"YENILE", "3"}, {"SIL", "4"},   {"SEC", "5"},
    {"COGALT", "6"}, {"YAZDIR", "7"}, {"RAPOR", "8"},  {"DETAY", "9"}, {"GORUNTULE", "10"},
};

const QString MenuSuffix = QStringLiteral(" MENU");

QString cacheKey(const QString& UserCode, const QString& FormCaption)
{
    return UserCode + QLatin1Char('-') + FormCaption;
}

void storeEntry(const QString& Key, const QString& Rights)
{
    // AddIfMissing keeps an existing entry, so the old one has to go first for the new rights to
    // take effect.
    RightsCache().Remove(Key);
    RightsCache().AddIfMissing(Key, Rights);
}

QString formColumn()
{
    // A blank setting falls back to the column FORM. The result is placed in the SQL unquoted, as
    // a column name.
    return RightsFormColumn.trimmed().isEmpty() ? QStringLiteral(" FORM ") : RightsFormColumn;
}

} // namespace

QString RightsColumnList()
{
    QString list;
    for (const TRightsColumn& column : rightsColumns) {
        if (!list.isEmpty()) list += QLatin1Char(',');
        list += QLatin1String(column.Name);
    }
    return list;
}

QString RightsStringOfRow(const TRightsRow& Row)
{
    QString rights;
    // A row with only LISTE, SEC and YAZDIR set gives "157".
    for (int i = 0; i < RightsColumnCount; ++i)
        if (Row[i]) rights += QLatin1String(rightsColumns[i].Code);
    return rights;
}

QString RightsStringOfLevel(int Level)
{
    // Levels build on each other: 1 gives "1", 2 gives "1256789", 3 adds "3" for changing and 4
    // adds "4" for deleting. Level 0 gives an empty string. The digits need not be sorted, because
    // HasRight only searches for them.
    QString rights;
    if (Level > 0) rights += QLatin1String("1");
    if (Level > 1) rights += QLatin1String("256789");
    if (Level > 2) rights += QLatin1String("3");
    if (Level > 3) rights += QLatin1String("4");
    return rights;
}

QString MenuRightsStringOfLevel(int Level)
{
    return Level > 0 ? QStringLiteral("123456789") : QString();
}

QString RightsFormKey(const QString& Caption)
{
    return FoldTurkishChars(Caption);
}

std::optional<TRightsRow> ReadUserRightsRow(const QString& UserCode, const QString& FormCaption)
{
    const QString sql = QStringLiteral("SELECT ") + RightsColumnList() +
                        QStringLiteral(" FROM USERD WHERE KODU = ") + QuotedSQL(UserCode) +
                        QStringLiteral(" AND ") + formColumn() + QStringLiteral(" = ") +
                        QuotedSQL(FormCaption);
    std::unique_ptr<TDDSet> rows;
    // A query that cannot be opened is treated like a missing row, so the caller falls back to the
    // rights of the level.
    if (!OpenSQLDataSet(rows, sql) || rows->isEmpty()) return std::nullopt;
    TRightsRow row{};
    for (int i = 0; i < RightsColumnCount; ++i)
        row[i] = rows->fieldByName(QLatin1String(rightsColumns[i].Name)).asBoolean();
    return row;
}

void BuildRightsEntry(const QString& UserCode, const QString& FormCaption, const QString& Digit)
{
    const QString key = cacheKey(UserCode, FormCaption);
    const std::optional<TRightsRow> row = ReadUserRightsRow(UserCode, FormCaption);
    // A USERD row replaces the level's rights entirely, even when it grants fewer; the two are not
    // combined.
    storeEntry(key, row ? RightsStringOfRow(*row) : RightsStringOfLevel(UserLevel));
    // The menu entry is built only along with a list-right question. It has its own USERD row
    // under the caption plus " MENU", and without one any level above 0 gets the full menu string.
    if (Digit != QLatin1String("1")) return;
    const std::optional<TRightsRow> menuRow = ReadUserRightsRow(UserCode, FormCaption + MenuSuffix);
    storeEntry(key + MenuSuffix, menuRow ? RightsStringOfRow(*menuRow) : MenuRightsStringOfLevel(UserLevel));
}

bool HasRight(const QString& UserCode, const QString& FormCaption, const QString& Digit)
{
    TStringCache& cache = RightsCache();
    cache.Create();
    const QString key = cacheKey(UserCode, FormCaption);
    QString rights;
    if (!cache.Find(key, rights)) {
        BuildRightsEntry(UserCode, FormCaption, Digit);
        // If the entry is still not in the cache after building, the right is refused.
        if (!cache.Find(key, rights)) return false;
    }
    return rights.contains(Digit);
}

bool HasListRight(const QString& UserCode, const QString& FormCaption)
{
    return HasRight(UserCode, FormCaption, QStringLiteral("1"));
}

bool HasEditRight(const QString& UserCode, const QString& FormCaption)
{
    return HasRight(UserCode, FormCaption, QStringLiteral("3"));
}

bool HasSelectRight(const QString& UserCode, const QString& FormCaption)
{
    return HasRight(UserCode, FormCaption, QStringLiteral("5"));
}

bool MayOpenForm(TFormOpenPurpose Purpose, const QString& Caption)
{
    // With rights switched off every form opens, and neither the cache nor USERD is consulted.
    if (!RightsActive) return true;
    const QString user = FSDM ? FSDM->UserG : QString();
    switch (Purpose) {
    case TFormOpenPurpose::CompanyLogin:
        return true;
    case TFormOpenPurpose::ListFormToList:
    case TFormOpenPurpose::ForSelection:
        return HasListRight(user, Caption);
    case TFormOpenPurpose::ListFormToChange:
        // Either right is enough here: a user who may only select can still open the list.
        return HasEditRight(user, Caption) || HasSelectRight(user, Caption);
    case TFormOpenPurpose::OtherForm:
        // Under this ModuleId the list right is enough for other forms; elsewhere they need the
        // edit right.
        return ModuleId == 4096 ? HasListRight(user, Caption) : HasEditRight(user, Caption);
    }
    // A purpose value outside the enumeration is refused.
    return false;
}

QString FormOpenRefusalMessage(const QString& Caption, bool OlderOpener)
{
    // A configured message replaces the whole text, including the user code and caption. Otherwise
    // OlderOpener only selects the spelling without Turkish letters.
    if (!NoRightMessage.isEmpty()) return NoRightMessage;
    const QString user = FSDM ? FSDM->UserG : QString();
    return user +
           (OlderOpener ? QStringLiteral(" Kodlu Grup veya Kullanicinin ")
                        : QStringLiteral(" Kodlu Grup veya Kullanıcının ")) +
           Caption +
           (OlderOpener ? QStringLiteral(" Formunu Acma Yetkisi Yok")
                        : QStringLiteral(" Formunu Açma Yetkisi Yok"));
}

bool CheckFormOpenRight(TFormOpenPurpose Purpose, const QString& Caption, bool OlderOpener)
{
    if (MayOpenForm(Purpose, Caption)) return true;
    ShowMsg(FormOpenRefusalMessage(Caption, OlderOpener));
    return false;
}
