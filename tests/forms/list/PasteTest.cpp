/*
 * Runs pasted spreadsheet text through the line and cell splitters and then through ExceldenOku,
 * which turns it into rows of T. The answers queued on uiDouble are taken in order by the paste's
 * questions, and the second one says whether the first line holds headers. T is emptied before the
 * list opens, so rows() shows what the paste alone stored.
 */
#include "RecordActionsFixture.h"

#include "core/data/SDM.h"
#include "forms/list/PasteRows.h"

namespace {

struct SplitCase
{
    const char* name;
    const char* line;
    QStringList cells;
};

class SplitPasteLineTest : public testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitPasteLineTest, SplitsAtTabs)
{
    EXPECT_EQ(SplitPasteLine(QString::fromUtf8(GetParam().line)), GetParam().cells);
}

// A tab after the last cell closes it and adds none, so a and b with a trailing tab give two
// cells, while an empty line still gives one empty cell.
INSTANTIATE_TEST_SUITE_P(Lines, SplitPasteLineTest,
                         testing::Values(SplitCase{"TrailingTab", "a\tb\t", {"a", "b"}},
                                         SplitCase{"EmptyMiddleCell", "a\t\tc", {"a", "", "c"}},
                                         SplitCase{"OneCell", "a", {"a"}}, SplitCase{"EmptyLine", "", {""}}),
                         [](const testing::TestParamInfo<SplitCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(SplitPasteLinesTest, AFinalLineBreakAddsNoLine)
{
    EXPECT_EQ(SplitPasteLines("a\r\nb\r\n"), QStringList({"a", "b"}));
    EXPECT_EQ(SplitPasteLines("a\nb"), QStringList({"a", "b"}));
    EXPECT_EQ(SplitPasteLines(""), QStringList());
}

class PasteTest : public RecordActionsFixture
{
protected:
    TFTList* form = nullptr;
    void SetUp() override
    {
        RecordActionsFixture::SetUp();
        FSDM->DB->execute("DELETE FROM T");
        form = open();
        ASSERT_NE(form, nullptr);
        // The label differs from the field name, so the header Adı can match by label only, while
        // TUTAR matches by name.
        form->tDBG->fieldByName("ADI").setDisplayLabel(QStringLiteral("Adı"));
    }
    QStringList rows()
    {
        QStringList result;
        const db::ResultSet set = FSDM->DB->query("SELECT TID, ADI, TUTAR FROM T ORDER BY TID");
        for (const auto& row : set.rows)
            result << row[0].toString() + u'|' + row[1].toString() + u'|' + row[2].toString();
        return result;
    }
};

TEST_F(PasteTest, WithHeadersEachCellGoesIntoItsFieldByNameOrLabel)
{
    const QString long300(300, u'x');
    uiDouble.answerYes().answerYes();
    form->tDBG->fieldByName("ADI").setRequired(false);
    FSDM->DB->execute("ALTER TABLE T ADD COLUMN NOTLAR NVARCHAR(400)");
    // Reopening lets the dataset pick up the new NOTLAR column.
    form->tDBG->close();
    form->tDBG->open();
    form->ExceldenOku("Adı\tTUTAR\tNOTLAR\r\nAli\t2,5\t" + long300 + "\r\nVeli\t\t\r\n");
    EXPECT_EQ(rows(), QStringList({"1|Ali|2.5", "2|Veli|0"}));
    EXPECT_EQ(FSDM->DB->query("SELECT NOTLAR FROM T WHERE TID=1").rows[0][0].toString(), long300);
}

TEST_F(PasteTest, WithoutHeadersCellsFollowTheVisibleColumns)
{
    uiDouble.answerYes().answerNo();
    // The empty third cell falls on TARIH, so 1,5 reaches TUTAR; the short second line leaves
    // TUTAR at 0.
    form->ExceldenOku("7\tAli\t\t1,5\n8\tVeli\n");
    EXPECT_EQ(rows(), QStringList({"7|Ali|1.5", "8|Veli|0"}));
}

TEST_F(PasteTest, AnUnknownHeaderAnsweredNoStopsBeforeAnyLine)
{
    // The third answer refuses to go on without RENK, before Ali is stored.
    uiDouble.answerYes().answerYes().answerNo();
    try {
        form->ExceldenOku("Adı\tRENK\nAli\tmavi\n");
        ADD_FAILURE() << "went on";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Kullanıcı İsteği İle İptal Edildi.");
    }
    EXPECT_TRUE(uiDouble.asked().last().text.startsWith(
        "Aşağıdaki alanlar bulunamadı. Bu alanlar aktarılmadan devam edilsin mi ?\n\n [RENK]"));
    EXPECT_EQ(rows(), QStringList());
}

TEST_F(PasteTest, ARefusedValueNamesItsLineAndKeepsTheLinesBefore)
{
    uiDouble.answerYes().answerYes();
    try {
        form->ExceldenOku("Adı\tTUTAR\nAli\t1\nVeli\tçok\nCan\t3\n");
        ADD_FAILURE() << "took a text as a number";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Satır 3 : ")) << e.what();
    }
    EXPECT_EQ(rows(), QStringList({"1|Ali|1"}));
    EXPECT_EQ(form->tDBG->state(), db::DatasetState::Browse);
}

TEST_F(PasteTest, AnEmptyClipboardAsksToCopyFirst)
{
    uiDouble.answerYes();
    EXPECT_THROW(form->ExceldenOku(""), std::runtime_error);
}

} // namespace
