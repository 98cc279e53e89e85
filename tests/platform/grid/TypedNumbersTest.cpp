/*
 * Puts one list of number texts through five inputs and expects the same verdict from each: two
 * field edits, a card editor, a filter row and a page settings file. Each input is wrapped in a
 * function that returns whether it took the text, so a single loop can compare them and name the
 * place that disagrees. The field and card helpers share the fixture's dataset and cancel their
 * edit after each try, which keeps one text from affecting the next.
 */
#include "GridFixture.h"
#include "platform/db/DbError.h"
#include "platform/grid/editors/FieldEditor.h"
#include "platform/grid/filter/FilterRowInput.h"
#include "platform/grid/print/PageSettings.h"

#include <QLineEdit>
#include <QTest>
#include <functional>
#include <stdexcept>

namespace {

// Every place where a user or a file gives a number takes the same texts.
class TypedNumbersTest : public gridtest::GridFixture
{
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        connection.execute("ALTER TABLE ODA ADD ORAN FLOAT");
        // Reopened after the ALTER TABLE so that fieldByName can find ORAN, which the first row of
        // places needs.
        dataset.close();
        dataset.open();
    }

    bool fieldTakes(const char* field, const QString& text)
    {
        dataset.edit();
        bool taken = true;
        try {
            dataset.fieldByName(field).setAsString(text);
        } catch (const db::DbError&) {
            // Only DbError counts as a refusal; an exception of another type escapes and fails the
            // test.
            taken = false;
        }
        dataset.cancel();
        return taken;
    }

    bool cardTakes(const QString& text)
    {
        grid::EditorSettings currency;
        currency.kind = grid::EditorKind::Currency;
        grid::FieldEditor editor(currency);
        editor.setFieldName("FIYAT");
        editor.setDataSource(&source);
        editor.show();
        auto* line = qobject_cast<QLineEdit*>(editor.editorWidget());
        line->setFocus();
        // With the old content selected, the typed keys replace it instead of being added to it.
        line->selectAll();
        QTest::keyClicks(line, text);
        const bool taken = editor.commit();
        dataset.cancel();
        return taken;
    }
};

TEST_F(TypedNumbersTest, EveryPlaceRefusesTheSameTexts)
{
    const std::pair<const char*, std::function<bool(const QString&)>> places[] = {
        {"FLOAT field edit", [this](const QString& t) { return fieldTakes("ORAN", t); }},
        {"MONEY field edit", [this](const QString& t) { return fieldTakes("FIYAT", t); }},
        {"record card", [this](const QString& t) { return cardTakes(t); }},
        {"filter row",
         [](const QString& t) {
             try {
                 grid::filterRowCondition(t, db::FieldKind::Float);
                 return true;
             } catch (const grid::FilterInputError&) {
                 return false;
             }
         }},
        {"page settings file",
         [](const QString& t) {
             try {
                 grid::PageSettings::fromBytes("MarginLeft=" + t.toUtf8() + "\r\n");
                 return true;
             } catch (const std::invalid_argument&) {
                 return false;
             }
         }},
    };
    // 1e999 is well formed but too large for a double, and 12abc has a valid start, so a parser
    // that stops at the first bad character would wrongly take it as 12.
    const char* const refusedTexts[] = {"inf", "-inf", "Infinity", "nan", "NaN", "1e999", "0x1A", "12abc"};
    for (const auto& [place, takes] : places) {
        for (const char* refused : refusedTexts)
            EXPECT_FALSE(takes(QString::fromLatin1(refused))) << place << ": " << refused;
        for (const char* taken : {"2,5", "2.5", " 3 "})
            EXPECT_TRUE(takes(QString::fromLatin1(taken))) << place << ": " << taken;
    }
    // An integer field takes whole numbers in the same spellings; a fraction is no integer.
    for (const char* refused : refusedTexts)
        EXPECT_FALSE(fieldTakes("KAT", QString::fromLatin1(refused))) << "INT field edit: " << refused;
    for (const char* refused : {"2,5", "2.5"})
        EXPECT_FALSE(fieldTakes("KAT", QString::fromLatin1(refused))) << "INT field edit: " << refused;
    for (const char* taken : {"2,0", "2.0", " 3 "})
        EXPECT_TRUE(fieldTakes("KAT", QString::fromLatin1(taken))) << "INT field edit: " << taken;
}

} // namespace
