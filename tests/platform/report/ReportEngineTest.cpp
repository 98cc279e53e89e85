/*
 * Runs whole reports through prepare() and checks the pages that come out: texts, positions,
 * fonts, totals and page numbers. Most tests start from a sample sales report bound to a three-row
 * data set, change one thing in the model, then prepare and look items up by object name. Later
 * tests build small reports by hand to pin down aggregates, stretching and master-detail order.
 * Changes to the model show only after the next prepare(), which returns false on cancel and
 * throws ReportError on a bad expression or an absent data set.
 */
#include "SampleReports.h"
#include "platform/report/ReportError.h"
#include "platform/report/engine/PreparedReport.h"
#include "platform/report/engine/Progress.h"
#include "platform/report/model/MemoView.h"
#include "platform/report/model/Units.h"

#include <gtest/gtest.h>

using namespace report;
using reporttest::textsOf;

namespace {

class SalesReportTest : public ::testing::Test
{
protected:
    SalesReportTest() : data(reporttest::salesData())
    {
        reporttest::buildSalesReport(report);
        report.setDataSet(QStringLiteral("frDB"), data.get());
    }

    // The report is given the raw pointer, so the data set is declared first and outlives it.
    std::unique_ptr<MemoryDataSet> data;
    Report report;
};

TEST_F(SalesReportTest, groupsRowsAndTotals)
{
    ASSERT_TRUE(report.prepare());
    // The second region starts a new page, which is why three rows need two pages.
    ASSERT_EQ(report.preparedReport()->pageCount(), 2);
    EXPECT_EQ(textsOf(report, QStringLiteral("Title")), QStringList{QStringLiteral("Satış Raporu")});
    EXPECT_EQ(textsOf(report, QStringLiteral("Columns")).size(), 2) << "page header on every page";
    EXPECT_EQ(textsOf(report, QStringLiteral("GroupName")),
              (QStringList{QStringLiteral("Bölge: East"), QStringLiteral("Bölge: West")}));
    // Line numbers run on across groups: Ayşe is the first row of West but still gets number 3.
    EXPECT_EQ(textsOf(report, QStringLiteral("RowName")),
              (QStringList{QStringLiteral("1. Ali"), QStringLiteral("2. Veli"), QStringLiteral("3. Ayşe")}));
    EXPECT_EQ(textsOf(report, QStringLiteral("RowAmount")),
              (QStringList{QStringLiteral("10,50"), QStringLiteral("20,00"), QStringLiteral("30,25")}));
    // East is 10,50 + 20,00 = 30,50 and West is 30,25 alone, which add up to the grand total of
    // 60,75.
    EXPECT_EQ(textsOf(report, QStringLiteral("GroupTotal")),
              (QStringList{QStringLiteral("Grup toplamı: 30,50"), QStringLiteral("Grup toplamı: 30,25")}));
    EXPECT_EQ(textsOf(report, QStringLiteral("GrandTotal")),
              QStringList{QStringLiteral("Genel toplam: 60,75")});
    EXPECT_EQ(textsOf(report, QStringLiteral("Count")), QStringList{QStringLiteral("Kayıt: 3 / 3")});
    // The first page already shows the total of 2, a number that is settled only once the last
    // page has been laid out.
    EXPECT_EQ(textsOf(report, QStringLiteral("PageNo")),
              (QStringList{QStringLiteral("Sayfa 1/2"), QStringLiteral("Sayfa 2/2")}));
}

TEST_F(SalesReportTest, highlightsOddLines)
{
    ASSERT_TRUE(report.prepare());
    QList<QColor> colors;
    for (const PreparedPage& page : report.preparedReport()->pages())
        for (const PreparedItem& item : page.items)
            if (item.objectName == QLatin1String("RowName")) colors.append(item.font.color);
    // Rows 1 and 3 are odd and print red; row 2 keeps black. The colour is decided anew for each
    // row, so red must not carry over to the next one.
    EXPECT_EQ(colors, (QList<QColor>{Qt::red, Qt::black, Qt::red}));
}

TEST_F(SalesReportTest, bandsKeepTheirOrderAndThePageFooterSitsAtTheBottom)
{
    ASSERT_TRUE(report.prepare());
    const PreparedPage& first = report.preparedReport()->pages().first();
    // Gives the top of the first item with that name, so for RowName it is the first row on the
    // page. The result is -1 when the page has no such item.
    auto top = [&](const char* name) {
        for (const PreparedItem& item : first.items)
            if (item.objectName == QLatin1String(name)) return item.rect.top();
        return -1.0;
    };
    EXPECT_LT(top("Title"), top("Columns"));
    EXPECT_LT(top("Columns"), top("GroupName"));
    EXPECT_LT(top("GroupName"), top("RowName"));
    EXPECT_LT(top("RowName"), top("GroupTotal"));
    // The footer is tied to the page's bottom margin, not to the last row: the text's top plus 20
    // pixels must meet the page height less 10 mm, which is about 37.8 pixels at 96 per inch.
    EXPECT_NEAR(top("PageNo") + 20, first.sizePixels.height() - mmToPixels(10), 0.5);
    const PreparedItem* pageNo = nullptr;
    for (const PreparedItem& item : first.items)
        if (item.objectName == QLatin1String("PageNo")) pageNo = &item;
    ASSERT_TRUE(pageNo);
    EXPECT_NEAR(pageNo->rect.right(), first.sizePixels.width() - mmToPixels(10), 0.5)
        << "aligned to the right";
}

TEST_F(SalesReportTest, longDataBreaksPagesAndNumbersThem)
{
    // With the page break per group switched off, pages can break only because they are full.
    report.findObject<Band>(QStringLiteral("GroupHeader1"))->setStartNewPage(false);
    MemoryDataSet many;
    many.addField(QStringLiteral("REGION"), FieldKind::String);
    many.addField(QStringLiteral("NAME"), FieldKind::String);
    many.addField(QStringLiteral("AMOUNT"), FieldKind::Integer);
    // Integer division makes the groups: rows 0 to 49 are R0, 50 to 99 are R1 and 100 to 119 are
    // R2. With an amount of 1 per row, the totals are 50, 50 and 20 even where a group runs over a
    // page break.
    for (int i = 0; i < 120; ++i)
        many.addRow({QStringLiteral("R%1").arg(i / 50), QStringLiteral("N%1").arg(i), 1});
    report.setDataSet(QStringLiteral("frDB"), &many);
    ASSERT_TRUE(report.prepare());
    const int pages = report.preparedReport()->pageCount();
    ASSERT_GT(pages, 2);
    QStringList pageNumbers = textsOf(report, QStringLiteral("PageNo"));
    ASSERT_EQ(pageNumbers.size(), pages);
    // Both markers take the same value, so on the last page the page number must equal the page
    // total.
    EXPECT_EQ(pageNumbers.last(), QStringLiteral("Sayfa %1/%1").arg(pages));
    EXPECT_EQ(textsOf(report, QStringLiteral("RowName")).size(), 120);
    EXPECT_EQ(textsOf(report, QStringLiteral("GroupTotal")),
              (QStringList{QStringLiteral("Grup toplamı: 50,00"), QStringLiteral("Grup toplamı: 50,00"),
                           QStringLiteral("Grup toplamı: 20,00")}));
    for (const PreparedPage& page : report.preparedReport()->pages())
        for (const PreparedItem& item : page.items)
            if (item.objectName == QLatin1String("RowName")) {
                // No row may run into the page footer, which takes the 20 pixels above the 10 mm
                // bottom margin. The 0.01 allows for rounding.
                EXPECT_LE(item.rect.bottom(), page.sizePixels.height() - mmToPixels(10) - 20 + 0.01);
            }
}

TEST_F(SalesReportTest, nestedGroupsResetTheirTotals)
{
    Band* outer = report.findObject<Band>(QStringLiteral("GroupHeader1"));
    outer->setStartNewPage(false);
    ReportPage* page = report.pages().first();
    Band* inner = page->addBand(BandType::GroupHeader, QStringLiteral("GroupHeader2"));
    inner->setTop(80);
    // Groups by the first letter of the name, with Copy counting from 1. The keys are A, V and A;
    // the two A rows stay apart because V and a change of region lie between them.
    inner->setCondition(QStringLiteral("Copy(<frDB.\"NAME\">, 1, 1)"));
    Band* innerFooter = page->addBand(BandType::GroupFooter, QStringLiteral("GroupFooter2"));
    innerFooter->setTop(120);
    auto* count = innerFooter->addObject<MemoView>(QStringLiteral("InnerCount"));
    // The count must start again with each inner group. A count that never reset would give 1, 2,
    // 3, and one reset only by the outer group would give 1, 2, 1.
    count->setText(QStringLiteral("[COUNT(MasterData1)]"));
    ASSERT_TRUE(report.prepare());
    // East: A(li), V(eli); West: A(yşe): three inner groups of one row each.
    EXPECT_EQ(textsOf(report, QStringLiteral("InnerCount")),
              (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}));
    // Closing an inner group must leave the outer sums alone: East still adds up both of its rows
    // instead of keeping just the last one, 20,00.
    EXPECT_EQ(textsOf(report, QStringLiteral("GroupTotal")),
              (QStringList{QStringLiteral("Grup toplamı: 30,50"), QStringLiteral("Grup toplamı: 30,25")}));
}

