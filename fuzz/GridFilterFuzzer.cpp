// Filter texts of grid views (stored with layouts and report designs). A text
// that reads is written back as a text that reads to the same text; a text
// that does not read leaves the criteria as they were; the SQL written from
// the criteria holds literals, the known fields and its own words only.
#include "ConditionOracle.h"
#include "FuzzInput.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/db/sql/SqlTokenizer.h"
#include "platform/grid/filter/CriteriaSql.h"
#include "platform/grid/filter/FilterCriteria.h"

#include <cstdio>

namespace {

// Feeds one filter text through grid::FilterCriteria and then through the SQL translator. The
// entry point sets a fixed filter first, then the input, and compares the stored text with that
// fixed filter when the input is refused. An accepted text goes through a second criteria object
// before checkSql translates it under a dialect and profile picked by the first input byte.
// checkSql judges the SQL token by token against kFields and the list in isOwnWord. Each broken
// rule ends in fail, which prints the input and traps.
struct KnownField
{
    const char* name;
    db::FieldKind kind;
    // Set for SAAT alone, so that a DateTime column shown as a time of day is tried beside TARIH,
    // which has the same kind and no format.
    const char* displayFormat;
};

constexpr KnownField kFields[] = {
    {"KODU", db::FieldKind::String, ""},    {"ADET", db::FieldKind::Integer, ""},
    {"TUTAR", db::FieldKind::Float, ""},    {"FIYAT", db::FieldKind::Currency, ""},
    {"TARIH", db::FieldKind::DateTime, ""}, {"SAAT", db::FieldKind::DateTime, "HH:MM"},
    {"GUN", db::FieldKind::Date, ""},       {"AKTIF", db::FieldKind::Boolean, ""},
    {"NOTLAR", db::FieldKind::Memo, ""},    {"MADI1", db::FieldKind::String, ""},
    {"BIR SAYI", db::FieldKind::BCD, ""},   {"SURE", db::FieldKind::Time, ""},
};

bool isKnownField(const QString& name)
{
    for (const KnownField& field : kFields)
        if (name.compare(QLatin1String(field.name), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Words the translator writes, and those of the dialects' day and time-of-day texts.
bool isOwnWord(const QString& word)
{
    // Compared without regard to case, like the field names. A word the translator newly writes
    // has to be added here, or correct SQL fails the run.
    for (const char* own : {"AND", "OR", "NOT", "LIKE", "IN", "IS", "NULL", "BETWEEN", "ESCAPE", "CONVERT",
                            "NVARCHAR", "SUBSTRING", "substr", "strftime"})
        if (word.compare(QLatin1String(own), Qt::CaseInsensitive) == 0) return true;
    return false;
}

[[noreturn]] void fail(const char* what, const QString& input, const QString& detail)
{
    std::fprintf(stderr, "%s\ninput: %s\ngot: %s\n", what, input.toUtf8().constData(),
                 detail.toUtf8().constData());
    __builtin_trap();
}

void checkSql(const QString& input, const grid::FilterCriteria& criteria, const db::SqlDialect& dialect,
              const grid::CriteriaSqlProfile& profile)
{
    grid::CriteriaSql sql(dialect, profile);
    // The translator learns the same table that isKnownField searches, so a field added to kFields
    // is both translatable and accepted in the SQL.
    for (const KnownField& field : kFields) {
        grid::CriteriaSqlField known;
        known.kind = field.kind;
        known.displayFormat = QString::fromLatin1(field.displayFormat);
        sql.setField(QString::fromLatin1(field.name), known);
    }
    QString condition;
    try {
        condition = sql.condition(criteria);
    } catch (const grid::CriteriaSqlError&) {
        // Criteria that read well may still have no SQL form; that refusal is a valid outcome and
        // ends the check.
        return;
    }
    if (const char* why = fuzz::conditionFault(condition)) fail(why, input, condition);
    for (const db::SqlToken& token : db::tokenizeSql(condition)) {
        // The cut drops one quote character at each end: a 10-character token around BIR SAYI
        // leaves the 8 characters that are looked up.
        if (token.kind == db::SqlToken::QuotedName && !isKnownField(token.text.mid(1, token.text.size() - 2)))
            fail("unknown quoted name in the SQL", input, condition);
        if (token.kind == db::SqlToken::Word && !isKnownField(token.text) && !isOwnWord(token.text))
            fail("a word of the SQL is neither a field nor the translator's own", input, condition);
        if (token.kind == db::SqlToken::Variable) fail("a variable in the SQL", input, condition);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte only picks dialect and profile, so an empty input has nothing to run.
    if (size < 1) return 0;
    const uint8_t choice = data[0];
    const QString input = fuzz::text(data + 1, size - 1);

    // Must be spelled just as filterText() writes it, because the refusal check compares against
    // this literal and not against a text read back.
    static const QString before = QStringLiteral("[KODU] = 'A' AND [ADET] > 1");
    grid::FilterCriteria criteria;
    criteria.setFilterText(before);
    try {
        criteria.setFilterText(input);
    } catch (const grid::FilterTextError&) {
        if (criteria.filterText() != before)
            fail("a refused text changed the criteria", input, criteria.filterText());
        return 0;
    }

    const QString written = criteria.filterText();
    grid::FilterCriteria back;
    try {
        back.setFilterText(written);
    } catch (const grid::FilterTextError& e) {
        fail("the written text does not read", input,
             written + QStringLiteral(" / ") + QString::fromUtf8(e.what()));
    }
    if (back.filterText() != written)
        fail("the written text reads to another text", input, back.filterText());

    const db::SqlDialect& dialect = choice & 1 ? db::SqlDialect::sqlServer() : db::SqlDialect::sqlite();
    // Bit 0 picks the dialect, bits 1 and 2 the profile: 0 gives preview, 2 list(true), 4 and 6
    // list(false). A first byte of 3 thus means SQL Server with list(true).
    const grid::CriteriaSqlProfile profile = (choice & 6) == 0   ? grid::CriteriaSqlProfile::preview()
                                             : (choice & 6) == 2 ? grid::CriteriaSqlProfile::list(true)
                                                                 : grid::CriteriaSqlProfile::list(false);
    checkSql(input, criteria, dialect, profile);
    return 0;
}
