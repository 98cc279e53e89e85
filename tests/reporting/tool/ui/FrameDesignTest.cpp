/*
 * Drives the report design frame as a user would and checks that editors, grid and report
 * definition stay in step. The fixture saves a report over a small sales table and loads it into a
 * TfrmDesign; a test then works on the frame's controls and actions and looks at the grid, the
 * definition or the stored row. Smaller edge cases are lambdas in one table, run through a
 * parameterized test, while longer flows have tests of their own. Dialogs are answered in advance,
 * through the scripted UI or a callback for the next modal window, because the action that opens
 * them does not return before they close.
 */
#include "reporting/ReportToolFixture.h"

#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/GuidText.h"
#include "platform/db/backends/RecordingBackend.h"
#include "platform/grid/model/ServerModeModel.h"
#include "platform/grid/print/GridPrintLink.h"
#include "platform/grid/view/ColumnCustomizationPopup.h"
#include "platform/grid/view/GridHeader.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/report/engine/PreparedReport.h"
#include "platform/report/model/Report.h"
#include "platform/stop/SilentAbort.h"
#include "platform/ui/ButtonEdit.h"
#include "platform/ui/PropertyTable.h"
#include "platform/ui/SqlHighlighter.h"
#include "reporting/tool/definition/Report.Designer.h"
#include "reporting/tool/definition/ReportToolDM.h"
#include "reporting/tool/ui/FrameDesign.h"
#include "reporting/tool/ui/ReportGridHelpers.h"
#include "reporting/tool/ui/ReportingTableWizard.h"
#include "support/ModalDriver.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>

namespace {

// Many expected counts rest on these four fields and on the two rows of the table.
const QString SalesSql = QStringLiteral("SELECT MUSTERI_ADI, TUTAR, TARIH, KOD FROM SATIS");

class FrameDesignTest : public ReportToolFixture
{
protected:
    void SetUp() override
    {
        ReportToolFixture::SetUp();
        exec({"CREATE TABLE SATIS (MUSTERI_ADI NVARCHAR(30), TUTAR FLOAT, TARIH DATE, KOD INTEGER)",
              "INSERT INTO SATIS VALUES ('Ali', 10.5, '2024-02-01', 1)",
              "INSERT INTO SATIS VALUES ('Ayşe', 4, '2024-02-02', 2)"});
        // The frame is made after the tables, so that a test can load a report and run its SQL
        // straight away.
        frame = std::make_unique<TfrmDesign>();
        frame->resize(900, 600);
        frame->show();
    }
    void TearDown() override
    {
        // The frame works on the reports through raw pointers, so it goes first, then the reports,
        // and last the connections of the base fixture that the reports were given.
        frame.reset();
        reports.clear();
        ReportToolFixture::TearDown();
    }
    // A saved report of the sales SQL, loaded into the frame.
    TKrvReportDesigner* loaded(const QString& Sql = SalesSql,
                               const QString& Title = QStringLiteral("Satışlar"))
    {
        TKrvReportDesigner* Report = saved(Sql, Title);
        frame->Load(Report);
        return Report;
    }
    TKrvReportDesigner* saved(const QString& Sql, const QString& Title)
    {
        // The report reads its data through DB, while its definition is stored through DBSetup.
        // Both are set before the save. The vector keeps ownership, so the returned pointer holds
        // until TearDown even if more reports are added.
        auto Report = TKrvReportDesigner::CreateNewReport(1, Title, QString());
        Report->SetCnn(FSDM->DB);
        Report->SetCnnList(FSDM->DBSetup);
        Report->SetReportSql(Sql);
        Report->SaveReport();
        reports.push_back(std::move(Report));
        return reports.back().get();
    }
    grid::GridColumn* column(const QString& Field) const
    {
        // Looked up by name on each call, because a column pointer taken before the SQL is run
        // again may no longer be the column in the grid.
        return frame->GridView()->columns().byFieldName(Field);
    }
    void select(const QStringList& Fields)
    {
        // The first click is a plain one and replaces the selection; the others pass true, as with
        // Ctrl held, and add to it. The list must not be empty.
        frame->CellClick(column(Fields.first()), false);
        for (qsizetype I = 1; I < Fields.size(); ++I)
            frame->CellClick(column(Fields.at(I)), true);
    }
    void editRow(const QString& Caption, const QString& Value)
    {
        // Goes through the property table like typing into a row, so the caption must be that of a
        // row shown at the moment. Some rows appear only after an editor type has been chosen.
        frame->cxVerticalGrid1->editValue(Caption, Value);
    }
    QStringList summaryItems(const TKrvReportDesigner* Report) const
    {
        QStringList Items;
        // One text per stored summary: column name, position, kind and format. Position 0 is the
        // footer, 1 the group footer and 2 the group. Kind 1 is the sum and 3 the maximum, so
        // "/0/1/" is a footer sum without a format.
        for (const TKrvGridSumItem& Item : Report->SummaryItems)
            Items << QStringLiteral("%1/%2/%3/%4")
                         .arg(Item.ColumnName)
                         .arg(Item.Position)
                         .arg(Item.Kind)
                         .arg(Item.Format);
        return Items;
    }

