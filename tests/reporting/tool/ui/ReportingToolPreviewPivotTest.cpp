/*
 * Stores reports over a four-row table, runs them and checks the pivot page of the preview window
 * against the layout kept in the definition's PivotDesign. Each test goes through store(), which
 * saves a definition and loads it back, so the design under test has passed through the database;
 * most then open the window on its pivot page with runOnPivot(). The tests follow the design both
 * ways: from its text into the pivot's model, and from a changed pivot back into the definition.
 * The fixture owns the definition and its filter frame, so TearDown closes the windows before it
 * releases either.
 */
#include "reporting/RecordedDocumentOpener.h"
#include "reporting/ReportToolFixture.h"

#include "platform/db/GuidText.h"
#include "platform/grid/pivot/PivotModel.h"
#include "platform/grid/pivot/PivotView.h"
#include "platform/report/preview/PreviewWidget.h"
#include "platform/ui/RibbonBar.h"
#include "platform/xlsx/XlsxReader.h"
#include "reporting/tool/definition/Report.Designer.h"
#include "reporting/tool/ui/FrameDesign.h"
#include "reporting/tool/ui/FrameFilter.h"
#include "reporting/tool/ui/ReportGridHelpers.h"
#include "reporting/tool/ui/ReportingToolPreview.h"
#include "support/ModalDriver.h"

#include <QApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

namespace {

using grid::PivotDataField;
using grid::PivotLayout;
using grid::PivotSummary;

// The layout that the tests store or expect. The order of the data fields matters: the sum of
// TUTAR becomes value column 1 and the count of ID value column 2.
PivotLayout namesByKind()
{
    PivotLayout Layout;
    Layout.rowFields = QStringList{"TUR"};
    Layout.dataFields = {PivotDataField{"TUTAR", PivotSummary::Sum},
                         PivotDataField{"ID", PivotSummary::Count}};
    return Layout;
}

// Rows of the pivot as "label: v1 v2", empty cells as "-".
QStringList cells(const grid::PivotModel& Model)
{
    QStringList Rows;
    for (int Row = 0; Row < Model.rowCount(); ++Row) {
        QStringList Values{Model.rowLabel(Row).trimmed() + ":"};
        // Starts at 1 because column 0 holds the row label, which is read separately above.
        for (int Column = 1; Column < Model.columnCount(); ++Column) {
            const QVariant Value = Model.cellValue(Row, Column);
            Values << (Value.isNull() ? QStringLiteral("-") : QString::number(Value.toDouble()));
        }
        Rows << Values.join(' ');
    }
    return Rows;
}

class ReportingToolPreviewPivotTest : public ReportToolFixture
{
protected:
    void SetUp() override
    {
        ReportToolFixture::SetUp();
        // Each TUR has two rows, and one Bar amount is NULL. That row tells the two summaries
        // apart: it counts for ID but adds nothing to TUTAR.
        exec(
            {"CREATE TABLE SATIS (ID INTEGER, TUR NVARCHAR(10), TUTAR FLOAT)",
             "INSERT INTO SATIS VALUES (1, 'Oda', 100), (2, 'Bar', 12.5), (3, 'Oda', 50), (4, 'Bar', NULL)"});
    }
    void TearDown() override
    {
        // The previews run on raw pointers to report and filter, so they must be closed, and their
        // deferred deletes carried out, before those two are reset.
        for (QWidget* Widget : QApplication::topLevelWidgets())
            if (auto* Preview = qobject_cast<TFReportingToolPreview*>(Widget)) Preview->close();
        // These timers are children of the application and outlive the window that started them.
        // One left pending could fire during a later test.
        qDeleteAll(
            qApp->findChildren<QTimer*>(TFReportingToolPreview::OpenTimerName, Qt::FindDirectChildrenOnly));
        testsupport::flushDeferredDeletes();
        // The filter goes first, since it was prepared with a pointer to the report.
        filter.reset();
        report.reset();
        ReportToolFixture::TearDown();
    }

