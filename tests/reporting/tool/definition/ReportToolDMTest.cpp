/*
 * Checks how a grid view is turned into a printable report layout. The fixture runs a query, binds
 * a grid view to it and hands that view to the data module. ACreateFRDesingExecute then builds
 * bands and memos in frx from the visible columns, groups, summaries and styles. The tests look at
 * those objects, at the bytes stored in the definition or at the text of an exported PDF.
 */
#include "reporting/ReportToolFixture.h"

#include "platform/grid/print/GridPrintLink.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/report/engine/PreparedReport.h"
#include "platform/report/model/MemoView.h"
#include "platform/report/model/Report.h"
#include "platform/report/render/PdfExporter.h"
#include "reporting/tool/definition/Report.Designer.h"
#include "reporting/tool/definition/ReportToolDM.h"
#include "reporting/tool/ui/ReportGridHelpers.h"

#include <QProcess>
#include <numeric>

namespace {

class ReportToolDMTest : public ReportToolFixture
{
protected:
    void SetUp() override
    {
        ReportToolFixture::SetUp();
        exec({"CREATE TABLE SATIS (GRUP NVARCHAR(5), ALT NVARCHAR(5), AD NVARCHAR(20), ADET INTEGER, TUTAR "
              "FLOAT)",
              "INSERT INTO SATIS VALUES ('A', 'x', 'Ali', 1, 1.5)",
              "INSERT INTO SATIS VALUES ('A', 'y', 'Veli', 2, 2.5)",
              "INSERT INTO SATIS VALUES ('B', 'x', 'Ayşe', 3, 3.5)"});
        // The query must be prepared before the view is created on it, and the columns are then
        // added from its fields. The sort order keeps equal groups together.
        report = definition();
        report->SetReportSql("SELECT GRUP, ALT, AD, ADET, TUTAR FROM SATIS ORDER BY GRUP, ALT");
        report->PrepareAdoQuery();
        view = CreateDBTableView(nullptr, report->AdoQuery());
        AddMissingGridColumns(view);
        dm = std::make_unique<TfReportToolDM>();
        dm->DBG = view;
        // Counting stands in for the real designer, so a test does not wait for a window.
        dm->OpenDesigner = [this](report::Report&) { ++designerOpened; };
    }
    void TearDown() override
    {
        // Released against the order of creation: the module points to the view, and the view was
        // created on the report's query.
        dm.reset();
        FreeGridView(view);
        report.reset();
        ReportToolFixture::TearDown();
    }
    void showOnly(const QStringList& Fields, const QList<int>& Widths)
    {
        // Widths runs parallel to Fields. Columns not listed are hidden, and the order stays that
        // of the view.
        for (grid::GridColumn* Column : view->columns().all()) {
            const qsizetype At = Fields.indexOf(Column->fieldName());
            Column->setVisible(At >= 0);
            if (At >= 0) Column->setWidth(Widths[At]);
        }
    }
    QList<report::MemoView*> memosOf(const QString& BandName)
    {
        // A missing band and a band without memos both give an empty list. Dot matrix memos are
        // included, as the tests below cast them further.
        auto* Band = dm->frx->findObject<report::Band>(BandName);
        QList<report::MemoView*> Memos;
        if (Band)
            for (report::ReportObject* Object : Band->objects())
                if (auto* Memo = qobject_cast<report::MemoView*>(Object)) Memos << Memo;
        return Memos;
    }

