/*
 * Tests the chooser that lists report files from a folder and previews, mails, copies, deletes or
 * renames them. The fixture builds a folder with one report, a four-row dataset and a grid over
 * it, and binds that dataset to the shared FFastReport3 object. Grid, report and chooser thus work
 * on the same cursor: a test selects rows by bookmark, runs a command, and checks which record was
 * current. Dialogs block, so answers and modal handlers are queued before the command that needs
 * them. Mail goes to a shell script whose log stands for the messages sent.
 */
#include "reporting/ReportingFixture.h"

#include "core/data/Config.h"
#include "core/state/ProgramGlobals.h"
#include "forms/base/ListFormOutput.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/report/model/Report.h"
#include "platform/ui/PrinterList.h"
#include "reporting/export/DesktopMail.h"
#include "reporting/hosts/FastReport3.h"
#include "reporting/hosts/MasterDataSet.h"
#include "reporting/queryform/RaporSec.h"

#include "support/ModalDriver.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>

namespace {

class RaporSecTest : public ReportingFixture
{
protected:
    void SetUp() override
    {
        ReportingFixture::SetUp();
        exec({QStringLiteral(
                  "CREATE TABLE OTEL (OTEL NVARCHAR(60), ODASAYI INT, KISISAYI INT, UNVAN NVARCHAR(60))"),
              QStringLiteral("INSERT INTO OTEL VALUES ('OTEL KORVANA', 1, 1, 'KORVANA')"),
              QStringLiteral("CREATE TABLE KISI (KISIID INT, ADI NVARCHAR(20), EMAIL NVARCHAR(40))")});
        for (int i = 1; i <= 4; ++i)
            exec({QStringLiteral("INSERT INTO KISI VALUES (%1, 'Ad%1', 'kisi%1@otel.test')").arg(i)});
        // The trailing slash matters: file paths are made by plain concatenation, as in reports +
        // "Liste.fr3".
        reports = folder.filePath(QStringLiteral("RPRTSR/FKISI/"));
        QDir().mkpath(reports);
        TFFastReport3 design;
        design.fr->saveToFile(reports + QStringLiteral("Liste.fr3"));
        list = open(QStringLiteral("SELECT * FROM KISI ORDER BY KISIID"));
        source.setDataset(list);
        view.setDataSource(&source);
        view.setMultiSelect(true);
        chooser.SetFolder(reports);
        chooser.DBG = &view;
        TFFastReport3::PrepareForm(0);
        adapter = std::make_unique<MasterDataSet>(list);
        FFastReport3->BindDataSet(QStringLiteral("frDB"), adapter.get());
        composerLog = folder.filePath(QStringLiteral("composer.log"));
        const QString script = folder.writeFile(
            QStringLiteral("composer.sh"), ("#!/bin/sh\necho \"$@\" >> '" + composerLog + "'\n").toUtf8());
        // Without the execute bit the script could not be started as a program.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        savedProgram = DesktopMailProgram();
        DesktopMailProgram() = script;
    }

    // The shared report was given the adapter as a raw pointer, so it is freed first, then the
    // adapter, and last what the base fixture holds. The mail program is a global and has to be
    // put back for later tests.
    void TearDown() override
    {
        DesktopMailProgram() = savedProgram;
        FreeFastReport3();
        adapter.reset();
        ReportingFixture::TearDown();
    }