    // A report over SATIS saved with the pivot design and loaded for a run.
    void store(const QByteArray& PivotDesign)
    {
        auto New = definition();
        New->SetReportSql(QStringLiteral("SELECT ID, TUR, TUTAR FROM SATIS"));
        New->SetReportCaption(QStringLiteral("Satışlar"));
        QUuid Id;
        NewGuid(Id);
        // A fresh id for each stored report, which reload() later uses to find it again.
        New->SetReportId(Id);
        New->SetNew(true);
        New->PivotDesign() = PivotDesign;
        New->SaveReport();
        report = reload(Id);
        filter = std::make_unique<TfrmFilter>();
        filter->PrepareFilter(report.get());
    }
    std::unique_ptr<TKrvReportDesigner> reload(const QUuid& Id)
    {
        auto Loaded = definition();
        Loaded->LoadReport(db::guidText(Id), true);
        return Loaded;
    }
    TFReportingToolPreview* runOnPivot()
    {
        TFReportingToolPreview* Preview =
            TFReportingToolPreview::ShowReport(report.get(), filter.get(), TKrvReportTypes::tkrvRTGrid, true);
        // ShowReport can return null, so the page is switched only when there is a window. The
        // tests assert on the returned pointer.
        if (Preview) Preview->Ribbon->setCurrentIndex(TFReportingToolPreview::pgPivot);
        return Preview;
    }