    std::unique_ptr<TfrmDesign> frame;
    std::vector<std::unique_ptr<TKrvReportDesigner>> reports;
};

TEST_F(FrameDesignTest, LoadShowsTheDefinitionAndServesItsRowsThroughServerMode)
{
    TKrvReportDesigner* Report = loaded();
    EXPECT_EQ(frame->FMemo->toPlainText(), SalesSql);
    EXPECT_EQ(frame->txtReportTitle->text(), QStringLiteral("Satışlar"));
    EXPECT_EQ(frame->txtReportTitle->alignment(), Qt::AlignCenter);
    EXPECT_EQ(frame->FMemo->font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(frame->FMemo->font().pixelSize(), 13);
    EXPECT_EQ(frame->txtReportId->text(), db::guidText(Report->ReportId()));
    EXPECT_EQ(frame->DPage->tabText(0), QStringLiteral("Liste"));
    EXPECT_EQ(frame->DPage->tabText(1), QStringLiteral("Çapraz"));
    grid::GridTableView* View = frame->GridView();
    ASSERT_NE(View, nullptr);
    ASSERT_NE(View->serverModel(), nullptr);
    EXPECT_EQ(View->columns().count(), 4);
    EXPECT_EQ(View->visibleRowCount(), 2);
    EXPECT_EQ(View->cellText(1, column("MUSTERI_ADI")), QStringLiteral("Ayşe"));
    // The column has no caption of its own. The readable text comes from the field's label, where
    // MUSTERI_ADI has become "Musteri Adi", so an empty caption is the normal state of an unedited
    // column.
    EXPECT_EQ(column("MUSTERI_ADI")->caption(), QString());
    EXPECT_EQ(View->dataset()->field(0).displayLabel(), QStringLiteral("Musteri Adi"));
    // One key field choice for each field of the result.
    EXPECT_EQ(frame->cbKeyFields->count(), 4);
    EXPECT_TRUE(View->filterRowVisible());
    EXPECT_TRUE(View->footerVisible());
    EXPECT_FALSE(View->editing());
    EXPECT_FALSE(frame->isLoading());
}

TEST_F(FrameDesignTest, TheEditorsWriteIntoTheDefinition)
{
    TKrvReportDesigner* Report = loaded();
    // Saving is possible as soon as the definition counts as designed, so the flag is cleared and
    // the actions refreshed. The enabled action at the end then proves that the edits set it
    // again.
    Report->SetDesigned(false);
    frame->UpdateActions();
    EXPECT_FALSE(frame->ASaveReport->isEnabled());
    frame->FMemo->setPlainText(QStringLiteral("SELECT KOD FROM SATIS"));
    EXPECT_EQ(Report->ReportSqlText(), QStringLiteral("SELECT KOD FROM SATIS"));
    frame->txtReportTitle->setText(QStringLiteral("Günlük"));
    // The title's handler is called by hand here, while the memo before it and the key field combo
    // after it write into the definition by themselves.
    frame->txtReportTitlePropertiesChange();
    EXPECT_EQ(Report->ReportCaption(), QStringLiteral("Günlük"));
    frame->cbKeyFields->setEditText(QStringLiteral("KOD"));
    EXPECT_EQ(Report->KeyFields(), QStringLiteral("KOD"));
    EXPECT_TRUE(frame->ASaveReport->isEnabled());
    frame->SetDefaultReportType(TKrvReportTypes::tkrvRTExcel);
    EXPECT_EQ(frame->GetDefatulReportType(), TKrvReportTypes::tkrvRTExcel);
}

TEST_F(FrameDesignTest, TheHighlighterMarksKeywordsStringsAndComments)
{
    // Position 8 in the first line is the f of 'from', and position 17 is the s of select behind
    // the two dashes. Both words are keywords outside a string or comment.
    frame->FMemo->setPlainText(QStringLiteral("SELECT 'from' -- select\nFROM T"));
    const auto formatAt = [&](int Block, int Pos) {
        const QTextBlock B = frame->FMemo->document()->findBlockByNumber(Block);
        // Returns the first highlighted range that covers the position, or an empty format where
        // the highlighter left the text alone.
        for (const QTextLayout::FormatRange& R : B.layout()->formats())
            if (Pos >= R.start && Pos < R.start + R.length) return R.format;
        return QTextCharFormat();
    };
    EXPECT_EQ(formatAt(0, 0).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(0, 8).foreground().color(), QColor(0, 0, 128));
    EXPECT_NE(formatAt(0, 8).fontWeight(), QFont::Bold) << "a keyword inside a string is a string";
    // The word in the comment is a keyword as well, so italics here mean that the comment rule
    // reaches to the end of the line.
    EXPECT_TRUE(formatAt(0, 17).fontItalic());
    EXPECT_EQ(formatAt(1, 0).fontWeight(), QFont::Bold);
}

// The design frame's edge cases, one row each.
struct FrameCase
{
    const char* name;
    // Gets the running test, its frame and the report already loaded into it.
    std::function<void(FrameDesignTest&, TfrmDesign&, TKrvReportDesigner&)> run;
};

// The case lambdas live outside the class hierarchy, so the protected helpers they need are made
// public here.
class FrameDesignCases : public FrameDesignTest, public testing::WithParamInterface<FrameCase>
{
public:
    using FrameDesignTest::column;
    using FrameDesignTest::editRow;
    using FrameDesignTest::saved;
    using FrameDesignTest::select;
    using FrameDesignTest::summaryItems;
    testsupport::ScriptedUiServices& scripted() { return ui; }
    // Both helpers query the setup database, where the definitions are stored, not the one with
    // the sales data.
    int rows(const QString& Sql) { return count(*FSDM->DBSetup, Sql); }
    QVariant cell(const QString& Sql) { return value(*FSDM->DBSetup, Sql); }
};

TEST_P(FrameDesignCases, Behaves)
{
    TKrvReportDesigner* Report = loaded();
    // The lambdas cast the test back to FrameDesignCases. That holds because this is the one place
    // that runs them, and here the object is of that type.
    GetParam().run(*this, *frame, *Report);
}

const FrameCase FrameCases[] = {
    {"ReRunKeepsCaptionsWidthsAndSummaries",
     [](FrameDesignTest& T, TfrmDesign& F, TKrvReportDesigner& R) {
         auto& C = static_cast<FrameDesignCases&>(T);
         grid::GridColumn* Amount = C.column("TUTAR");
         C.select({"TUTAR"});
         // The edit needs both the selection and the focus: the selected columns receive the value
         // and the focused one fills the property rows.
         F.GridView()->setFocusedColumn(Amount);
         C.editRow(QStringLiteral("Başlık"), QStringLiteral("Tutar (TL)"));
         Amount->setWidth(141);
         // Opening the footer menu tells the frame which column and which footer the next entry is
         // for. False stands for the footer and true for the group footer, and the 1 passed next
         // is the kind for a sum.
         F.PopupOnFooter(Amount, false);
         F.mnuToplamClick(1);
         F.ExecuteQuery();
         // The column is fetched again after the run, since the old pointer may not be valid any
         // more.
         grid::GridColumn* Again = C.column("TUTAR");
         EXPECT_EQ(Again->caption(), QStringLiteral("Tutar (TL)"));
         EXPECT_EQ(Again->width(), 141);
         EXPECT_EQ(Again->summary(grid::SummaryPosition::Footer).kind, grid::SummaryKind::Sum);
         EXPECT_EQ(C.summaryItems(&R), QStringList{Again->objectName() + "/0/1/"});
         // 10.5 and 4 add up to 14.5, shown with a decimal comma.
         EXPECT_EQ(F.GridView()->footerText(Again), QStringLiteral("14,5"));
     }},
    {"AKeyFieldTheSqlLacksFallsBackToTheFirstField",
     [](FrameDesignTest&, TfrmDesign& F, TKrvReportDesigner& R) {
         F.cbKeyFields->setEditText(QStringLiteral("KOD"));
         F.ExecuteQuery();
         EXPECT_EQ(F.GridView()->serverModel()->keyFieldNames(), QStringList{"KOD"});
         R.SetKeyFields(QStringLiteral("ESKI_ALAN"));
         {
             // Without the blocker the change of text would run the combo's handler. The case
             // needs an old name that simply stands in both places, as if it had been stored
             // earlier.
             const QSignalBlocker B(F.cbKeyFields);
             F.cbKeyFields->setEditText(QStringLiteral("ESKI_ALAN"));
         }
         F.ExecuteQuery();
         // The first field of the SQL serves as key for this run, but the stored name is left
         // alone in the combo and the report.
         EXPECT_EQ(F.GridView()->serverModel()->keyFieldNames(), QStringList{"MUSTERI_ADI"});
         EXPECT_EQ(F.cbKeyFields->currentText(), QStringLiteral("ESKI_ALAN")) << "the combo stays as it was";
         EXPECT_EQ(R.KeyFields(), QStringLiteral("ESKI_ALAN"));
     }},
    {"AStoredKeyFieldMatchesTheResultInAnyCase",
     [](FrameDesignTest&, TfrmDesign& F, TKrvReportDesigner& R) {
         F.FMemo->setPlainText(QStringLiteral("SELECT TUTAR, KOD AS ID FROM SATIS"));
         // The key is set on the definition and not through the combo, so the run has to match
         // "id" with the field ID and put the result's spelling into the combo.
         R.SetKeyFields(QStringLiteral("id"));
         F.ExecuteQuery();
         EXPECT_EQ(F.GridView()->serverModel()->keyFieldNames(), QStringList{"ID"});
         EXPECT_EQ(F.cbKeyFields->currentText(), QStringLiteral("ID")) << "the result's own spelling";
         EXPECT_EQ(F.GridView()->visibleRowCount(), 2);
     }},
    {"ThreeColumnsChosenWithCtrlAreHiddenTogether",
     [](FrameDesignTest& T, TfrmDesign& F, TKrvReportDesigner&) {
         auto& C = static_cast<FrameDesignCases&>(T);
         C.select({"MUSTERI_ADI", "TUTAR", "KOD"});
         F.CellClick(C.column("TUTAR"), true);
         F.CellClick(C.column("TUTAR"), true); // off and on again
         // KOD alone has the focus, yet the edit must reach all three selected columns.
         F.GridView()->setFocusedColumn(C.column("KOD"));
         C.editRow(QStringLiteral("Görünürlük"), QStringLiteral("Hayır"));
         for (const char* Hidden : {"MUSTERI_ADI", "TUTAR", "KOD"})
             EXPECT_FALSE(C.column(Hidden)->isVisible()) << Hidden;
         EXPECT_TRUE(C.column("TARIH")->isVisible());
         // A plain click drops the earlier selection and leaves just the clicked column.
         F.CellClick(C.column("TARIH"), false);
         EXPECT_EQ(F.SelectedCells(), QList<grid::GridColumn*>{C.column("TARIH")});
     }},
    {"FooterMenuEntriesFollowTheColumn",
     [](FrameDesignTest& T, TfrmDesign& F, TKrvReportDesigner& R) {
         auto& C = static_cast<FrameDesignCases&>(T);
         grid::GridColumn* Amount = C.column("TUTAR");
         F.PopupOnFooter(Amount, false);
         EXPECT_TRUE(F.mnuYok->isChecked());
         F.mnuToplam->trigger();
         EXPECT_EQ(C.summaryItems(&R), QStringList{Amount->objectName() + "/0/1/"});
         F.PopupOnFooter(Amount, false);
         EXPECT_TRUE(F.mnuToplam->isChecked());
         // Kind 0 removes the stored item instead of keeping one that calculates nothing.
         F.mnuToplamClick(0);
         EXPECT_TRUE(C.summaryItems(&R).isEmpty());
         EXPECT_EQ(Amount->summary(grid::SummaryPosition::Footer).kind, grid::SummaryKind::None);
         // The format is set before a kind is chosen. The menu entry changes the kind alone, so
         // the stored item keeps "###0".
         Amount->setSummary(grid::SummaryPosition::GroupFooter, {grid::SummaryKind::None, "###0"});
         F.PopupOnFooter(Amount, true);
         F.mnuAdet->trigger();
         EXPECT_EQ(C.summaryItems(&R), QStringList{Amount->objectName() + "/1/4/###0"});
         const QStringList Rows = F.cxVerticalGrid1->rowCaptions();
         const QString Name = Amount->objectName();
         // Everything from the footer heading on is compared: a heading, a kind and a format for
         // each of the three positions. A new row in this part of the table changes the expected
         // list.
         EXPECT_EQ(Rows.mid(Rows.indexOf(Name + " Dip Toplam")),
                   (QStringList{Name + " Dip Toplam", "DipHesaplama", "DipFormat", Name + " Grup Dip Toplam",
                                "GrupDipHesaplama", "GrupDipFormat", Name + " Grup Toplam", "GrupHesaplama",
                                "GrupFormat"}));
         EXPECT_EQ(F.cxVerticalGrid1->value("GrupDipHesaplama"), "4");
         // Written through the property row, the group summary gets position 2 and is added behind
         // the group footer's item.
         C.editRow("GrupHesaplama", "5");
         EXPECT_EQ(C.summaryItems(&R).last(), Amount->objectName() + "/2/5/");
         C.editRow("DipFormat", "#,##0.00");
         // The column remembers a footer format even without a kind, but the report stores an item
         // only when there is something to calculate.
         EXPECT_EQ(Amount->summary(grid::SummaryPosition::Footer).format, "#,##0.00");
         EXPECT_EQ(C.summaryItems(&R).size(), 2) << "a format of a kind 'none' adds nothing";
     }},
    {"PasteIsOfferedOnlyForACopiedReport",
     [](FrameDesignTest& T, TfrmDesign& F, TKrvReportDesigner& R) {
         auto& C = static_cast<FrameDesignCases&>(T);
         QClipboard* Clip = QGuiApplication::clipboard();
         // The paste entry needs the exact prefix with its colon at the very start, so a bare
         // prefix, a leading blank and other letter case are refused.
         for (const char* Text : {"", "abc", "~copyReport", " ~copyReport:{1}", "~COPYREPORT:x"}) {
             Clip->setText(QString::fromUtf8(Text));
             F.popContentPopup();
             EXPECT_FALSE(F.mnuYapistir->isEnabled()) << Text;
         }
         TKrvReportDesigner* Other = C.saved(SalesSql, QStringLiteral("Diğer"));
         // The clipboard carries just the GUID of the source report, so the design is saved before
         // the copy is taken.
         Other->GridDesign() = "[TUTAR]\r\nCaption=Kopya Tutar\r\nWidth=77\r\nSummary.FooterKind=3\r\n";
         Other->SaveReport();
         // The copy comes from a second frame, and the paste goes into the frame under test, whose
         // report has another GUID.
         TfrmDesign Source;
         Source.Load(Other);
         Source.mnuKopyalaClick();
         EXPECT_EQ(Clip->text(), "~copyReport:" + db::guidText(Other->ReportId()));
         // The menu reads the clipboard when it opens, so it is opened again after the copy;
         // otherwise the entry would keep its old state.
         F.popContentPopup();
         EXPECT_TRUE(F.mnuYapistir->isEnabled());
         F.mnuYapistir->trigger();
         EXPECT_EQ(C.column("TUTAR")->caption(), QStringLiteral("Kopya Tutar"));
         EXPECT_EQ(C.column("TUTAR")->width(), 77);
         EXPECT_EQ(C.column("TUTAR")->summary(grid::SummaryPosition::Footer).kind, grid::SummaryKind::Max);
         EXPECT_EQ(F.GridView()->columns().count(), 4);
         EXPECT_EQ(C.summaryItems(&R), QStringList{C.column("TUTAR")->objectName() + "/0/3/"})
             << "the pasted summaries are saved with this report";
         EXPECT_TRUE(R.isDesigned());
     }},
    {"ACloneKeepsAnApostropheInItsTitle",
     [](FrameDesignTest& T, TfrmDesign& F, TKrvReportDesigner& R) {
         auto& C = static_cast<FrameDesignCases&>(T);
         const QString Id = db::guidText(R.ReportId());
         // These values are put straight into the row so that the copy can be told apart: parent
         // and order must be taken over, while the RPR file name must not.
         FSDM->DBSetup->execute(
             "UPDATE RT_REPORTS SET PARENTID = 7, ORDERNO = 3, RPRNAME = 'A.RPR' WHERE GUID = '" + Id + "'");
         // The answer is queued before the action is triggered, because the question is asked
         // while the action runs.
         C.scripted().answerText(QStringLiteral("Müdür'ün raporu"));
         F.ACloneReport->trigger();
         const testsupport::UiInteraction& Asked = C.scripted().asked().first();
         EXPECT_EQ(Asked.caption, QStringLiteral("Rapor Çoğalt"));
         EXPECT_EQ(Asked.text, QStringLiteral("Yani oluşacak rapor için başlık yazınız"));
         EXPECT_EQ(Asked.detail, QStringLiteral("Kopyası - Satışlar"));
         EXPECT_EQ(C.scripted().messageTexts(), QStringList{"Kopya rapor oluşturuldu!"});
         // The apostrophe is doubled for the SQL literal, and the stored title has a single one.
         const QString Copy = " FROM RT_REPORTS WHERE TITLE = 'Müdür''ün raporu'";
         ASSERT_EQ(C.rows("SELECT GUID" + Copy), 1);
         EXPECT_NE(C.cell("SELECT GUID" + Copy).toString(), Id);
         EXPECT_TRUE(C.cell("SELECT RPRNAME" + Copy).isNull());
         EXPECT_EQ(C.cell("SELECT PARENTID" + Copy).toInt(), 7);
         EXPECT_EQ(C.cell("SELECT ORDERNO" + Copy).toInt(), 3);
         EXPECT_EQ(C.cell("SELECT SQL" + Copy).toString(), SalesSql);
         EXPECT_NE(C.cell("SELECT REPORTID" + Copy),
                   C.cell("SELECT REPORTID FROM RT_REPORTS WHERE GUID = '" + Id + "'"));
         C.scripted().cancelInput();
         F.ACloneReportExecute();
         EXPECT_EQ(C.rows("SELECT GUID FROM RT_REPORTS"), 2) << "cancelled: nothing inserted";
     }},
    {"PreviousColumnStopsAtTheFirst",
     [](FrameDesignTest& T, TfrmDesign& F, TKrvReportDesigner&) {
         auto& C = static_cast<FrameDesignCases&>(T);
         grid::GridTableView* View = F.GridView();
         View->setFocusedColumn(C.column("MUSTERI_ADI"));
         EXPECT_FALSE(F.AFocusPreColumn->isEnabled());
         // Calling the handler directly gets past the disabled action, so the handler itself has
         // to stop at the first column.
         F.AFocusPreColumnExecute();
         EXPECT_EQ(View->focusedColumn(), C.column("MUSTERI_ADI"));
         F.AFocusNextColumn->trigger();
         F.AFocusNextColumn->trigger();
         EXPECT_EQ(View->focusedColumn(), C.column("TARIH"));
         EXPECT_EQ(F.AColCaption->text(), QStringLiteral("Tarih"));
         F.AFocusPreColumn->trigger();
         EXPECT_EQ(View->focusedColumn(), C.column("TUTAR"));
         F.AMoveColumnRight->trigger();
         EXPECT_EQ(C.column("TUTAR")->index(), 2);
         F.AMoveColumnLeft->trigger();
         // TUTAR stands at index 2 after the move to the right. Two moves bring it to 0, and the
         // third must change nothing.
         F.AMoveColumnLeft->trigger();
         F.AMoveColumnLeft->trigger();
         EXPECT_EQ(C.column("TUTAR")->index(), 0);
     }},
    {"PropertyRowsFollowTheEditorKind",
     [](FrameDesignTest& T, TfrmDesign& F, TKrvReportDesigner& R) {
         auto& C = static_cast<FrameDesignCases&>(T);
         // The rows a column has while no editor type is chosen. A type adds its own rows behind
         // them, and the expected lists are built that way.
         const QStringList Common = {"Alan Adı",
                                     "Başlık",
                                     "VarsayılanDeğer1",
                                     "VarsayılanDeğer2",
                                     "Görünürlük",
                                     "FiltredeOtomatikGörünür",
                                     "Tip"};
         F.GridView()->setFocusedColumn(C.column("TARIH"));
         C.select({"TARIH"});
         EXPECT_EQ(F.cxVerticalGrid1->rowCaptions(), Common);
         EXPECT_EQ(F.AColFilterCaption->text(), QStringLiteral("Tip Ata"));
         // Choosing the type rebuilds the table. The format and kind rows edited next exist only
         // from here on.
         C.editRow("Tip", "TcxDateEditProperties");
         EXPECT_EQ(F.cxVerticalGrid1->rowCaptions(),
                   (Common + QStringList{"Hizalama", "GörüntüBiçimi", "Tür"}));
         EXPECT_EQ(F.AColFilterCaption->text(), QStringLiteral("TcxDateEditProperties"));
         EXPECT_EQ(F.cxVerticalGrid1->rowValues("GörüntüBiçimi").first(), "dd.MM.yyyy");
         C.editRow("Tür", "ckTarihSaat");
         C.editRow("GörüntüBiçimi", "yyyy-MM-dd");
         C.editRow("Hizalama", "2");
         C.editRow("VarsayılanDeğer1", "BUGUN-1");
         C.editRow("FiltredeOtomatikGörünür", "Evet");
         grid::GridColumn* Date = C.column("TARIH");
         EXPECT_EQ(Date->editor().dateKind, grid::DateEditorKind::DateTime);
         EXPECT_EQ(Date->editor().displayFormat, "yyyy-MM-dd");
         EXPECT_EQ(Date->editor().alignment, grid::ColumnAlignment::Center);
         // The automatic display in the filter is kept in the column's tag, where "Evet" becomes
         // 1.
         EXPECT_EQ(Date->tag(), 1);
         // The display format goes to the dataset's field as well as to the column's editor.
         EXPECT_EQ(F.GridView()->dataset()->fieldByName("TARIH").displayFormat(), "yyyy-MM-dd");
         ASSERT_EQ(R.FDefaultValues.size(), 1);
         // The default is stored as the expression typed, not as the date it stands for.
         EXPECT_EQ(R.FDefaultValues.first().Expression, "BUGUN-1");
         C.editRow("Tip", "TcxLookupComboBoxProperties");
         EXPECT_EQ(F.cxVerticalGrid1->rowCaptions(),
                   (Common + QStringList{"Hizalama", "Sorgu", "AnahtarAlan", "ListelenecekAlan"}));
         C.editRow("Sorgu", "SATIS");
         C.editRow("AnahtarAlan", "TARIH");
         C.editRow("ListelenecekAlan", "MUSTERI_ADI");
         // The lookup source is kept in the column's header hint, so code that changes the hint
         // also changes the lookup.
         EXPECT_EQ(Date->headerHint(), "SATIS");
         EXPECT_EQ(Date->editor().keyFieldNames, "TARIH");
         C.editRow("Tip", "");
         EXPECT_EQ(F.cxVerticalGrid1->rowCaptions(), Common);
         // With a new focus the table shows KOD's own values, so the default given to TARIH must
         // not appear here.
         F.GridView()->setFocusedColumn(C.column("KOD"));
         EXPECT_EQ(F.cxVerticalGrid1->value("Alan Adı"), "KOD");
         EXPECT_EQ(F.cxVerticalGrid1->value("VarsayılanDeğer1"), "");
     }},
    {"ReportIdGoesToTheClipboardAsACall",
     [](FrameDesignTest& T, TfrmDesign& F, TKrvReportDesigner& R) {
         auto& C = static_cast<FrameDesignCases&>(T);
         F.txtReportIdPropertiesButtonClick();
         EXPECT_EQ(QGuiApplication::clipboard()->text(), "ShowReport('" + db::guidText(R.ReportId()) + "')");
         EXPECT_EQ(C.scripted().messageTexts(), QStringList{"Rapor Id bilgisi panoya kopyalandı."});
     }},
    {"LayoutActionsFollowTheTenByteRule",
     [](FrameDesignTest& T, TfrmDesign& F, TKrvReportDesigner& R) {
         auto& C = static_cast<FrameDesignCases&>(T);
         // Sets a layout of the given size and returns four digits for the actions: the two that
         // create a layout, then design, then clear. A 1 means enabled.
         const auto state = [&](const QByteArray& Design) {
             R.FastReportDesign() = Design;
             F.UpdateActions();
             return QString("%1%2%3%4")
                 .arg(int(F.ACreateFRDesing->isEnabled()))
                 .arg(int(F.ACreateFRDesingDM->isEnabled()))
                 .arg(int(F.ADesignFR->isEnabled()))
                 .arg(int(F.AClearFRDesign->isEnabled()));
         };
         EXPECT_EQ(state(""), "1100");
         // From one to nine bytes the layout counts both as present, so it can be designed or
         // cleared, and as too short, so it can be created anew. From ten bytes on the create
         // actions are off.
         EXPECT_EQ(state("x"), "1111");
         EXPECT_EQ(state("123456789"), "1111");
         EXPECT_EQ(state("1234567890"), "0011");
         // Declining the question must leave the layout untouched. The second round goes through
         // the action and accepts.
         C.scripted().answerNo();
         F.AClearFRDesignExecute();
         EXPECT_EQ(R.FastReportDesign(), "1234567890");
         C.scripted().answerYes();
         F.AClearFRDesign->trigger();
         EXPECT_TRUE(R.FastReportDesign().isEmpty());
         EXPECT_EQ(C.scripted().asked().last().text,
                   QStringLiteral("Rapor tasarımını silmek istediğinizden emin misiniz ?"));
     }},
    {"ResetColumnsForgetsTheLayout",
     [](FrameDesignTest& T, TfrmDesign& F, TKrvReportDesigner& R) {
         auto& C = static_cast<FrameDesignCases&>(T);
         C.column("TUTAR")->setCaption("X");
         // The default value points at the column itself, and the reset has to drop it together
         // with the layout.
         R.FDefaultValues.append({"1", C.column("TUTAR")});
         // The design is stored first, so the reset must forget the saved layout and not just what
         // the grid shows.
         SaveGridDesign(F.GridView(), &R);
         F.AResetColumns->trigger();
         EXPECT_EQ(C.column("TUTAR")->caption(), QString());
         EXPECT_TRUE(R.FDefaultValues.isEmpty());
         EXPECT_EQ(F.GridView()->columns().count(), 4);
         F.AHideAllColumns->trigger();
         EXPECT_TRUE(F.GridView()->columns().visibleColumns().isEmpty());
         F.AShowAllColumns->trigger();
         EXPECT_EQ(F.GridView()->columns().visibleColumns().size(), 4);
     }},
};

INSTANTIATE_TEST_SUITE_P(Edges, FrameDesignCases, testing::ValuesIn(FrameCases),
                         [](const testing::TestParamInfo<FrameCase>& Info) {
                             // The case name becomes part of the test's name, so it has to be
                             // unique and made of letters, digits or underscores.
                             return std::string(Info.param.name);
                         });

TEST_F(FrameDesignTest, TheColumnChooserShowsHidesAndMovesColumnsUnderTheirCaptions)
{
    TKrvReportDesigner* Report = loaded();
    grid::GridTableView* View = frame->GridView();
    EXPECT_EQ(View->columnCustomization(), grid::ColumnCustomization::WithReordering);
    select({"TUTAR"});
    View->setFocusedColumn(column("TUTAR"));
    editRow(QStringLiteral("Başlık"), QStringLiteral("Tutar (TL)"));

    // The caption edit above has already allowed saving. The flag is cleared so that the click on
    // the chooser's button is what turns the action on again.
    Report->SetDesigned(false);
    frame->UpdateActions();
    ASSERT_FALSE(frame->ASaveReport->isEnabled());
    ASSERT_NE(View->customizationButton(), nullptr);
    View->customizationButton()->click();
    auto* Popup = View->findChild<grid::ColumnCustomizationPopup*>();
    ASSERT_NE(Popup, nullptr);
    EXPECT_TRUE(frame->ASaveReport->isEnabled()) << "what the chooser changes can be saved";
    // TUTAR shows its own caption, and the other entries fall back to the labels of their fields.
    const QStringList Captions{"Musteri Adi", "Tutar (TL)", "Tarih", "Kod"};
    const auto entries = [&] {
        QStringList Out;
        for (int I = 0; I < Popup->entryCount(); ++I)
            Out << Popup->entryCaption(I);
        return Out;
    };
    EXPECT_EQ(entries(), Captions);
    // The captions are spoilt on purpose, so that the comparison after the hook cannot pass with
    // texts the popup had before.
    for (int I = 0; I < Popup->entryCount(); ++I)
        Popup->setEntryCaption(I, QStringLiteral("?"));
    frame->CustomizationPopupShow(Popup);
    EXPECT_EQ(entries(), Captions) << "the hook gives every entry its column's caption";

    Popup->setEntryChecked(0, false);
    EXPECT_FALSE(column("MUSTERI_ADI")->isVisible());
    // Entry 3 is KOD, the last field of the SQL, and it moves to the front of both the list and
    // the header.
    ASSERT_TRUE(Popup->moveEntry(3, 0));
    EXPECT_EQ(View->header()->visualIndex(column("KOD")->index()), 0);
    Popup->close();

    // The order and the visibility survive a re-run of the SQL.
    frame->ExecuteQuery();
    EXPECT_EQ(View->header()->visualIndex(column("KOD")->index()), 0);
    EXPECT_FALSE(column("MUSTERI_ADI")->isVisible());
    // No save has taken place: running the SQL again writes the grid's state into the definition
    // first and reads it back from there.
    EXPECT_TRUE(Report->GridDesign().contains("Caption=Tutar (TL)"));

    // The column tools act on every column.
    frame->AHideAllColumns->trigger();
    for (const grid::GridColumn* Column : View->columns().all())
        EXPECT_FALSE(Column->isVisible()) << Column->fieldName().toStdString();
    frame->AShowAllColumns->trigger();
    for (const grid::GridColumn* Column : View->columns().all())
        EXPECT_TRUE(Column->isVisible()) << Column->fieldName().toStdString();
}

TEST_F(FrameDesignTest, SaveAndReloadGiveTheSameGridDesign)
{
    TKrvReportDesigner* Report = loaded();
    grid::GridColumn* Amount = column("TUTAR");
    select({"TUTAR"});
    frame->GridView()->setFocusedColumn(Amount);
    editRow("Başlık", QStringLiteral("Tutar ₺ (ğüşiöç)"));
    // The currency type comes before the format, because the format row belongs to the type.
    editRow("Tip", "TcxCurrencyEditProperties");
    editRow("GörüntüBiçimi", "#,##0.00");
    // Doubled quotes inside a quoted text have to come through the stored design unchanged.
    editRow("VarsayılanDeğer2", "'x''y'");
    frame->PopupOnFooter(Amount, false);
    frame->mnuToplamClick(1);
    column("KOD")->setVisible(false);
    // The hidden column is moved to the front, so the design has to carry a column's place even
    // when it is not visible.
    frame->GridView()->columns().move(column("KOD"), 0);
    int Saved = 0;
    // Counts a call only when it passes the report that was saved.
    frame->OnReportSaved = [&](TKrvReportDesigner* D) { Saved += D == Report; };
    frame->ASaveReport->trigger();
    EXPECT_EQ(Saved, 1);
    const QByteArray Stored = Report->GridDesign();
    EXPECT_TRUE(QString::fromUtf8(Stored).contains(QStringLiteral("Caption=Tutar ₺ (ğüşiöç)")));

    auto Again = definition();
    Again->LoadReport(db::guidText(Report->ReportId()), false);
    // Drops a leading byte order mark, which decodes to U+FEFF, so that two designs differing in
    // nothing but the mark count as equal.
    const auto text = [](const QByteArray& Design) {
        QString Text = QString::fromUtf8(Design);
        return Text.startsWith(QChar(0xFEFF)) ? Text.mid(1) : Text;
    };
    EXPECT_EQ(text(Again->GridDesign()), text(Stored));
    TfrmDesign Second;
    Second.Load(Again.get());
    // Writes the second grid's state over the reloaded design. Equal text then shows that nothing
    // is lost on the way from the design into a grid and back.
    SaveGridDesign(Second.GridView(), Again.get());
    EXPECT_EQ(text(Again->GridDesign()), text(Stored));
    EXPECT_EQ(Second.GridView()->columns().at(0)->fieldName(), "KOD");
    // The list has an entry for each of the four columns, although a second default was given to
    // TUTAR alone.
    EXPECT_EQ(Again->FDefaultValues2.size(), 4);
}

TEST_F(FrameDesignTest, BadInputKeepsTheFrameUsable)
{
    TKrvReportDesigner* Report = loaded();
    column("TUTAR")->setCaption("Tutar");
    frame->FMemo->setPlainText(QStringLiteral("SELECT NOPE FROM SATIS"));
    // The error reaches the caller. By then the columns must not have been cleared, as the next
    // two checks show.
    EXPECT_THROW(frame->ExecuteQuery(), db::DbError);
    EXPECT_EQ(frame->GridView()->columns().count(), 4) << "the grid keeps its state";
    EXPECT_EQ(column("TUTAR")->caption(), "Tutar");

    // Text made of blanks and line ends counts as no SQL, and the run ends without an error.
    frame->FMemo->setPlainText(QStringLiteral("   \r\n "));
    EXPECT_NO_THROW(frame->ExecuteQuery());

    exec({"CREATE TABLE \"MÜŞTERİ\" (\"ADI SOYADI\" NVARCHAR(30), NOTU NVARCHAR(30))",
          "INSERT INTO \"MÜŞTERİ\" VALUES ('Çağrı Öztürk', 'O''Neil \"x\"')"});
    // The table was created with double quotes and is asked for in square brackets, with letters
    // outside ASCII in its name and an apostrophe in the pattern.
    frame->FMemo->setPlainText(QStringLiteral("SELECT * FROM [MÜŞTERİ] WHERE NOTU LIKE 'O''N%'"));
    frame->ExecuteQuery();
    ASSERT_EQ(frame->GridView()->columns().count(), 2);
    EXPECT_EQ(frame->GridView()->cellText(0, column("ADI SOYADI")), QStringLiteral("Çağrı Öztürk"));
    EXPECT_EQ(frame->GridView()->cellText(0, column("NOTU")), QStringLiteral("O'Neil \"x\""));

    Report->SetReportSql(SalesSql);
    // The width is no number. The message names the column, loading goes on, and the caption read
    // before the bad width is kept.
    Report->GridDesign() = "[TUTAR]\r\nCaption=Bozuk\r\nWidth=geniş\r\n[KOD]\r\nCaption=Kod\r\n";
    frame->Load(Report);
    EXPECT_EQ(ui.messageTexts().value(0),
              QStringLiteral("Grid tasarım okunurken hata oluştu.\r   Alan : TUTAR"));
    EXPECT_EQ(frame->GridView()->columns().count(), 4);
    EXPECT_EQ(column("TUTAR")->caption(), "Bozuk");
}

TEST_F(FrameDesignTest, TheCloneStatementOnSqlServer)
{
    TKrvReportDesigner* Report = loaded();
    db::Connection Recorded("RecordedList");
    db::RecordingBackend& Backend = recordedSqlServer(Recorded);
    // The clone goes through the connection for definitions, so swapping this one is enough to
    // record its statement instead of running it.
    Report->SetCnnList(&Recorded);
    frame->SetDatabaseName("DIVEROVIVI");
    // These columns are copied as they are. GUID, TITLE and RPRNAME get new values in the
    // statement, and REPORTID is left out, so a new table column that a clone should keep has to
    // be added here.
    const QString Columns =
        "[KULLANICI_ID], [SOL], [UST], [GENISLIK], [YUKSEKLIK], [BASLIK], [MESAJ], [SILINDI], "
        "[RENK], [GORUNURLUK], [YENI_MI], [TARIH], [FIRMAID], [STAKIPID], [REPORTTYPE], "
        "[MODULEID], [SQL], [GRIDDESIGN], [FRDESIGN], [PAGEDESIGN], [STYLESNAME], [DEFAULTFORMAT], "
        "[PARENTID], [VIEW1], [VIEW2], [VIEW3], [VIEW4], [VIEW5], [ORDERNO], [VIEW1_TITLE], "
        "[VIEW2_TITLE], [VIEW3_TITLE], [VIEW4_TITLE], [VIEW5_TITLE], [PIVOTDESIGN], [PIVOT_VIEW1], "
        "[PIVOT_VIEW2], [PIVOT_VIEW3], [PIVOT_VIEW4], [PIVOT_VIEW5], [MASTERGUID], [KEYFIELDS]";
    ui.answerText("A'B");
    frame->ACloneReportExecute();
    ASSERT_EQ(Backend.statements().size(), 1);
    const QString Sql = Backend.statements().first();
    // The new GUID differs on each run, so it is taken from between the first two quotes of the
    // statement and put into the expected text.
    const QString NewGuid = Sql.section('\'', 1, 1);
    EXPECT_EQ(db::parseGuidText(NewGuid).isNull(), false);
    EXPECT_TRUE(NewGuid.startsWith('{'));
    EXPECT_EQ(Sql, "INSERT INTO DIVEROVIVI..RT_REPORTS ([GUID], TITLE, RPRNAME, " + Columns +
                       ")\r\nSELECT '" + NewGuid + "', 'A''B', NULL, " + Columns +
                       "\r\nFROM DIVEROVIVI..RT_REPORTS WHERE [GUID] = '" + db::guidText(Report->ReportId()) +
                       "'");
    // The recorded connection is a local that ends with this test, while the report lives until
    // TearDown, so the report gets its former connection back.
    Report->SetCnnList(FSDM->DBSetup);
}

TEST_F(FrameDesignTest, FreeAllForgetsTheDefinition)
{
    loaded();
    frame->FreeAll();
    EXPECT_EQ(frame->GridView(), nullptr);
    EXPECT_EQ(frame->Designer(), nullptr);
    EXPECT_FALSE(frame->AExecuteQuery->isEnabled());
    // The handler is called directly, past the disabled action, and has to cope with having no
    // definition.
    EXPECT_NO_THROW(frame->AExecuteQueryExecute());
    EXPECT_TRUE(frame->SelectedCells().isEmpty());
}

TEST_F(FrameDesignTest, TheServerVersionReplacesTheLocalOneUntilSaved)
{
    TKrvReportDesigner* Report = loaded();
    const QString Central = folder.filePath("DB/STD_REPORTS.db");
    FSDM->dbKORVANA->setConnectionString(db::ConnectionString::jetFile(Central));
    // After this the central database has the table the insert below needs, but no row for this
    // report yet.
    TKrvReportDesigner::DBBakim(*FSDM->dbKORVANA);
    // The user sees the message first, and the silent exception then ends the operation. The
    // handler is called directly so that the exception can be caught here.
    EXPECT_THROW(frame->AUpdateFromServerExecute(), stop::SilentAbort);
    EXPECT_EQ(ui.messageTexts(), QStringList{"Sunucuda kopyası bulunamadı!"});

    // The row carries the GUID of the local report, which is how its counterpart is found.
    FSDM->dbKORVANA->execute("INSERT INTO RT_REPORTS (GUID, TITLE, SQL, MODULEID, KEYFIELDS) VALUES ('" +
                             db::guidText(Report->ReportId()) +
                             "', 'Sunucu', 'SELECT KOD, TUTAR FROM SATIS', 1, 'KOD')");
    frame->AUpdateFromServer->trigger();
    EXPECT_EQ(frame->txtReportTitle->text(), QStringLiteral("Sunucu"));
    EXPECT_EQ(frame->GridView()->columns().count(), 2);
    EXPECT_EQ(frame->GridView()->serverModel()->keyFieldNames(), QStringList{"KOD"});
    // The definition now holds the server's content but is still tied to the local connections and
    // does not count as new. That is why the later save changes the local row.
    EXPECT_EQ(Report->Cnn(), FSDM->DB);
    EXPECT_EQ(Report->CnnList(), FSDM->DBSetup);
    EXPECT_EQ(Report->FDBName, QStringLiteral("DIVEROVIVI"));
    EXPECT_FALSE(Report->isNew());
    EXPECT_TRUE(frame->ASaveReport->isEnabled());
    EXPECT_EQ(value(*FSDM->DBSetup, "SELECT TITLE FROM RT_REPORTS").toString(), QStringLiteral("Satışlar"))
        << "the local row changes only on save";
    frame->ASaveReportExecute();
    EXPECT_EQ(value(*FSDM->DBSetup, "SELECT TITLE FROM RT_REPORTS").toString(), QStringLiteral("Sunucu"));
}

TEST_F(FrameDesignTest, AnRprFileBecomesTheShownDefinition)
{
    TKrvReportDesigner* Report = loaded();
    ui.cancelFile();
    frame->AOpenRprExecute();
    // The same object must still be shown. After a real import the frame shows another one.
    EXPECT_EQ(frame->Designer(), Report) << "cancelled: nothing changes";
    folder.writeFile("RPR/SATIS.rpr", "select KOD, TUTAR from SATIS\r\n\r\n  SATIŞ LİSTESİ\r\nKod  Tutar\r\n"
                                      "---- ------\r\n^KOD ^TUTAR\r\n");
    ui.answerFile(folder.filePath("RPR/SATIS.rpr"));
    frame->AOpenRpr->trigger();
    TKrvReportDesigner* Imported = frame->Designer();
    ASSERT_NE(Imported, Report);
    // The imported report must get the same connections as the one it replaces, or it could
    // neither run its SQL nor be saved.
    EXPECT_EQ(Imported->Cnn(), FSDM->DB);
    EXPECT_EQ(Imported->CnnList(), FSDM->DBSetup);
    EXPECT_EQ(frame->txtReportTitle->text(), QStringLiteral("SATIŞ LİSTESİ"));
    EXPECT_EQ(column("KOD")->caption(), QStringLiteral("Kod"));
    EXPECT_EQ(frame->GridView()->columns().count(), 2);
}

TEST_F(FrameDesignTest, ReportEngineLayoutActions)
{
    TKrvReportDesigner* Report = loaded();
    int Designed = 0;
    int Shown = 0;
    int Pages = 0;
    // The designer window is replaced by a counter, so no action here waits for a user.
    fReportToolDM().OpenDesigner = [&](report::Report&) { ++Designed; };
    frame->ShowPreparedReport = [&](report::Report& R) {
        ++Shown;
        // Prepares the report as a viewer would and notes the pages; -1 marks a failed
        // preparation, which the check for more than 0 pages catches.
        Pages = R.prepare() ? R.preparedReport()->pageCount() : -1;
    };
    // Without a stored layout one is built just for showing, so the definition stays empty.
    frame->AShowAsFR->trigger();
    EXPECT_EQ(Shown, 1);
    EXPECT_GT(Pages, 0);
    EXPECT_TRUE(Report->FastReportDesign().isEmpty()) << "shown, not kept";
    EXPECT_EQ(Designed, 0);

    frame->ACreateFRDesingDM->trigger();
    EXPECT_EQ(Designed, 1);
    // Ten bytes are the limit from which the layout counts as present, so creating is off and
    // designing is on afterwards.
    EXPECT_GE(Report->FastReportDesign().size(), 10);
    EXPECT_TRUE(Report->isDesigned());
    EXPECT_FALSE(frame->ACreateFRDesing->isEnabled());
    EXPECT_TRUE(frame->ADesignFR->isEnabled());
    frame->ADesignFR->trigger();
    EXPECT_EQ(Designed, 2);
    const QByteArray Design = Report->FastReportDesign();
    // With a layout in place, showing uses it and must not change a byte of it.
    frame->AShowAsFR->trigger();
    EXPECT_EQ(Shown, 2);
    EXPECT_EQ(Report->FastReportDesign(), Design);
}

TEST_F(FrameDesignTest, TheWizardsTextBecomesTheSql)
{
    TKrvReportDesigner* Report = loaded();
    // Registered before the action is triggered, since the trigger returns only after the wizard
    // has closed. The cast relies on the wizard being the next modal window.
    testsupport::onNextModal([](QWidget* Modal) {
        auto* Wizard = static_cast<TFReportingTableWizard*>(Modal);
        Wizard->txtTables->setCurrentText("SATIS");
        Wizard->lstFields->findItems("KOD", Qt::MatchExactly).first()->setCheckState(Qt::Checked);
        Wizard->btnOk->click();
    });
    frame->ASqlWizard->trigger();
    EXPECT_EQ(frame->FMemo->toPlainText(), QStringLiteral("SELECT TOP 100 PERCENT \n     KOD  \nFROM SATIS"));
    // The definition keeps the SQL line by line, split at the line feeds and with the blanks at
    // the line ends preserved.
    EXPECT_EQ(Report->ReportSql(), (QStringList{"SELECT TOP 100 PERCENT ", "     KOD  ", "FROM SATIS"}));
    // The text in SQL Server's form also runs on the fixture's connection and returns the one
    // checked field.
    frame->AExecuteQuery->trigger();
    EXPECT_EQ(frame->GridView()->columns().count(), 1);
    testsupport::clickOnNextModal("btnCancel");
    frame->ASqlWizardExecute();
    EXPECT_EQ(Report->ReportSql().size(), 3) << "cancelled: the SQL stays";
}

TEST_F(FrameDesignTest, PageSetupAndThePivotDesignTravelWithTheReport)
{
    TKrvReportDesigner* Report = loaded();
    // Quotes and a letter outside ASCII show that the pivot design is stored and read back byte
    // for byte.
    Report->PivotDesign() = QByteArray("<pivot rows=\"KOD\"/> çapraz");
    Report->SetDesigned(false);
    // Accepting the dialog is what marks the report as designed, after the flag was cleared above.
    testsupport::onNextModal([](QWidget* Modal) { static_cast<QDialog*>(Modal)->accept(); });
    frame->APageSetup->trigger();
    EXPECT_TRUE(Report->isDesigned());
    frame->ASaveReportExecute();
    EXPECT_GT(Report->PreviewDesign().size(), 10);
    auto Again = definition();
    Again->LoadReport(db::guidText(Report->ReportId()), false);
    EXPECT_EQ(Again->PivotDesign(), QByteArray("<pivot rows=\"KOD\"/> çapraz"));
    // The page setup is compared after a fresh load, so it comes from the stored row and not from
    // memory.
    EXPECT_EQ(Again->PreviewDesign(), Report->PreviewDesign());
}

TEST_F(FrameDesignTest, ShowReportRunsTheReportByItsId)
{
    // A report without SQL still loads and just has no columns. Running it gives a message instead
    // of an error.
    loaded(QString(), QStringLiteral("Boş"));
    EXPECT_EQ(frame->GridView()->columns().count(), 0);
    frame->AShowReport->trigger();
    EXPECT_EQ(ui.messageTexts(), QStringList{"Raporun Sql i yok!"});
}

TEST_F(FrameDesignTest, TheGridPreviewPrintsTheGridUnderTheTitle)
{
    loaded();
    frame->txtReportTitle->setText(QStringLiteral("Şubat Satışları"));
    QString Shown;
    testsupport::onNextModal([&](QWidget* Modal) {
        // The class name serves as proof that a window opened at all. Closing it lets the trigger
        // below return.
        Shown = Modal->metaObject()->className();
        Modal->close();
    });
    frame->AShowGridPreview->trigger();
    EXPECT_FALSE(Shown.isEmpty());
    // The title comes from the edit field as it stands, without a save before the preview.
    EXPECT_EQ(fReportToolDM().CompPrinterLink1->pageSettings().title, QStringLiteral("Şubat Satışları"));
    // Two rows and their footer fit on one page.
    EXPECT_EQ(fReportToolDM().CompPrinterLink1->prepare()->pageCount(), 1);
}

} // namespace