TEST_F(SalesReportTest, stretchedMemoGrowsItsBand)
{
    auto* name = report.findObject<MemoView>(QStringLiteral("RowName"));
    // Repeating the phrase 20 times gives some 220 characters, far too many for one line of the
    // memo.
    name->setText(QStringLiteral("[<frDB.\"NAME\">] ") + QStringLiteral("uzun metin ").repeated(20));
    name->setWordWrap(true);
    name->setStretch(true);
    // The memo and its band are both set to stretch, since the test is about the band growing with
    // its content.
    report.findObject<Band>(QStringLiteral("MasterData1"))->setStretch(true);
    ASSERT_TRUE(report.prepare());
    const PreparedPage& first = report.preparedReport()->pages().first();
    QList<QRectF> rows;
    for (const PreparedItem& item : first.items)
        if (item.objectName == QLatin1String("RowName")) rows.append(item.rect);
    // The first page holds just the two East rows, as West begins on the next page.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_GT(rows[0].height(), 40);
    EXPECT_GE(rows[1].top(), rows[0].bottom() - 0.01) << "the next row starts below the stretched one";
}

TEST_F(SalesReportTest, emptyDataStillGivesAPage)
{
    // The set has neither rows nor the REGION and NAME fields that the sample uses. Preparing
    // still succeeds, no row prints, and the summary shows a sum of zero.
    MemoryDataSet empty;
    empty.addField(QStringLiteral("AMOUNT"), FieldKind::Float);
    report.setDataSet(QStringLiteral("frDB"), &empty);
    ASSERT_TRUE(report.prepare());
    EXPECT_TRUE(report.hasPreparedPages());
    EXPECT_EQ(report.preparedReport()->pageCount(), 1);
    EXPECT_TRUE(textsOf(report, QStringLiteral("RowName")).isEmpty());
    EXPECT_EQ(textsOf(report, QStringLiteral("GrandTotal")),
              QStringList{QStringLiteral("Genel toplam: 0,00")});
}