    // Declared before filter, so that without TearDown too the filter would be destroyed first.
    std::unique_ptr<TKrvReportDesigner> report;
    std::unique_ptr<TfrmFilter> filter;
};

TEST_F(ReportingToolPreviewPivotTest, ThePivotPageShowsTheResultAsTheDefinitionLaysItOut)
{
    store(namesByKind().toText());
    TFReportingToolPreview* Preview = runOnPivot();
    ASSERT_TRUE(Preview);
    EXPECT_EQ(Preview->PC->currentIndex(), TFReportingToolPreview::pgPivot);
    EXPECT_FALSE(Preview->frxPreview1->hasPages()) << "the engine's layout waits for its own page";
    const grid::PivotModel& Model = Preview->cxDBPivotGrid1->model();
    EXPECT_EQ(Model.layout(), namesByKind());
    // Oda is 100 + 50 = 150 over two rows, Bar is 12.5 plus a NULL over two rows, and the total is
    // 162.5 over four. Bar comes first although Oda was inserted first.
    EXPECT_EQ(cells(Model), (QStringList{"Bar: 12.5 2", "Oda: 150 2", "Grand Total: 162.5 4"}));
}

TEST_F(ReportingToolPreviewPivotTest, AChangedLayoutTravelsInPivotDesignThroughSaveAndLoad)
{
    store({});
    TFReportingToolPreview* Preview = runOnPivot();
    ASSERT_TRUE(Preview);
    grid::PivotView& View = *Preview->cxDBPivotGrid1;
    EXPECT_TRUE(View.model().layout().isEmpty());
    // Rebuilds namesByKind() by hand. TUTAR is placed before ID to get the same order of data
    // fields, and only ID needs its summary set: TUTAR has to come out as a sum without it.
    View.placeField("TUR", grid::PivotView::Area::Rows);
    View.placeField("TUTAR", grid::PivotView::Area::Data);
    View.placeField("ID", grid::PivotView::Area::Data);
    View.setSummary("ID", PivotSummary::Count);
    const QByteArray Design = View.saveDesign();
    EXPECT_EQ(Preview->Designer()->PivotDesign(), Design);
    EXPECT_EQ(report->PivotDesign(), Design) << "the definition the run started from too";

    report->SaveReport();
    auto Loaded = reload(report->ReportId());
    EXPECT_EQ(Loaded->PivotDesign(), Design);
    // From here on the run starts from the definition read back from the database, so the layout
    // can only come from the stored text.
    report = std::move(Loaded);
    TFReportingToolPreview* Again = runOnPivot();
    ASSERT_TRUE(Again);
    EXPECT_EQ(Again->cxDBPivotGrid1->model().layout(), namesByKind());
    EXPECT_EQ(Again->cxDBPivotGrid1->saveDesign(), Design) << "save, load, save: the same text";
}

TEST_F(ReportingToolPreviewPivotTest, AForeignDesignIsKeptByteForByte)
{
    // The byte order mark, the CRLF line ends and the unknown markup would all be lost if the
    // design were parsed and written anew. The pivot shows no layout for it, yet the definition
    // must keep the text.
    const QByteArray Foreign(
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<PivotGrid Version=\"3\"><Fields/></PivotGrid>\r\n");
    store(Foreign);
    TFReportingToolPreview* Preview = runOnPivot();
    ASSERT_TRUE(Preview);
    EXPECT_TRUE(Preview->cxDBPivotGrid1->model().layout().isEmpty());
    EXPECT_EQ(Preview->Designer()->PivotDesign(), Foreign);
    // Saving from the window's own definition, after the pivot page was shown, must write the
    // untouched text back.
    Preview->Designer()->SaveReport();
    EXPECT_EQ(reload(report->ReportId())->PivotDesign(), Foreign);
}

TEST_F(ReportingToolPreviewPivotTest, ThePivotExportsToTheWorkbookTheUserNames)
{
    store(namesByKind().toText());
    TFReportingToolPreview* Preview = runOnPivot();
    ASSERT_TRUE(Preview);
    RecordedDocumentOpener Recorder;
    // The answer ends in .xls while the file checked below ends in .xlsx: the export settles the
    // extension.
    ui.answerFile(folder.filePath("Capraz.xls"));
    auto* Export = Preview->cxDBPivotGrid1->findChild<QPushButton*>("btnPivotExport");
    ASSERT_TRUE(Export->isVisible());
    Export->click();
    const QString Written = folder.filePath("Capraz.xlsx");
    ASSERT_TRUE(QFileInfo::exists(Written));
    const xlsx::SheetCells Sheet = xlsx::readFirstSheet(Written);
    // A header row, Bar, Oda and the grand total. Row 2 is therefore Oda, and row 3 column 2 is
    // the count over all four records.
    ASSERT_EQ(Sheet.rowCount(), 4);
    EXPECT_EQ(Sheet.text(0, 1), "Sum TUTAR");
    EXPECT_EQ(Sheet.text(2, 0), "Oda");
    EXPECT_EQ(Sheet.text(2, 1), "150");
    EXPECT_EQ(Sheet.text(3, 2), "4");
}

TEST_F(ReportingToolPreviewPivotTest, TheDesignFrameLaysThePivotOutOverTheResultsFields)
{
    store(namesByKind().toText());
    TfrmDesign Frame;
    Frame.resize(900, 600);
    Frame.show();
    Frame.Load(report.get());
    EXPECT_EQ(Frame.Pivot->model().layout(), namesByKind());
    // Loading fills the pivot from the design, and that must not count as a change by the user.
    EXPECT_FALSE(report->isDesigned());
    // isHidden() tells that the button itself was hidden. A false isVisible() would also come from
    // a parent that is not shown.
    EXPECT_TRUE(Frame.Pivot->findChild<QPushButton*>("btnPivotExport")->isHidden())
        << "no data to export here";
    Frame.Pivot->removeField("ID");
    PivotLayout Expected = namesByKind();
    // ID is the last data field of namesByKind(), so this leaves the sum of TUTAR alone.
    Expected.dataFields.removeLast();
    EXPECT_EQ(PivotLayout::fromText(report->PivotDesign()), Expected);
    EXPECT_TRUE(report->isDesigned()) << "the frame's save is enabled";
    // The query gives three fields. TUR and TUTAR are still placed, which leaves one in the list.
    EXPECT_EQ(Frame.Pivot->findChild<QListWidget*>("lstPivotFields")->count(), 1) << "ID is free again";
    Frame.FreeAll();
    EXPECT_TRUE(Frame.Pivot->model().layout().isEmpty());
}

} // namespace
