/*
 * Drives the report preview window from end to end: opening a report in server or grid mode,
 * fetching in chunks, exporting, mailing, saved views, zoom and the filter window in front of it.
 * The usual path is stored(), which saves a definition, loads it back and prepares a filter frame,
 * then run(), which opens the window on both. Modal windows block the call that opens them, so
 * their handlers and file answers are set up before the triggering call. The previews hold on to
 * the fixture's definition, so they are closed before stored() replaces it or TearDown releases
 * it. Exported files open later through timers owned by the application, which the export tests
 * fire by hand.
 */
#include "reporting/LocalMailAccount.h"
#include "reporting/RecordedDocumentOpener.h"
#include "reporting/ReportToolFixture.h"

#include "core/data/SDM.h"
#include "core/state/ProgramGlobals.h"
#include "platform/db/GuidText.h"
#include "platform/grid/filter/FilterCriteria.h"
#include "platform/grid/model/ServerModeModel.h"
#include "platform/grid/print/GridPrintLink.h"
#include "platform/grid/view/ColumnCustomizationPopup.h"
#include "platform/grid/view/GridNavigator.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/report/engine/PreparedReport.h"
#include "platform/report/model/Report.h"
#include "platform/report/preview/PreviewWidget.h"
#include "platform/stop/SilentAbort.h"
#include "platform/ui/RibbonBar.h"
#include "platform/xlsx/XlsxReader.h"
#include "reporting/export/MailForm.h"
#include "reporting/tool/definition/Report.Designer.h"
#include "reporting/tool/definition/ReportToolDM.h"
#include "reporting/tool/ui/FrameFilter.h"
#include "reporting/tool/ui/ReportGridHelpers.h"
#include "reporting/tool/ui/ReportingToolFilter.h"
#include "reporting/tool/ui/ReportingToolMain.h"
#include "reporting/tool/ui/ReportingToolPreview.h"
#include "reporting/tool/ui/ReportingViews.h"
#include "support/ModalDriver.h"
#include "support/ZipParts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

using grid::FilterOperator;

// Base of the export and mail fixtures too. It owns the one definition and filter frame that a run
// starts from, and offers helpers to find and close the windows.
class ReportingToolPreviewTest : public ReportToolFixture
{
protected:
    void SetUp() override
    {
        ReportToolFixture::SetUp();
        // The rows are chosen for the tests below: two names start with "ab" for the Like filter,
        // one amount is NULL, and the single PTARIH day lies between the dates, with rows 1 and 2
        // on or before it.
        exec({"CREATE TABLE SATIS (ID INTEGER, AD NVARCHAR(30), TUTAR FLOAT, AKTIF BOOLEAN, D DATE)",
              "INSERT INTO SATIS VALUES (1, 'abc', 12.5, 1, '2024-03-01')",
              "INSERT INTO SATIS VALUES (2, 'abd', 3.25, 0, '2024-03-02')",
              "INSERT INTO SATIS VALUES (3, 'Falsetto', 12.5, 1, '2024-03-05')",
              "INSERT INTO SATIS VALUES (4, 'xyz', NULL, 0, '2024-04-01')",
              "CREATE TABLE PTARIH (TARIH DATE)", "INSERT INTO PTARIH VALUES ('2024-03-02')"});
        // A global that decides whether reports may be designed: 5 shows the design button and 4
        // hides it. It is set here anew because some tests lower it.
        UserLevel = 5;
    }
    void TearDown() override
    {
        // Windows first, then the filter frame prepared with the report, then the report itself.
        closePreviews();
        frame.reset();
        report.reset();
        ReportToolFixture::TearDown();
    }

    // A stored report over SATIS loaded for a run, with its filter frame.
    TKrvReportDesigner& stored(const QString& Sql, const QString& KeyFields = {})
    {
        // Can be called several times in a test. Each call stores a new report under its own id
        // and replaces report and frame, so previews over the old ones are closed beforehand.
        auto New = definition();
        New->SetReportSql(Sql);
        New->SetReportCaption(QStringLiteral("Satışlar"));
        New->SetKeyFields(KeyFields);
        QUuid Id;
        NewGuid(Id);
        New->SetReportId(Id);
        New->SetNew(true);
        New->SaveReport();
        // The report is read back into a second definition, so the run sees what the database
        // holds and not what was set above.
        report = definition();
        report->LoadReport(db::guidText(Id), true);
        frame = std::make_unique<TfrmFilter>();
        frame->PrepareFilter(report.get());
        return *report;
    }
    // A stored report over a table BUYUK of Rows rows, enough for several chunks.
    void storedOverManyRows(int Rows)
    {
        // The recursive query numbers the rows from 1 to Rows without gaps, so a row's ID also
        // tells its place. The table is created here, so a test calls this once and then uses
        // stored() for further reports over BUYUK.
        exec({"CREATE TABLE BUYUK (ID INTEGER, AD NVARCHAR(30))",
              QStringLiteral(
                  "INSERT INTO BUYUK WITH RECURSIVE C(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM C "
                  "WHERE I < %1) SELECT I, 'Misafir' FROM C")
                  .arg(Rows)});
        stored("SELECT ID, AD FROM BUYUK ORDER BY ID");
    }
    // Returns null for the outputs that leave no window behind, such as the print preview and the
    // Excel file.
    TFReportingToolPreview* run(TKrvReportTypes Type = TKrvReportTypes::tkrvRTGrid)
    {
        return TFReportingToolPreview::ShowReport(report.get(), frame.get(), Type, true);
    }
    // Only windows on screen are listed. A hidden preview would be missed here, which is why the
    // export fixture has its own count.
    static QList<TFReportingToolPreview*> previews()
    {
        QList<TFReportingToolPreview*> Found;
        for (QWidget* Widget : QApplication::topLevelWidgets())
            if (auto* Preview = qobject_cast<TFReportingToolPreview*>(Widget);
                Preview && Preview->isVisible())
                Found << Preview;
        return Found;
    }
    static void closePreviews()
    {
        // previews() returns its own list, so closing windows does not disturb the loop. The flush
        // afterwards makes sure the closed windows are really gone when this returns.
        for (TFReportingToolPreview* Preview : previews())
            Preview->close();
        testsupport::flushDeferredDeletes();
    }
    static QStringList column(db::Dataset& Data, const QString& Field)
    {
        QStringList Values;
        // Walks the data set from the first record and leaves it at the end.
        for (Data.first(); !Data.eof(); Data.next())
            Values << Data.fieldByName(Field).asString();
        return Values;
    }