TEST_F(SalesReportTest, namedStyleReplacesTheMemosLook)
{
    // Styles and objects have separate names: this style and the memo are both called Title, and
    // they are linked only by the setStyle call below.
    ReportStyle* style = report.addStyle(QStringLiteral("Title"));
    style->setFontSize(16);
    style->setFontStyle(FontStyle::Bold);
    style->setFontColor(Qt::white);
    style->setFillColor(QColor(128, 0, 0));
    report.findObject<MemoView>(QStringLiteral("Title"))->setStyle(QStringLiteral("Title"));
    // A style name that the report does not know is no error; the memo keeps its own font, size
    // 10.
    report.findObject<MemoView>(QStringLiteral("Columns"))->setStyle(QStringLiteral("NoSuchStyle"));
    ASSERT_TRUE(report.prepare());
    for (const PreparedItem& item : report.preparedReport()->pages().first().items) {
        if (item.objectName == QLatin1String("Title")) {
            EXPECT_EQ(item.font.size, 16);
            EXPECT_EQ(item.font.style, FontStyles(FontStyle::Bold));
            EXPECT_EQ(item.font.color, QColor(Qt::white));
            EXPECT_EQ(item.fill, QColor(128, 0, 0));
        }
        if (item.objectName == QLatin1String("Columns")) {
            EXPECT_EQ(item.font.size, 10) << "unknown style ignored";
        }
    }
}

TEST_F(SalesReportTest, invisibleObjectsAndBandsDoNotPrint)
{
    // Hiding a band hides the memos on it, while hiding a single memo leaves its neighbours in the
    // same band printing.
    report.findObject<Band>(QStringLiteral("ReportTitle1"))->setVisible(false);
    report.findObject<MemoView>(QStringLiteral("RowAmount"))->setVisible(false);
    ASSERT_TRUE(report.prepare());
    EXPECT_TRUE(textsOf(report, QStringLiteral("Title")).isEmpty());
    EXPECT_TRUE(textsOf(report, QStringLiteral("RowAmount")).isEmpty());
    EXPECT_EQ(textsOf(report, QStringLiteral("RowName")).size(), 3);
}