    // One entry per mail. A log that was never written gives an empty list, and skipping empty
    // parts drops the piece after the last newline.
    QStringList composerCalls()
    {
        QFile file(composerLog);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // Lists files only, sorted by name, so a subfolder such as SIL does not appear in the result.
    QStringList files(const QString& Folder) { return QDir(Folder).entryList(QDir::Files, QDir::Name); }

    QString reports;
    db::Dataset* list = nullptr;
    db::DataSource source;
    grid::GridTableView view;
    TFRaporSec chooser;
    std::unique_ptr<MasterDataSet> adapter;
    QString composerLog;
    QString savedProgram;
};

TEST_F(RaporSecTest, ThreeSelectedRowsMailThreeTimesEachWithItsRecord)
{
    // Rows count from 0 and record numbers from 1, so 0, 1, 3 select records 1, 2 and 4. The gap
    // at record 3 makes a run over consecutive rows fail.
    for (int row : {0, 1, 3}) {
        list->setRecNo(row + 1);
        view.selectBookmark(list->bookmark());
    }
    chooser.SBMailClick();
    const QStringList calls = composerCalls();
    ASSERT_EQ(calls.size(), 3);
    EXPECT_TRUE(calls[0].endsWith(QStringLiteral("kisi1@otel.test"))) << calls[0].toStdString();
    EXPECT_TRUE(calls[1].endsWith(QStringLiteral("kisi2@otel.test")));
    EXPECT_TRUE(calls[2].endsWith(QStringLiteral("kisi4@otel.test")));
    EXPECT_TRUE(calls[0].contains(QStringLiteral("--attach")));
    EXPECT_EQ(CurrentReportName, reports + QStringLiteral("Liste.fr3"));
}

TEST_F(RaporSecTest, InGridModeEachSelectedRowGetsItsOwnPreview)
{
    for (int row : {0, 2, 3}) {
        list->setRecNo(row + 1);
        view.selectBookmark(list->bookmark());
    }
    QList<int> previewed;
    // Notes the record that is current while the preview is open, then closes it so that the
    // blocked command can go on to the next row.
    const auto closePreview = [&](QWidget* modal) {
        previewed << list->fieldByName(QStringLiteral("KISIID")).asInteger();
        modal->close();
    };
    view.setGridMode(true);
    // One handler serves one modal, so three previews need three of them.
    for (int i = 0; i < 3; ++i)
        testsupport::onNextModal(closePreview);
    chooser.btnekranClick();
    EXPECT_EQ(previewed, QList<int>({1, 3, 4}));

    // The three rows stay selected, yet only one more preview is expected: 3 + 1 = 4.
    view.setGridMode(false);
    testsupport::onNextModal(closePreview);
    chooser.btnekranClick();
    EXPECT_EQ(previewed.size(), 4) << "outside grid mode: one preview";
}

TEST_F(RaporSecTest, CopiesAndDeletionsAreNumbered)
{
    chooser.KopyalaExecute();
    // The original is picked again, so both copies come from Liste.fr3 and the second must take
    // number 2 because 1 exists.
    chooser.RFLB->setCurrentRow(0);
    chooser.KopyalaExecute();
    EXPECT_EQ(files(reports), QStringList({QStringLiteral("Liste.fr3"), QStringLiteral("Liste.fr3 Kopya 1"),
                                           QStringLiteral("Liste.fr3 Kopya 2")}));
    // One yes for each of the two deletions below.
    ui.answerYes().answerYes();
    chooser.RFLB->setCurrentRow(0);
    chooser.RaporSilExecute();
    // Puts a file back under the deleted name, so that the second deletion meets an existing Sil-1
    // and has to use Sil-2. The copy is made outside the chooser, hence the RefreshList before a
    // row is picked.
    QFile::copy(reports + QStringLiteral("Liste.fr3 Kopya 1"), reports + QStringLiteral("Liste.fr3"));
    chooser.RefreshList();
    chooser.RFLB->setCurrentRow(0);
    chooser.RaporSilExecute();
    EXPECT_EQ(files(reports + QStringLiteral("SIL")),
              QStringList({QStringLiteral("Liste.fr3 Sil-1"), QStringLiteral("Liste.fr3 Sil-2")}));
}

TEST_F(RaporSecTest, RenameKeepsTheNameInsideTheFolder)
{
    // The path leading out of the folder must throw. The final listing holds Yeni.fr3 alone, so
    // the refused attempt left the report in place for the second one.
    ui.answerText(QStringLiteral("../Disari.fr3"));
    EXPECT_ANY_THROW(chooser.YenidenAdlandirExecute());
    ui.answerText(QStringLiteral("Yeni.fr3"));
    chooser.YenidenAdlandirExecute();
    EXPECT_EQ(files(reports), QStringList{QStringLiteral("Yeni.fr3")});
}

TEST_F(RaporSecTest, LevelFourSeesNoDesignPanelAndPinnedPrinterComesFromTheSecondShowing)
{
    UserLevel = 4;
    chooser.FormShow();
    EXPECT_TRUE(chooser.TasPanel->isHidden());
    chooser.CBPrinter->addItems({QStringLiteral("Lazer"), QStringLiteral("Nokta")});
    WriteConfig(QStringLiteral("Rapor Seç"), QStringLiteral("Form Adı bazinda Yazici Sabitlensin"),
                QStringLiteral("1"));
    chooser.FormShow(); // reads the per-report mode for the next showing
    // Nokta is pinned, then the box is moved to Lazer. Finding Nokta after the next showing
    // therefore proves that it came from the pinned value and not from the box.
    chooser.CBPrinter->setCurrentIndex(1);
    chooser.PrnYaziciSabitleExecute();
    chooser.CBPrinter->setCurrentIndex(0);
    chooser.FormShow();
    EXPECT_EQ(chooser.CBPrinter->currentText(), QStringLiteral("Nokta"));
}

// The kept chooser's printer box lists the program's printers, as the database chooser's does.
TEST_F(RaporSecTest, ThePrinterBoxListsTheProgramsPrinters)
{
    class TwoPrinters : public ui::PrinterList
    {
    public:
        QStringList printerNames() const override { return {"Lazer", "Nokta"}; }
        QString defaultPrinterName() const override { return "Lazer"; }
    } printers;
    // The list is installed as a pointer to a local object, so it is reset to null before the test
    // returns.
    ui::setPrinterList(&printers);
    QStringList listed;
    // Queued before the chooser is shown; the names are read while it is open, and closing it lets
    // ShowFileReportChooser return.
    testsupport::onNextModal([&listed](QWidget*) {
        TFRaporSec* shown = FileReportChooser();
        for (int i = 0; shown && i < shown->CBPrinter->count(); ++i)
            listed << shown->CBPrinter->itemText(i);
        shown->close();
    });
    TFileReportChooserRequest request;
    request.Folder = reports;
    request.ListDataSet = list;
    request.DBG = &view;
    ShowFileReportChooser(request);
    ReleaseFileReportChooser();
    ui::setPrinterList(nullptr);
    EXPECT_EQ(listed, QStringList({"Lazer", "Nokta"}));
}

} // namespace
