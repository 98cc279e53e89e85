#include "reporting/ReportingFixture.h"

#include "core/DataModuleCreate.h"
#include "core/state/ProgramGlobals.h"
#include "forms/base/FormFactory.h"
#include "forms/controls/TPrnCom.h"
#include "platform/print/CupsRawTarget.h"
#include "platform/ui/PrinterList.h"
#include "reporting/textreport/Cikti.h"
#include "reporting/textreport/DosCikti.h"
#include "reporting/textreport/DosOutput.h"
#include "reporting/textreport/TextReport.h"
#include "reporting/textreport/Tranprn.h"
#include "support/ModalDriver.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTest>

using testsupport::flushDeferredDeletes;

namespace {

// One printer, the default; the spooler is never asked.
class OnePrinter : public ui::PrinterList
{
public:
    QStringList printerNames() const override { return {"Nokta"}; }
    QString defaultPrinterName() const override { return "Nokta"; }
};

// Takes the job and notes, at each block, whether the printer choice that
// started it is still a live window.
class WatchingTarget : public print::RawPrintTarget
{
public:
    WatchingTarget(const QPointer<QWidget>& Dialog, QStringList& Notes) : dialog(Dialog), notes(Notes) {}
    bool openPrinter(const QString& Name) override
    {
        notes << "open " + Name;
        return true;
    }
    bool startDocument(const QString&) override { return true; }
    bool write(const QByteArray&) override
    {
        notes << (dialog ? "choice alive" : "choice freed");
        return true;
    }
    bool endDocument() override { return true; }
    void abortDocument() override {}
    void closePrinter() override {}
    QString errorText() const override { return {}; }

private:
    const QPointer<QWidget>& dialog;
    QStringList& notes;
};

class PrinterChoiceTest : public ReportingFixture
{
protected:
    void SetUp() override
    {
        ReportingFixture::SetUp();
        ui::setPrinterList(&printers);
        TranPrn1().SetTargetFactory([this] { return std::make_unique<WatchingTarget>(choice, notes); });
    }
    void TearDown() override
    {
        TranPrn1().SetTargetFactory([] { return std::make_unique<print::CupsRawTarget>(); });
        ui::setPrinterList(nullptr);
        ReportingFixture::TearDown();
    }

    // The next modal window is the printer choice: noted, then "Ya&zdir".
    void printOnTheNextChoice()
    {
        testsupport::onNextModal([this](QWidget* Modal) {
            choice = qobject_cast<TFDosCikti*>(Modal);
            ASSERT_FALSE(choice.isNull()) << Modal->metaObject()->className();
            static_cast<TFDosCikti*>(Modal)->BitBtn1->click();
        });
    }

    OnePrinter printers;
    QPointer<QWidget> choice;
    QStringList notes;
};

} // namespace

// The viewer's F5 frees the choice itself after the job: the job is sent
// while the choice is alive, and it is freed once.
TEST_F(PrinterChoiceTest, TheViewersRawPrintSendsTheJobWhileTheChoiceLivesAndFreesItOnce)
{
    TFCikti* viewer = CreateForm<TFCikti>();
    viewer->SetLines({"Başlık", "ADI   TUTAR", "----- -----", "Ayşe  1,50"});
    viewer->show();
    printOnTheNextChoice();
    QTest::keyClick(viewer->M, Qt::Key_F5);
    EXPECT_EQ(notes, QStringList({"open Nokta", "choice alive"}));
    flushDeferredDeletes();
    EXPECT_TRUE(choice.isNull());
    DestroyForm(viewer);
    flushDeferredDeletes();
}

// The engine's printer output with a name that matches no printer lets the
// operator choose: the job goes to the chosen queue while the choice lives,
// and the choice is freed once.
TEST_F(PrinterChoiceTest, TheEnginesPrinterOutputWithAnUnknownNameSendsTheJobToTheChosenQueue)
{
    exec({"CREATE TABLE PTARIH (TARIH DATETIME)", "INSERT INTO PTARIH VALUES ('2024-01-31')"});
    writeLayout("FKART.RPF", {"Kart"});
    ListOutputType = 9;
    printOnTheNextChoice();
    EXPECT_TRUE(PrintTextReport("FKART.RPF", nullptr, nullptr, "Yok"));
    ListOutputType = 0;
    EXPECT_EQ(notes, QStringList({"open Nokta", "choice alive"}));
    ASSERT_FALSE(choice.isNull()) << "the choice was freed before control went back to the event loop";
    flushDeferredDeletes();
    EXPECT_TRUE(choice.isNull());
}

// A modal window that frees itself on close is still there for the caller
// after ShowModal, through event processing, and its caller's free is the
// only one.
TEST_F(PrinterChoiceTest, AFreeOnCloseWindowOutlivesItsModalShowUntilItsCallerReturns)
{
    QPointer<TFDosCikti> dialog = CreateForm<TFDosCikti>();
    int destroyed = 0;
    QObject::connect(dialog, &QObject::destroyed, [&destroyed] { ++destroyed; });
    testsupport::clickOnNextModal("BitBtn1");
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    QCoreApplication::processEvents();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_EQ(dialog->PCB->currentText(), "Nokta");
    DestroyForm(dialog);
    flushDeferredDeletes();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(destroyed, 1);
}

// Idle, the progress bar is not shown (it would look like an empty edit box).
TEST_F(PrinterChoiceTest, TheProgressBarShowsOnlyWhileItMoves)
{
    QPointer<TFDosCikti> dialog = CreateForm<TFDosCikti>();
    dialog->show();
    EXPECT_FALSE(dialog->ProgressBar1->isVisible());
    dialog->ProgressBar1->setValue(40);
    EXPECT_TRUE(dialog->ProgressBar1->isVisible());
    dialog->ProgressBar1->setValue(0);
    EXPECT_FALSE(dialog->ProgressBar1->isVisible());
    DestroyForm(dialog);
    flushDeferredDeletes();
}