TEST_F(SalesReportTest, hostValuesAndFunctions)
{
    auto* title = report.findObject<MemoView>(QStringLiteral("Title"));
    title->setText(QStringLiteral("[USER] / [Yaziyla(5)] / [AKTIFDONEMAY]"));
    report.setVariable(QStringLiteral("AKTIFDONEMAY"), Report::quoted(QStringLiteral("7")));
    // Returning nullopt says that the name is not known here, so AKTIFDONEMAY is still found among
    // the variables set on the report. The comparison ignores case.
    report.setVariableCallback([](const QString& name) -> std::optional<QVariant> {
        if (name.compare(QLatin1String("USER"), Qt::CaseInsensitive) == 0) return QStringLiteral("ADMIN");
        return std::nullopt;
    });
    // The function ignores its argument and returns a fixed word, so the test shows that the call
    // reaches the host, not how the argument arrives.
    report.functions().add(QStringLiteral("Yaziyla"), 1, 1,
                           [](const QVariantList&) { return QStringLiteral("Beş"); });
    ASSERT_TRUE(report.prepare());
    EXPECT_EQ(textsOf(report, QStringLiteral("Title")), QStringList{QStringLiteral("ADMIN / Beş / 7")});
}

TEST_F(SalesReportTest, failingExpressionNamesTheObject)
{
    report.findObject<MemoView>(QStringLiteral("RowAmount"))->setText(QStringLiteral("[<frDB.\"PRICE\">]"));
    // An expression error is thrown and not reported as false, which is the answer to a cancel.
    // The message starts with the name of the memo, so a user can find it in the design.
    try {
        report.prepare();
        FAIL() << "prepared with a missing field";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("RowAmount: Field 'PRICE' not found in data set 'frDB'"));
    }
    // An incomplete expression raises the same error type as a missing field.
    report.findObject<MemoView>(QStringLiteral("RowAmount"))->setText(QStringLiteral("[1 +]"));
    EXPECT_THROW(report.prepare(), ReportError);
    report.setDataSet(QStringLiteral("frDB"), nullptr);
    // The broken expression is cleared first, or it could raise its own error in place of the one
    // about the data set.
    report.findObject<MemoView>(QStringLiteral("RowAmount"))->setText(QString());
    try {
        report.prepare();
        FAIL() << "prepared without its data set";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("data set 'frDB' is not available")))
            << e.message().toStdString();
    }
    EXPECT_FALSE(report.hasPreparedPages());
}

// Remembers the last position it was told and asks to cancel once that reaches cancelAt. The
// default of 1000 is out of reach for these small reports. The position is not reset between runs,
// so each run under test gets its own listener.
class CancellingListener : public ProgressListener
{
public:
    void progressStarted(ProgressKind kind) override { started.append(kind); }
    void progressChanged(ProgressKind, int position, int) override { lastPosition = position; }
    void progressFinished(ProgressKind kind) override { finished.append(kind); }
    bool cancelRequested() const override { return lastPosition >= cancelAt; }

    QList<ProgressKind> started, finished;
    int lastPosition = 0;
    int cancelAt = 1000;
};

TEST_F(SalesReportTest, progressIsReportedAndCancelStopsWithoutPages)
{
    CancellingListener listener;
    ASSERT_TRUE(report.prepare(&listener));
    EXPECT_EQ(listener.started, QList<ProgressKind>{ProgressKind::Preparing});
    EXPECT_EQ(listener.finished, QList<ProgressKind>{ProgressKind::Preparing});
    // The last position matches the two pages of the report, not its three rows.
    EXPECT_EQ(listener.lastPosition, 2);

    CancellingListener cancelling;
    // Cancels at the first reported step, when one of the two pages has been counted.
    cancelling.cancelAt = 1;
    EXPECT_FALSE(report.prepare(&cancelling));
    // The pages of the earlier successful run are gone too, so a cancelled run leaves nothing old
    // to show. The finish call still arrives, which lets a listener close its progress display.
    EXPECT_FALSE(report.hasPreparedPages());
    EXPECT_EQ(cancelling.finished, QList<ProgressKind>{ProgressKind::Preparing});
    EXPECT_TRUE(report.prepare()) << "a new run starts afresh after a cancel";
}