    // Declared before frame, so that it is destroyed after it.
    std::unique_ptr<TKrvReportDesigner> report;
    std::unique_ptr<TfrmFilter> frame;
};

// A key field selects server mode. Without one the query is read through QAdo, in grid mode unless
// a footer summary is asked for, because a sum needs all rows in the grid.
TEST_F(ReportingToolPreviewTest, KeyFieldsChooseServerModeElseTheQueryInGridModeUnlessSummed)
{
    struct Case
    {
        const char* name;
        const char* keyFields;
        bool summed;
        bool serverMode;
        bool gridMode;
    };
    // The columns are the trace name, the key fields, whether a footer is added, and the expected
    // server and grid modes.
    const Case Cases[] = {
        {"key field", "ID", false, true, true},
        {"no key", "", false, false, true},
        {"no key, summaries", "", true, false, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.name);
        stored("SELECT ID, AD, TUTAR FROM SATIS", QString::fromLatin1(C.keyFields));
        // Set on the loaded definition only and not saved. The run copies the definition from
        // memory, so the footer still takes effect.
        if (C.summed)
            report->GridDesign() = "[TUTAR]\r\nSummary.FooterKind=1\r\nSummary.FooterFormat=0.00\r\n";
        TFReportingToolPreview* Preview = run();
        ASSERT_TRUE(Preview);
        EXPECT_TRUE(Preview->isVisible());
        EXPECT_EQ(Preview->ServerMode(), C.serverMode);
        EXPECT_EQ(Preview->FGridView->gridMode(), C.gridMode);
        EXPECT_EQ(Preview->FGridView->visibleRowCount(), 4);
        EXPECT_EQ(Preview->windowTitle(), QStringLiteral("Satışlar"));
        EXPECT_NE(Preview->Designer(), report.get()) << "a reload runs on a copy";
        EXPECT_EQ(Preview->OrgDesigner(), report.get());
        // The grid mode switch is offered only where there is a choice, which is outside server
        // mode.
        EXPECT_EQ(Preview->actGridMod->isVisible(), !C.serverMode);
        closePreviews();
    }
}