    std::unique_ptr<TKrvReportDesigner> report;
    grid::GridTableView* view = nullptr;
    std::unique_ptr<TfReportToolDM> dm;
    int designerOpened = 0;
};

TEST_F(ReportToolDMTest, ColumnsShareThePrintableWidthByTheirGridWidths)
{
    showOnly({"AD", "ADET", "TUTAR"}, {100, 100, 200});
    // With true as the last argument the designer is opened after the layout is built. With false
    // it is only built.
    dm->ACreateFRDesingExecute(report.get(), 0, true);
    EXPECT_EQ(designerOpened, 1);
    ASSERT_GT(report->FastReportDesign().size(), 10) << "the layout is the definition's design";
    EXPECT_TRUE(report->isDesigned());

    // The check runs on a report loaded from the stored bytes, so it covers saving as well as
    // building.
    report::Report Saved;
    Saved.loadFromBytes(report->FastReportDesign());
    auto* Data = Saved.findObject<report::Band>("MasterData1");
    ASSERT_TRUE(Data);
    QList<double> Widths;
    for (report::ReportObject* Object : Data->objects())
        Widths << Object->width();
    ASSERT_EQ(Widths.size(), 3);
    EXPECT_DOUBLE_EQ(Widths[1], Widths[0]);
    EXPECT_DOUBLE_EQ(Widths[2], 2 * Widths[0]);
    const double Total = std::accumulate(Widths.begin(), Widths.end(), 0.0);
    // The widths 100, 100 and 200 share the line as 1:1:2. The usable 281 mm are 28.1 / 2.54 * 96,
    // about 1062 pixels, so the columns get roughly 265.5, 265.5 and 531.
    EXPECT_EQ(int(Total), TfReportToolDM::CmToPixels(28.1)) << "A4 landscape 297 mm less two 8 mm margins";
    EXPECT_EQ(TfReportToolDM::CmToPixels(28.1), 1062);
    auto* Memo = qobject_cast<report::MemoView*>(Data->objects()[0]);
    EXPECT_EQ(Memo->text(), QStringLiteral("[MasterDataSet.\"AD\"]"));
    EXPECT_TRUE(Memo->highlights().isEmpty()) << "no even-row style set";
    report::ReportPage* Page = Saved.pages().value(0);
    ASSERT_TRUE(Page);
    EXPECT_EQ(Page->orientation(), report::Orientation::Landscape);
    EXPECT_EQ(Page->leftMargin(), 8);
}

TEST_F(ReportToolDMTest, GroupsTotalsShadingAndDotMatrix)
{
    showOnly({"AD", "ADET", "TUTAR"}, {100, 100, 200});
    // The grouping columns are hidden by showOnly and still produce group bands, numbered from 1
    // where the group index starts at 0.
    view->columns().byFieldName("GRUP")->setGroupIndex(0);
    view->columns().byFieldName("ALT")->setGroupIndex(1);
    view->columns().byFieldName("ADET")->setSummary(grid::SummaryPosition::Footer,
                                                    {grid::SummaryKind::Count, {}});
    view->columns().byFieldName("TUTAR")->setSummary(grid::SummaryPosition::Footer,
                                                     {grid::SummaryKind::Sum, {}});
    // TUTAR has a different summary in each position, so a mix-up of report footer and group
    // footer would be seen.
    view->columns().byFieldName("TUTAR")->setSummary(grid::SummaryPosition::GroupFooter,
                                                     {grid::SummaryKind::Max, {}});
    grid::GridViewStyles Styles;
    // An even-row background becomes a highlight with a condition on the line number, and without
    // such a style no highlight is made.
    Styles.even.background = Qt::lightGray;
    view->setStyles(Styles);
    dm->ACreateFRDesingExecute(report.get(), 0, false);
    EXPECT_EQ(designerOpened, 0);
    EXPECT_EQ(memosOf("GroupHeader1").value(0)->text(), QStringLiteral("GRUP : [MasterDataSet.\"GRUP\"]"));
    EXPECT_EQ(dm->frx->findObject<report::Band>("GroupHeader2")->condition(),
              QStringLiteral("MasterDataSet.\"ALT\""));
    EXPECT_TRUE(dm->frx->findObject<report::Band>("GroupFooter2"));
    QStringList Totals;
    for (report::MemoView* Memo : memosOf("Footer1"))
        Totals << Memo->text();
    // Only columns with a summary get a memo, so AD has none. The count refers to the band, the
    // sum to a field and the band.
    EXPECT_EQ(Totals, (QStringList{"[COUNT(MasterData1)]", "[SUM(<MasterDataSet.\"TUTAR\">,MasterData1)]"}));
    EXPECT_EQ(memosOf("GroupFooter1").value(0)->text(),
              QStringLiteral("[MAX(<MasterDataSet.\"TUTAR\">,MasterData1)]"));
    EXPECT_EQ(memosOf("MasterData1").value(0)->highlights().value(0)->condition(),
              QStringLiteral("<Line> mod 2 = 0"));
    ASSERT_TRUE(dm->frx->prepare());

    // The second run uses the same module and must replace the first layout, since the bands are
    // looked up by the same names. The argument 1 selects the dot matrix page.
    dm->ACreateFRDesingExecute(report.get(), 1, false);
    ASSERT_TRUE(dm->frx->pages().value(0)->isDotMatrix());
    EXPECT_EQ(dm->frx->findObject<report::Band>("GroupHeader1")->height(), 40);
    EXPECT_EQ(dm->frx->findObject<report::Band>("Footer1")->height(), 40);
    EXPECT_TRUE(qobject_cast<report::DotMatrixMemoView*>(memosOf("MasterData1").value(0)));
    // The footer is 40 high, so a top of 20 puts the totals into its lower half.
    EXPECT_EQ(memosOf("Footer1").value(0)->top(), 20) << "totals at the footer's bottom";
}

TEST_F(ReportToolDMTest, WithoutVisibleWidthThereAreNoColumnMemos)
{
    // The only visible column has width 0, so there is no total width to share out. The layout
    // then has no column memos but can still be prepared.
    showOnly({"AD"}, {0});
    dm->ACreateFRDesingExecute(report.get(), 0, false);
    EXPECT_TRUE(memosOf("MasterData1").isEmpty());
    EXPECT_TRUE(dm->frx->prepare());
}

TEST_F(ReportToolDMTest, APdfOfTheLayoutCountsTheRowsAndNumbersThePages)
{
    showOnly({"AD", "TUTAR"}, {100, 100});
    dm->ACreateFRDesingExecute(report.get(), 0, false);
    ASSERT_TRUE(dm->frx->prepare());
    const QString Path = folder.filePath("layout.pdf");
    ASSERT_TRUE(report::exportToPdf(*dm->frx->preparedReport(), Path));
    QProcess Process;
    // pdftotext must be installed where the tests run. The dash as output name sends the text to
    // standard output, and a program that cannot start fails the wait below.
    Process.start("pdftotext", {"-layout", Path, "-"});
    ASSERT_TRUE(Process.waitForFinished(30000));
    const QString Text = QString::fromUtf8(Process.readAllStandardOutput());
    EXPECT_TRUE(Text.contains("Listelenen 3")) << Text.toStdString();
    EXPECT_TRUE(Text.contains("Sayfa : 1/1")) << Text.toStdString();
    EXPECT_TRUE(Text.contains("Ayşe")) << Text.toStdString();
    EXPECT_EQ(dm->CompPrinterLink1->pageSettings().footerTexts[2],
              QStringLiteral("Sayfa : [Page#]/[TotalPages#]"));
}

TEST(ReportToolDMValues, CompanyAndFilterTextPrintEmpty)
{
    EXPECT_EQ(TfReportToolDM::frxGetValue("firmaunvanı"), QVariant(QString()));
    EXPECT_EQ(TfReportToolDM::frxGetValue("REPORTFILTERTEXT"), QVariant(QString()));
    // An unknown name gives a result that tests as false, which keeps it apart from a known name
    // whose value is empty.
    EXPECT_FALSE(TfReportToolDM::frxGetValue("Other"));
}

TEST_F(ReportToolDMTest, TheDesignerSavesIntoTheDefinition)
{
    // Names the definition that receives the design, so it must come before the save.
    dm->SetReportDesign(report.get());
    // Cleared so that the flag checked below can only come from the designer's save.
    report->SetDesigned(false);
    report::Report Design;
    Design.addPage("P");
    EXPECT_TRUE(dm->frxDesigner1SaveReport(Design, false));
    EXPECT_TRUE(report->isDesigned());
    EXPECT_EQ(report->FastReportDesign(), Design.saveToBytes());
}

} // namespace