TEST(ReportEngineTest, aggregatesIgnoreNullsAndAnIntegerSumStaysExact)
{
    MemoryDataSet data;
    data.addField(QStringLiteral("N"), FieldKind::LargeInt);
    // This is 2^53 + 1, which a double cannot hold. Summed as doubles the two numbers would give
    // 9, while exact integers give 10.
    data.addRow({qlonglong(9007199254740993)});
    // The null row is left out of SUM, AVG, MIN and MAX, so the average is 10 / 2 = 5. COUNT
    // counts rows and still gives 3.
    data.addRow({QVariant()});
    data.addRow({qlonglong(-9007199254740983)});
    Report report;
    report.setDataSet(QStringLiteral("D"), &data);
    ReportPage* page = report.addPage();
    // The band gets no name here; the expressions below rely on the generated one, MasterData1.
    page->addBand(BandType::MasterData)->setDataSetName(QStringLiteral("D"));
    Band* summary = page->addBand(BandType::ReportSummary);
    summary->setTop(30);
    const char* texts[] = {"[SUM(<D.\"N\">, MasterData1)]", "[AVG(<D.\"N\">, MasterData1)]",
                           "[MIN(<D.\"N\">, MasterData1)]", "[MAX(<D.\"N\">, MasterData1)]",
                           "[COUNT(MasterData1)]"};
    // The number of objects already on the band makes the names unique, S0 to S4. The memos get no
    // positions, so the expected list follows the order in which they were added.
    for (const char* text : texts)
        summary->addObject<MemoView>(QStringLiteral("S%1").arg(summary->objects().size()))
            ->setText(QString::fromLatin1(text));
    ASSERT_TRUE(report.prepare());
    EXPECT_EQ(report.preparedReport()->pageTexts(0),
              (QStringList{QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("-9007199254740983"),
                           QStringLiteral("9007199254740993"), QStringLiteral("3")}));
}

TEST(ReportEngineTest, aStretchingMemoWithShortTextKeepsItsDesignHeight)
{
    MemoryDataSet data;
    data.addField(QStringLiteral("T"), FieldKind::String);
    data.addRow({QStringLiteral("kısa")});
    Report report;
    report.setDataSet(QStringLiteral("D"), &data);
    Band* band = report.addPage()->addBand(BandType::MasterData);
    band->setDataSetName(QStringLiteral("D"));
    band->setHeight(80);
    band->setStretch(true);
    auto* memo = band->addObject<MemoView>(QStringLiteral("Tall"));
    memo->setText(QStringLiteral("[D.\"T\"]"));
    // The memo is 60 high in a band of 80, and its text needs far less. Stretching may only add
    // height: the result must stay 60, neither shrunk to the text nor pulled out to the band.
    memo->setGeometry(QRectF(0, 0, 200, 60));
    memo->setWordWrap(true);
    memo->setStretch(true);
    ASSERT_TRUE(report.prepare());
    const PreparedPage& first = report.preparedReport()->pages().first();
    ASSERT_EQ(first.items.size(), 1u);
    EXPECT_DOUBLE_EQ(first.items.front().rect.height(), 60);
}

TEST(ReportEngineTest, masterWithDetailBand)
{
    MemoryDataSet master, detail;
    master.addField(QStringLiteral("ID"), FieldKind::Integer);
    master.addRow({1});
    master.addRow({2});
    // The detail set has no field that ties it to the master, so both of its rows print under each
    // master row.
    detail.addField(QStringLiteral("LINE"), FieldKind::String);
    detail.addRow({QStringLiteral("a")});
    detail.addRow({QStringLiteral("b")});
    Report report;
    report.setDataSet(QStringLiteral("M"), &master);
    report.setDataSet(QStringLiteral("D"), &detail);
    ReportPage* page = report.addPage();
    Band* m = page->addBand(BandType::MasterData);
    m->setDataSetName(QStringLiteral("M"));
    m->addObject<MemoView>(QStringLiteral("MasterMemo"))->setText(QStringLiteral("M[M.\"ID\"]"));
    Band* d = page->addBand(BandType::DetailData);
    d->setTop(30);
    d->setDataSetName(QStringLiteral("D"));
    // Mixes a field of the current master row, a field of the detail row and the line number,
    // which starts again at 1 under each master: 1a:1, 1b:2, then 2a:1, 2b:2.
    d->addObject<MemoView>(QStringLiteral("DetailMemo"))
        ->setText(QStringLiteral("[M.\"ID\"][D.\"LINE\"]:[<Line>]"));
    Band* footer = page->addBand(BandType::Footer);
    footer->setTop(60);
    // The footer closes the details of each master row, so the count is 2 both times and does not
    // run on to 4.
    footer->addObject<MemoView>(QStringLiteral("DetailCount"))
        ->setText(QStringLiteral("[COUNT(DetailData1)]"));
    ASSERT_TRUE(report.prepare());
    EXPECT_EQ(report.preparedReport()->pageTexts(0),
              (QStringList{QStringLiteral("M1"), QStringLiteral("1a:1"), QStringLiteral("1b:2"),
                           QStringLiteral("2"), QStringLiteral("M2"), QStringLiteral("2a:1"),
                           QStringLiteral("2b:2"), QStringLiteral("2")}));
}

} // namespace