// The query's rows come a chunk at a time while the window stays live: panel 1
// shows the fetch with "Durdur", which ends it and keeps the rows that came.
TEST_F(ReportingToolPreviewTest, TheQueryFetchesInChunksAndDurdurKeepsTheRowsThatCame)
{
    // Large enough that the fetch is still under way when the window is returned.
    constexpr int Rows = 30000;
    storedOverManyRows(Rows);
    TFReportingToolPreview* Preview = run();
    ASSERT_TRUE(Preview);
    db::Dataset& Data = *Preview->QAdo;
    EXPECT_TRUE(Data.isFetching());
    EXPECT_TRUE(Preview->SBarProgress->isVisible());
    EXPECT_TRUE(Preview->actDurdur->isEnabled());
    // The first chunk is there as soon as the window opens, so the grid is not empty while the
    // rest arrives.
    const int First = Data.recordCount();
    EXPECT_GT(First, 0);
    // Until the next chunk has come.
    for (int i = 0; i < 100 && Data.recordCount() == First; ++i)
        QCoreApplication::processEvents();
    EXPECT_GT(Data.recordCount(), First);
    Preview->actDurdur->trigger();
    EXPECT_FALSE(Data.isFetching());
    EXPECT_FALSE(Preview->SBarProgress->isVisible());
    EXPECT_FALSE(Preview->actDurdur->isEnabled());
    // How many rows came depends on the chunk size, so the test only asks for fewer than all of
    // them.
    const int Kept = Data.recordCount();
    EXPECT_LT(Kept, Rows);
    // Another turn of the event loop, in which a chunk still queued after the stop would show up
    // as a changed count.
    QCoreApplication::processEvents();
    EXPECT_EQ(Data.recordCount(), Kept);
    // The IDs run from 1 in order, so with 2000 rows kept the record at index 1999 has ID 2000.
    // This shows that the kept rows are the first ones, without a gap.
    EXPECT_EQ(Data.value(Kept - 1, 0).toInt(), Kept);
    closePreviews();

    // All rows in the grid: they show as they come, the footer sums every one.
    stored("SELECT ID, AD FROM BUYUK ORDER BY ID");
    // Summing ID switches grid mode off. The sum of 1 to 30000 is 30000 * 30001 / 2 = 450015000,
    // which is right only if no chunk is missed or added twice.
    report->GridDesign() = "[ID]\r\nSummary.FooterKind=1\r\nSummary.FooterFormat=0\r\n";
    Preview = run();
    ASSERT_TRUE(Preview);
    EXPECT_FALSE(Preview->FGridView->gridMode());
    EXPECT_TRUE(Preview->QAdo->isFetching());
    // The limit on the turns makes a fetch that never ends fail the test instead of hanging it.
    for (int i = 0; i < 1000 && Preview->QAdo->isFetching(); ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(Preview->QAdo->isFetching());
    EXPECT_FALSE(Preview->SBarProgress->isVisible());
    EXPECT_EQ(Preview->FGridView->visibleRowCount(), Rows);
    EXPECT_EQ(Preview->FGridView->footerText(Preview->FGridView->columns().byFieldName("ID")), "450015000");
    closePreviews();

    // An output that needs every row waits for the rest of the fetch.
    stored("SELECT ID, AD FROM BUYUK ORDER BY ID");
    Preview = run();
    ASSERT_TRUE(Preview);
    ASSERT_TRUE(Preview->QAdo->isFetching());
    // The spreadsheet page reuses a work file that it finds. Without this a file left from an
    // earlier run could be loaded, and nothing would wait for the fetch.
    QFile::remove(Preview->SpreadsheetFileName());
    Preview->Ribbon->setCurrentIndex(TFReportingToolPreview::pgExcel);
    EXPECT_FALSE(Preview->QAdo->isFetching());
    EXPECT_FALSE(Preview->SBarProgress->isVisible());
    // One row more than the data, for the header.
    EXPECT_EQ(Preview->dxSpreadSheet1->rowCount(), Rows + 1);
    QFile::remove(Preview->SpreadsheetFileName());
}

// A long fetch in grid mode, where the grid loads its rows as they come into
// view: the navigator counts the data set's records as they come and places
// the current one among them; panel 1 shows the fetch and its stop button
// until the last row came.
TEST_F(ReportingToolPreviewTest, TheNavigatorCountsTheRecordsThatCameWhileTheFetchShows)
{
    constexpr int Rows = 20000;
    storedOverManyRows(Rows);
    TFReportingToolPreview* Preview = run();
    ASSERT_TRUE(Preview);
    ASSERT_TRUE(Preview->FGridView->gridMode());
    db::Dataset& Data = *Preview->QAdo;
    grid::GridNavigator* Navigator = Preview->FGridView->navigator();
    // Looked up by type, since the stop button is a child of the progress panel.
    auto* Stop = Preview->SBarProgress->findChild<QToolButton*>();
    ASSERT_TRUE(Stop);
    int Chunks = 0;
    // Each pass checks the window at one record count and then turns the event loop until the
    // count changes or the fetch ends. The bound on the passes limits the number of chunks looked
    // at.
    for (; Data.isFetching() && Chunks < 1000; ++Chunks) {
        SCOPED_TRACE(Data.recordCount());
        ASSERT_TRUE(Preview->SBarProgress->isVisible());
        EXPECT_TRUE(Stop->isVisible() && Stop->isEnabled());
        EXPECT_EQ(Preview->pbReport->value(), Data.recordCount());
        // The current record stays the first while the total grows: with 5000 records in, the text
        // is "1 / 5000".
        EXPECT_EQ(Navigator->infoText(), QStringLiteral("1 / %1").arg(Data.recordCount()));
        const int Before = Data.recordCount();
        while (Data.isFetching() && Data.recordCount() == Before)
            QCoreApplication::processEvents();
    }
    // Proves that the checks in the loop ran at several counts. A fetch that was done at once
    // would skip them all.
    EXPECT_GT(Chunks, 2);
    EXPECT_FALSE(Preview->SBarProgress->isVisible());
    EXPECT_EQ(Navigator->infoText(), QStringLiteral("1 / %1").arg(Rows));
    Navigator->button(int(grid::NavigatorButton::Last))->click();
    // recNo() counts from 1, so the last record's number equals the number of rows.
    EXPECT_EQ(Data.recNo(), Rows);
    // One argument fills both places and gives "20000 / 20000". The step back below gives "19999 /
    // 20000".
    EXPECT_EQ(Navigator->infoText(), QStringLiteral("%1 / %1").arg(Rows));
    Navigator->button(int(grid::NavigatorButton::Prior))->click();
    EXPECT_EQ(Navigator->infoText(), QStringLiteral("%1 / %2").arg(Rows - 1).arg(Rows));
}

TEST_F(ReportingToolPreviewTest, TheColumnChooserListsTheCaptionsAndTheToolsActOnEveryColumn)
{
    // Once with a key field and once without, as server mode and the plain query fill the grid in
    // different ways.
    for (const char* KeyFields : {"ID", ""}) {
        SCOPED_TRACE(KeyFields);
        stored("SELECT ID, AD, TUTAR FROM SATIS", QString::fromLatin1(KeyFields));
        // Only AD gets a caption of its own, so the popup has to mix a designed caption with those
        // of the other two columns.
        report->GridDesign() = "[AD]\r\nCaption=Müşteri\r\n";
        TFReportingToolPreview* Preview = run();
        ASSERT_TRUE(Preview);
        grid::GridTableView* View = Preview->FGridView;
        ASSERT_EQ(View->columnCustomization(), grid::ColumnCustomization::WithReordering);
        ASSERT_NE(View->customizationButton(), nullptr);
        // The popup is found among the view's children only after this click has opened it.
        View->customizationButton()->click();
        auto* Popup = View->findChild<grid::ColumnCustomizationPopup*>();
        ASSERT_NE(Popup, nullptr);
        ASSERT_EQ(Popup->entryCount(), 3);
        QStringList Captions;
        for (int I = 0; I < Popup->entryCount(); ++I) {
            EXPECT_EQ(Popup->entryCaption(I), ShownColumnCaption(View, Popup->entryColumn(I))) << I;
            // Field and caption are kept together, so the check for AD does not depend on the
            // order of the entries.
            Captions << Popup->entryColumn(I)->fieldName() + "=" + Popup->entryCaption(I);
        }
        EXPECT_TRUE(Captions.contains(QStringLiteral("AD=Müşteri"))) << Captions.join(", ").toStdString();
        // Spoils the captions, so that only the handler of the signal sent next can put the right
        // ones back.
        for (int I = 0; I < Popup->entryCount(); ++I)
            Popup->setEntryCaption(I, QStringLiteral("?"));
        emit View->customizationPopupShowing(Popup);
        for (int I = 0; I < Popup->entryCount(); ++I)
            EXPECT_EQ(Popup->entryCaption(I), ShownColumnCaption(View, Popup->entryColumn(I)))
                << "the hook, " << I;
        // One column is hidden by hand first. Hiding all must cope with a column already hidden,
        // and showing all must bring it back too.
        Popup->setEntryChecked(0, false);
        EXPECT_FALSE(Popup->entryColumn(0)->isVisible());
        Popup->close();

        Preview->actTumSutunlariGizle->trigger();
        for (const grid::GridColumn* Column : View->columns().all())
            EXPECT_FALSE(Column->isVisible()) << Column->fieldName().toStdString();
        Preview->actTumSutunlariGoster->trigger();
        for (const grid::GridColumn* Column : View->columns().all())
            EXPECT_TRUE(Column->isVisible()) << Column->fieldName().toStdString();
        closePreviews();
    }
}

TEST_F(ReportingToolPreviewTest, BusinessDateMacroRunsAgainstTheLatestPtarihDay)
{
    // BUGUN is replaced by a subquery for the latest PTARIH day, here 2024-03-02. Rows 1 and 2 are
    // dated on or before it, rows 3 and 4 after it.
    stored("SELECT ID FROM SATIS WHERE D<=BUGUN");
    TFReportingToolPreview* Preview = run();
    ASSERT_TRUE(Preview);
    EXPECT_EQ(Preview->FinalSql(), "SELECT ID FROM SATIS WHERE D<=(SELECT MAX(P.TARIH) FROM PTARIH AS P)");
    EXPECT_EQ(column(*Preview->QAdo, "ID"), (QStringList{"1", "2"}));
}

TEST_F(ReportingToolPreviewTest, AKeyFieldTheResultLacksFallsBackToTheFirstField)
{
    // Asks for the key ID, which the query does not select. The window still runs in server mode,
    // now keyed on AD, whose four values differ, so all four rows show.
    stored("SELECT AD, TUTAR FROM SATIS", "ID");
    TFReportingToolPreview* Preview = run();
    ASSERT_TRUE(Preview && Preview->Q);
    EXPECT_EQ(Preview->Q->keyFieldNames(), QStringList{"AD"});
    EXPECT_EQ(Preview->FGridView->visibleRowCount(), 4);
}

TEST_F(ReportingToolPreviewTest, AFailedPageFetchShowsItsErrorOnce)
{
    stored("SELECT ID, AD FROM SATIS", "ID");
    TFReportingToolPreview* Preview = run();
    ASSERT_TRUE(Preview && Preview->Q);
    // Rows 2 and 3 then lie on different pages, so the two reads below are two separate fetches.
    Preview->Q->setPageSize(1); // no page kept
    // The rows are read on demand, so with the table gone each later page fetch fails while the
    // window stays open.
    exec({"DROP TABLE SATIS"});
    // A failed fetch gives a null value and does not throw into the caller.
    EXPECT_TRUE(Preview->Q->value(2, "AD").isNull());
    EXPECT_TRUE(Preview->Q->value(3, "AD").isNull());
    // Lets a message that was posted for later appear before the messages are counted. Two fetches
    // failed, but only one message may be shown.
    QCoreApplication::processEvents();
    ASSERT_EQ(ui.messageTexts().size(), 1);
    EXPECT_TRUE(ui.messageTexts().first().contains("SATIS")) << ui.messageTexts().first().toStdString();
}

TEST_F(ReportingToolPreviewTest, GridPreviewOutputShowsOnlyThePrintPreview)
{
    stored("SELECT ID, AD FROM SATIS");
    bool PreviewShown = false;
    // Has to be registered before run(), which does not return until the print preview is closed.
    testsupport::onNextModal([&](QWidget* Modal) {
        PreviewShown = true;
        Modal->close();
    });
    // The preview window is only the means to print here, so none is handed to the caller.
    EXPECT_EQ(run(TKrvReportTypes::tkrvRTGridPre), nullptr);
    EXPECT_TRUE(PreviewShown);
    testsupport::flushDeferredDeletes();
    EXPECT_TRUE(previews().isEmpty());
}

TEST_F(ReportingToolPreviewTest, ItsMinimumSizeFitsTheScreenWithEveryRibbonTab)
{
    stored("SELECT ID, AD FROM SATIS");
    TFReportingToolPreview* Preview = run();
    ASSERT_NE(Preview, nullptr);
    // A hidden tab takes no room. All are shown so that the widest ribbon is measured.
    for (int Tab = 0; Tab < Preview->Ribbon->count(); ++Tab)
        Preview->Ribbon->setTabVisible(Tab, true);
    // Makes the layout take in the newly shown tabs before the sizes are read.
    Preview->layout()->activate();
    // The larger of the set minimum and the hinted one in each direction, as either may hold the
    // window open.
    const QSize Minimum = Preview->minimumSize().expandedTo(Preview->minimumSizeHint());
    EXPECT_LE(Minimum.width(), 1280);
    EXPECT_LE(Minimum.height(), 800);
}

// The application's pending timers that open exported files.
QList<QTimer*> openTimers()
{
    // The timers hang directly on the application, not on a preview, so they can be found by name
    // after the window has gone.
    return qApp->findChildren<QTimer*>(TFReportingToolPreview::OpenTimerName, Qt::FindDirectChildrenOnly);
}

// Runs the pending open timers now; their files go to the recorded opener.
void fireOpenTimers()
{
    // Starting a timer again with 0 replaces its delay, so it fires in the next turn of the event
    // loop instead of seconds later. The flush then removes the timers that have deleted
    // themselves.
    for (QTimer* Timer : openTimers())
        Timer->start(0);
    QCoreApplication::processEvents();
    testsupport::flushDeferredDeletes();
}

// Adds the recorded opener and handling of the delayed open timers to the preview fixture.
class ReportingToolPreviewExportTest : public ReportingToolPreviewTest
{
protected:
    void TearDown() override
    {
        // A timer that a test never fired would otherwise live on in the application and open its
        // file during a later test.
        qDeleteAll(openTimers());
        ReportingToolPreviewTest::TearDown();
    }
    // Every preview window, shown or not.
    static int previewWindows()
    {
        // Counts hidden previews as well, unlike previews(), to catch a window that was never
        // shown but still lives.
        int Count = 0;
        for (QWidget* Widget : QApplication::topLevelWidgets())
            if (qobject_cast<TFReportingToolPreview*>(Widget)) ++Count;
        return Count;
    }

    RecordedDocumentOpener recorder;
    // Refers into recorder, which therefore has to be declared before it.
    QStringList& opened = recorder.opened;
};

TEST_F(ReportingToolPreviewExportTest, ExportsOpenInTheDefaultProgramFourSecondsLater)
{
    stored("SELECT ID, AD FROM SATIS ORDER BY ID");
    TFReportingToolPreview* Preview = run();
    ASSERT_TRUE(Preview);
    struct Case
    {
        QAction* action;
        const char* chosen;
        const char* written;
        const char* content;
    };
    // The Excel export writes Satis.xlsx when Satis.xls is chosen, while the web export keeps the
    // chosen name. Each case also names a text from the rows that the file must contain.
    for (const Case& C : {Case{Preview->actExcel, "Satis.xls", "Satis.xlsx", "xyz"},
                          Case{Preview->actWeb, "Satis.html", "Satis.html", "Falsetto"}}) {
        SCOPED_TRACE(C.chosen);
        opened.clear();
        // The file dialog is run inside trigger(), so its answer has to be waiting.
        ui.answerFile(folder.filePath(QString::fromLatin1(C.chosen)));
        C.action->trigger();
        const QString Written = folder.filePath(QString::fromLatin1(C.written));
        ASSERT_TRUE(QFileInfo::exists(Written));
        const QList<QTimer*> Timers = openTimers();
        ASSERT_EQ(Timers.size(), 1);
        EXPECT_EQ(Timers.first()->interval(), 4000);
        EXPECT_TRUE(Timers.first()->isActive());
        // A turn of the event loop long before the four seconds are over must open nothing.
        QCoreApplication::processEvents();
        EXPECT_TRUE(opened.isEmpty()) << "not before the delay";
        fireOpenTimers();
        EXPECT_EQ(opened, QStringList{Written});
        EXPECT_TRUE(openTimers().isEmpty());
        // The page can be searched as it is. A workbook is a zip archive, so its texts are read
        // from the shared strings part.
        if (QByteArray(C.written).endsWith(".html")) {
            EXPECT_TRUE(folder.readFile(QString::fromLatin1(C.written)).contains(C.content));
        } else {
            EXPECT_TRUE(testsupport::readZipPart(Written, "xl/sharedStrings.xml").contains(C.content));
        }
    }
    // The web export ran last, so the last question is its dialog.
    const QString Asked = ui.asked().last().caption;
    EXPECT_EQ(Asked, "Web Sayfası") << "the dialog is titled with the action's caption";
}

TEST_F(ReportingToolPreviewExportTest, ExcelOutputExportsTheGridAndLeavesNoWindow)
{
    stored("SELECT ID, AD FROM SATIS ORDER BY ID");
    ui.answerFile(folder.filePath("Satis.xls"));
    EXPECT_EQ(run(TKrvReportTypes::tkrvRTExcel), nullptr);
    testsupport::flushDeferredDeletes();
    EXPECT_EQ(previewWindows(), 0) << "no hidden window keeps its query";
    const QString Written = folder.filePath("Satis.xlsx");
    ASSERT_TRUE(QFileInfo::exists(Written));
    EXPECT_TRUE(testsupport::readZipPart(Written, "xl/sharedStrings.xml").contains("Falsetto"));
    EXPECT_EQ(ui.asked().last().caption, "Excel'e Gönder");
    // The window was deleted above, yet its timer is still pending and opens the file.
    fireOpenTimers();
    EXPECT_EQ(opened, QStringList{Written}) << "the file opens after the window has gone";

    // A cancelled dialog writes no file, so there must be no timer either, and the hidden window
    // must still be deleted.
    ui.cancelFile();
    EXPECT_EQ(run(TKrvReportTypes::tkrvRTExcel), nullptr);
    testsupport::flushDeferredDeletes();
    EXPECT_EQ(previewWindows(), 0) << "nor when the dialog is cancelled";
    EXPECT_TRUE(openTimers().isEmpty());
}

TEST_F(ReportingToolPreviewExportTest, ExcelOnTheEnginePageWritesTheEngineTexts)
{
    stored("SELECT ID, AD, TUTAR FROM SATIS ORDER BY ID");
    TFReportingToolPreview* Preview = run();
    ASSERT_TRUE(Preview);
    Preview->Ribbon->setCurrentIndex(TFReportingToolPreview::pgFastReport);
    ASSERT_TRUE(Preview->frxPreview1->hasPages());
    // Collects the non-blank texts of all pages as the engine laid them out, to compare with the
    // cells of the workbook.
    QStringList Shown;
    const report::PreparedReport& Pages = *Preview->frxPreview1->preparedReport();
    for (int Page = 0; Page < Pages.pageCount(); ++Page)
        for (const QString& Text : Pages.pageTexts(Page))
            if (!Text.trimmed().isEmpty()) Shown << Text;

    ui.answerFile(folder.filePath("Motor.xls"));
    Preview->actExcel->trigger();
    const QString Written = folder.filePath("Motor.xlsx");
    ASSERT_TRUE(QFileInfo::exists(Written));
    const xlsx::SheetCells Cells = xlsx::readFirstSheet(Written);
    QStringList Sheet;
    for (int Row = 0; Row < Cells.rowCount(); ++Row)
        for (int Column = 0; Column < Cells.columnCount(); ++Column)
            if (!Cells.text(Row, Column).isEmpty()) Sheet << Cells.text(Row, Column);
    // The first text is compared before sorting, so the sheet has to begin where the pages begin.
    // The rest is compared sorted, because the order in which the engine lists its texts need not
    // be that of the cells.
    EXPECT_EQ(Sheet.first(), Shown.first());
    Shown.sort();
    Sheet.sort();
    EXPECT_EQ(Sheet, Shown) << "the engine's texts, not the grid's rows";
    // The page footer exists only on the engine's pages, which rules out an export of the grid.
    EXPECT_TRUE(Sheet.contains("Sayfa : 1/1") && Sheet.contains("12,5")) << "the pages' footer and amounts";
    fireOpenTimers();
    EXPECT_EQ(opened, QStringList{Written});
}

// Adds a local mail server and an account for it, so that a message sent by the window can be read
// back.
class ReportingToolPreviewMailTest : public ReportingToolPreviewTest
{
protected:
    void SetUp() override
    {
        ReportingToolPreviewTest::SetUp();
        // The account needs the fixture's folder, so it is made after the base SetUp and released
        // before the base TearDown.
        account = std::make_unique<LocalMailAccount>(folder);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // server.
        ASSERT_TRUE(account->server().started());
    }
    void TearDown() override
    {
        account.reset();
        ReportingToolPreviewTest::TearDown();
    }

    std::unique_ptr<LocalMailAccount> account;
};

TEST_F(ReportingToolPreviewMailTest, MailSendsThePagesAsPdfAskingTheRecipientAndRemovesThePdf)
{
    stored("SELECT ID, AD FROM SATIS");
    // Changed in memory only. The caption names the PDF and the attachment, which makes both easy
    // to recognise below.
    report->SetReportCaption(QStringLiteral("Posta Deneme"));
    TFReportingToolPreview* Preview = run();
    ASSERT_TRUE(Preview);
    Preview->Ribbon->setCurrentIndex(TFReportingToolPreview::pgFastReport);
    ASSERT_TRUE(Preview->frxPreview1->hasPages());
    // The PDF is expected in the directory that also holds the spreadsheet work file.
    const QString Pdf = QFileInfo(Preview->SpreadsheetFileName()).path() + "/Posta Deneme.pdf";

    bool Asked = false;
    testsupport::onNextModal([&](QWidget* Modal) {
        auto* Form = qobject_cast<TFMailForm*>(Modal);
        // A failed ASSERT leaves only this handler, not the test. Asked is set after it, so the
        // check outside tells whether the mail form was really reached.
        ASSERT_TRUE(Form);
        Asked = true;
        // The file must be readable while the form is still open, and it must be gone once the
        // sending is over.
        EXPECT_TRUE(QFile(Pdf).open(QIODevice::ReadOnly)) << "the pages are written first";
        Form->eKime->setText(QStringLiteral("kisi@otel.test"));
        Form->BtnPost->click();
    });
    Preview->actMail->trigger();
    EXPECT_TRUE(Asked) << "no recipient: the mail form asks";
    ASSERT_EQ(account->server().messages().size(), 1);
    const QJsonObject Sent = account->server().messages().first();
    EXPECT_EQ(Sent.value("recipients").toArray().at(0).toString(), "kisi@otel.test");
    EXPECT_TRUE(Sent.value("data").toString().contains("filename=\"Posta Deneme.pdf\""));
    EXPECT_TRUE(Sent.value("data").toString().contains("JVBERi0")) << "a PDF is attached";
    EXPECT_FALSE(QFileInfo::exists(Pdf)) << "removed after sending";

    // This time the form is posted without a recipient, which stops the sending. The message count
    // stays at 1 and the PDF is removed on this path too.
    testsupport::onNextModal([](QWidget* Modal) { qobject_cast<TFMailForm*>(Modal)->BtnPost->click(); });
    // The stop ends the action's handler: it does not unwind through Qt.
    EXPECT_NO_THROW(Preview->actMail->trigger());
    EXPECT_EQ(account->server().messages().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(Pdf)) << "removed also when the form stops the sending";
}

TEST_F(ReportingToolPreviewTest, FastReportTabBuildsTheLaserLayoutWithoutAnOwnDesign)
{
    stored("SELECT ID, AD, TUTAR FROM SATIS");
    TFReportingToolPreview* Preview = run();
    ASSERT_TRUE(Preview);
    // Going to this tab is what builds the pages. With no stored design the dynamic laser layout
    // is chosen, and the action for an own design stays disabled.
    Preview->Ribbon->setCurrentIndex(TFReportingToolPreview::pgFastReport);
    EXPECT_EQ(Preview->PC->currentIndex(), TFReportingToolPreview::pgFastReport);
    EXPECT_TRUE(Preview->actDinamikLazer->isChecked());
    EXPECT_TRUE(Preview->frxPreview1->hasPages());
    // The pages are finished when the tab change returns, so the window is no longer busy and the
    // status line already shows page 1.
    EXPECT_FALSE(Preview->Busy());
    EXPECT_TRUE(Preview->SBarText->text().startsWith("Hazır - 1 / "))
        << Preview->SBarText->text().toStdString();
    EXPECT_FALSE(Preview->actOzelTasarim->isEnabled()) << "no design of its own";
}

TEST_F(ReportingToolPreviewTest, SpreadsheetPageKeepsItsWorkFileUntilReloaded)
{
    stored("SELECT ID, AD FROM SATIS ORDER BY ID");
    TFReportingToolPreview* Preview = run();
    ASSERT_TRUE(Preview);
    const QString WorkFile = Preview->SpreadsheetFileName();
    // A work file left by an earlier run would be loaded instead of the rows stored here.
    QFile::remove(WorkFile);
    Preview->Ribbon->setCurrentIndex(TFReportingToolPreview::pgExcel);
    ASSERT_TRUE(QFileInfo::exists(WorkFile));
    EXPECT_TRUE(WorkFile.endsWith(".xlsx"));
    // The work file holds report data, so its directory must belong to the user who owns the home
    // directory and be closed to the group and to others.
    EXPECT_EQ(QFileInfo(QFileInfo(WorkFile).path()).ownerId(), QFileInfo(QDir::homePath()).ownerId());
    EXPECT_EQ(QFile(QFileInfo(WorkFile).path()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    QTableWidget* Sheet = Preview->dxSpreadSheet1;
    // The header and four records. Row 4 is therefore the record with ID 4, whose name is changed
    // below.
    ASSERT_EQ(Sheet->rowCount(), 5);
    EXPECT_EQ(Sheet->item(0, 1)->text(), "AD");
    EXPECT_EQ(Sheet->item(4, 1)->text(), "xyz");

    exec({"UPDATE SATIS SET AD = 'yeni' WHERE ID = 4"});
    // Reopening brings the new name into the data set, so the old text seen next can only come
    // from the work file.
    Preview->QAdo->close();
    Preview->QAdo->open();
    Preview->LoadSpreadsheet(false);
    EXPECT_EQ(Sheet->item(4, 1)->text(), "xyz") << "the work file is reused";
    // Reloading writes the work file anew from the data set, and only then does the change reach
    // the sheet.
    Preview->actYenidenYukle->trigger();
    EXPECT_EQ(Sheet->item(4, 1)->text(), "yeni");
    QFile::remove(WorkFile);
}

TEST_F(ReportingToolPreviewTest, ViewSlotThreeIsSavedStoredAndRestored)
{
    stored("SELECT ID, AD, TUTAR FROM SATIS");
    TFReportingToolPreview* Preview = run();
    ASSERT_TRUE(Preview);
    // No view is stored yet, so none of the view actions is offered.
    for (QAction* View : Preview->actGorunum)
        EXPECT_FALSE(View->isVisible());
    grid::GridTableView& View = *Preview->FGridView;
    // A view has to carry four things: hidden columns, column widths, the filter and the page
    // orientation. Each is given a value that is undone further down.
    View.columns().byFieldName("TUTAR")->setVisible(false);
    View.columns().byFieldName("AD")->setWidth(217);
    View.filterCriteria().root.addItem("AD", FilterOperator::Like, {"ab%"});
    const QString SavedFilter = View.filterCriteria().filterText();
    Preview->CompPrinter->pageSettings().landscape = true;

    testsupport::onNextModal([](QWidget* Modal) {
        auto* Views = qobject_cast<TFReportingViews*>(Modal);
        ASSERT_TRUE(Views);
        // The table's rows count from 0 and the view slots from 1, so row 2 is slot 3. It is
        // unchecked because the slot is still empty.
        EXPECT_EQ(Views->cxGrid1->item(2, 0)->text(), "Görünüm 3");
        EXPECT_EQ(Views->cxGrid1->item(2, 1)->checkState(), Qt::Unchecked);
        Views->cxGrid1->setCurrentCell(2, 0);
        Views->BtnPost->click();
    });
    Preview->actGorunumKaydet->trigger();
    // Preview() takes the slot number, while actGorunum is an array from 0: slot 3 belongs to
    // actGorunum[2].
    EXPECT_TRUE(ViewStreamPresent(Preview->Designer()->Preview(3)));
    EXPECT_EQ(report->Preview(3), Preview->Designer()->Preview(3)) << "the original definition too";
    EXPECT_EQ(report->PreviewCaption(3), "Görünüm 3");
    EXPECT_TRUE(Preview->actGorunum[2]->isVisible());
    EXPECT_TRUE(Preview->actGorunum[2]->isChecked());
    EXPECT_FALSE(Preview->actGorunum[1]->isVisible());

    // A separate definition that shares nothing with the window. It needs its connections before
    // it can load, and what it holds can only come from the database.
    TKrvReportDesigner Reloaded;
    Reloaded.SetCnn(FSDM->DB);
    Reloaded.SetCnnList(FSDM->DBSetup);
    Reloaded.LoadReport(db::guidText(report->ReportId()), true);
    EXPECT_EQ(Reloaded.Preview(3), report->Preview(3)) << "the definition was saved";

    // Takes back all four changes, so that the view action has to restore each of them.
    View.columns().byFieldName("TUTAR")->setVisible(true);
    View.columns().byFieldName("AD")->setWidth(80);
    View.filterCriteria().root.clear();
    Preview->CompPrinter->pageSettings().landscape = false;
    Preview->actGorunum[2]->trigger();
    EXPECT_FALSE(View.columns().byFieldName("TUTAR")->isVisible());
    EXPECT_EQ(View.columns().byFieldName("AD")->width(), 217);
    EXPECT_EQ(View.filterCriteria().filterText(), SavedFilter);
    // If the filter text were empty, the comparison above would hold even with the filter lost.
    EXPECT_FALSE(SavedFilter.isEmpty());
    EXPECT_TRUE(Preview->CompPrinter->pageSettings().landscape);
}

TEST_F(ReportingToolPreviewTest, FiltreleReopensWithTheNewFilterOnBothPaths)
{
    // An empty key runs the plain query and "ID" runs server mode. Both have to reopen with the
    // new condition.
    for (const char* Key : {"", "ID"}) {
        SCOPED_TRACE(Key);
        stored("SELECT ID, AD FROM SATIS", QString::fromLatin1(Key));
        TFReportingToolPreview* Preview = run();
        ASSERT_TRUE(Preview);
        testsupport::onNextModal([](QWidget* Modal) {
            auto* Form = qobject_cast<TFReportingToolFilter*>(Modal);
            ASSERT_TRUE(Form);
            // The window is already open on a result, so the filter form offers no choice of
            // output format.
            EXPECT_FALSE(Form->pnlFormat->isVisible());
            // "ID > 2" leaves the records 3 and 4, hence two visible rows.
            Form->frmFilter1->txtEkKosul->setText("ID > 2");
            Form->btnTamam->click();
        });
        Preview->actFiltrele->trigger();
        EXPECT_TRUE(Preview->FinalSql().contains("ID > 2")) << Preview->FinalSql().toStdString();
        EXPECT_EQ(Preview->FGridView->visibleRowCount(), 2);
        EXPECT_EQ(Preview->Filter()->txtEkKosul->text(), "ID > 2");
        closePreviews();
    }
}

TEST_F(ReportingToolPreviewTest, AnOwnDesignIsShownAndTheZoomBoxFollowsTheZoom)
{
    stored("SELECT ID, AD, TUTAR FROM SATIS");
    {
        // A design of its own: the laser layout of the same grid, stored.
        TFReportingToolPreview* Maker = run();
        ASSERT_TRUE(Maker);
        // The layout is built from the grid that DBG points to, so it is set before the design is
        // created.
        fReportToolDM().DBG = Maker->FGridView;
        fReportToolDM().ACreateFRDesingExecute(Maker->Designer(), 0, false);
        // The bytes are put into the fixture's definition, which the next run copies. The window
        // that made them can then be closed.
        report->FastReportDesign() = fReportToolDM().frx->saveToBytes();
        closePreviews();
    }
    TFReportingToolPreview* Preview = run();
    ASSERT_TRUE(Preview);
    EXPECT_TRUE(Preview->actOzelTasarim->isEnabled());
    Preview->Ribbon->setCurrentIndex(TFReportingToolPreview::pgFastReport);
    EXPECT_TRUE(Preview->actOzelTasarim->isChecked());
    ASSERT_TRUE(Preview->frxPreview1->hasPages());

    // Blanks and the percent sign around the number are accepted, so this gives a factor of 1.5.
    Preview->ZoomBoxEntered(" 150 % ");
    EXPECT_DOUBLE_EQ(Preview->frxPreview1->zoom(), 1.5);
    // Zooming out goes from 150% to the next step down, 125%. The event loop is turned before the
    // box is read, so that it has time to follow.
    Preview->actKucult->trigger();
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(Preview->frxPreview1->zoom(), 1.25);
    EXPECT_EQ(Preview->cbZoom->currentText(), "125%");

    const int Entries = Preview->cbZoom->count();
    // Typed without a percent sign. An editable combo box adds the text to its list on Return by
    // default, which would grow the list with each zoom typed, so the count is compared.
    Preview->cbZoom->lineEdit()->setText("80");
    QTest::keyClick(Preview->cbZoom->lineEdit(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(Preview->frxPreview1->zoom(), 0.8);
    EXPECT_EQ(Preview->cbZoom->count(), Entries) << "a typed zoom is not added to the entries";
}

TEST_F(ReportingToolPreviewTest, RunFromTheFilterWindowKeepsItOpenAndTheLevelGatesDesigning)
{
    stored("SELECT ID, AD FROM SATIS");
    // Differs from the format picked in the form, so the preselected default and the user's choice
    // can be told apart.
    report->SetDefaultReportType(TKrvReportTypes::tkrvRTDynLaser);
    struct Gate
    {
        int level;
        bool designVisible;
    };
    // The same run at a level that may design and at one just below it. Only the design button may
    // differ.
    for (const Gate& G : {Gate{5, true}, Gate{4, false}}) {
        UserLevel = G.level;
        bool Checked = false;
        testsupport::onNextModal([&](QWidget* Modal) {
            auto* Form = qobject_cast<TFReportingToolFilter*>(Modal);
            ASSERT_TRUE(Form);
            EXPECT_EQ(Form->btnTasarla->isVisible(), G.designVisible);
            EXPECT_FALSE(Form->btnTamam->isVisible());
            EXPECT_EQ(Form->SelectedFormat(), int(TKrvReportTypes::tkrvRTDynLaser));
            // The format is switched to the grid before the run, and the definition must report
            // that choice afterwards.
            Form->SelectFormat(int(TKrvReportTypes::tkrvRTGrid));
            Form->btnRaporla->click();
            EXPECT_TRUE(Form->isVisible()) << "the window stays open";
            // A second run from the same open window opens a second preview, so two are counted
            // below.
            Form->btnRaporla->click();
            Checked = true;
            Form->btnKapat->click();
        });
        TfrmFilter* Frame = frame.get();
        EXPECT_FALSE(TFReportingToolFilter::ShowFilterForm(Frame, true));
        // Set near the end of the handler, so it shows that no assertion inside left it early.
        EXPECT_TRUE(Checked);
        EXPECT_EQ(previews().size(), 2) << "one preview per run";
        EXPECT_EQ(report->SelectedReportType, TKrvReportTypes::tkrvRTGrid);
        closePreviews();
    }
}

// Closes the next modal window of class T and sets Seen; the timer stops
// with it or when the caller deletes it.
template <class T> QTimer* closeNextModalOf(bool& Seen)
{
    // Seen is captured by reference, so the caller's variable has to outlive the timer.
    auto* Timer = new QTimer;
    Timer->setInterval(5);
    QObject::connect(Timer, &QTimer::timeout, [Timer, &Seen] {
        // Polls every 5 ms, because a modal window runs its own event loop and the call that
        // opened it returns only after it closes. A modal window of another class is left alone.
        auto* Modal = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!Modal || !Modal->isVisible()) return;
        // Stopped before the window is closed, so that the handler acts only once. The timer is
        // deleted later since it is running its own handler now.
        Timer->stop();
        Timer->deleteLater();
        Seen = true;
        Modal->close();
    });
    Timer->start();
    return Timer;
}

TEST_F(ReportingToolPreviewTest, TasarlaDesignsTheReportAndClosesTheFilterWindow)
{
    stored("SELECT ID, AD FROM SATIS");
    bool Designed = false;
    bool RunAnew = false;
    // The timer deletes itself once it has closed a window, and the QPointer then turns null. The
    // delete below is harmless in that case and otherwise ends a timer that is still waiting.
    QPointer<QTimer> AnewCloser;
    testsupport::onNextModal([&](QWidget* Modal) {
        auto* Form = qobject_cast<TFReportingToolFilter*>(Modal);
        ASSERT_TRUE(Form);
        // Armed before the click, which does not return until the design window has closed.
        closeNextModalOf<TFReportingToolMain>(Designed);
        Form->btnTasarla->click();
        EXPECT_FALSE(Form->isVisible());
        // The stored report is run anew: its own filter window comes next.
        AnewCloser = closeNextModalOf<TFReportingToolFilter>(RunAnew);
    });
    TfrmFilter* Frame = frame.get();
    EXPECT_FALSE(TFReportingToolFilter::ShowFilterForm(Frame, true));
    delete AnewCloser.data();
    EXPECT_TRUE(Designed) << "the report was designed";
    EXPECT_TRUE(previews().isEmpty());

    UserLevel = 4;
    testsupport::onNextModal([&](QWidget* Modal) {
        auto* Form = qobject_cast<TFReportingToolFilter*>(Modal);
        ASSERT_TRUE(Form);
        EXPECT_FALSE(Form->btnTasarla->isVisible());
        // The button is hidden at this level, so its handler is called directly. This shows that
        // the handler checks the level itself and does not rely on the button being out of reach.
        Form->btnTasarlaClick();
        EXPECT_TRUE(Form->isVisible()) << "below the level nothing is designed";
        Form->btnKapat->click();
    });
    EXPECT_FALSE(TFReportingToolFilter::ShowFilterForm(Frame, true));
}

TEST_F(ReportingToolPreviewTest, OkCopiesTheFilterBackAndCancelLeavesIt)
{
    stored("SELECT ID, AD FROM SATIS");
    // Cancel has to come first. After OK the frame would already hold "ID > 1", and the check that
    // Cancel leaves it empty would not work.
    for (const char* Button : {"btnVazgec", "btnTamam"}) {
        testsupport::onNextModal([Button](QWidget* Modal) {
            auto* Form = qobject_cast<TFReportingToolFilter*>(Modal);
            ASSERT_TRUE(Form);
            EXPECT_FALSE(Form->pnlFormat->isVisible());
            // The form edits its own frame, frmFilter1. The text reaches the caller's frame only
            // when OK copies it back.
            Form->frmFilter1->txtEkKosul->setText("ID > 1");
            Modal->findChild<QPushButton*>(Button)->click();
        });
        TfrmFilter* Frame = frame.get();
        // The result is true for OK and false for Cancel, and the caller's condition text has to
        // agree with it.
        EXPECT_EQ(TFReportingToolFilter::ShowFilterForm(Frame, false), QByteArray(Button) == "btnTamam");
        EXPECT_EQ(frame->txtEkKosul->text(), QByteArray(Button) == "btnTamam" ? "ID > 1" : "");
    }
}

} // namespace
