/*
 * Sends print jobs the whole way from report lines through the spool file to a print target, and
 * checks the bytes that arrive and the messages shown on failure. WriteDosOutput and
 * WriteTicketOutput print through the shared TranPrn1(), whose target factory decides where a job
 * ends: a CUPS queue, or a file sink that knows only the printer names given to it. A test that
 * wants the sink must set the factory before it prints, and TearDown puts the CUPS one back.
 */
#include "reporting/ReportingFixture.h"

#include "core/data/Config.h"
#include "platform/print/CupsRawTarget.h"
#include "platform/print/FileRawTarget.h"
#include "reporting/textreport/DosOutput.h"
#include "reporting/textreport/Tranprn.h"
#include "support/CupsServer.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <iostream>

namespace {

class RawPrintTest : public ReportingFixture
{
protected:
    // TranPrn1() outlives the test, and the factories set here capture the fixture. Left in place,
    // one would point to a destroyed object when the next test prints.
    void TearDown() override
    {
        TranPrn1().SetTargetFactory([] { return std::make_unique<print::CupsRawTarget>(); });
        ReportingFixture::TearDown();
    }

    QByteArray spoolFile() { return folder.readFile("Temp/Dokum0.Txt"); }

    // Holds the Turkish letters that need converting, and a dash line in third place that can be
    // taken as a header separator.
    QStringList reportLines()
    {
        return {"Başlık çğıöşü", "ADI   TUTAR", "----- -----", "Ayşe  1,50", "Ömer  2,00"};
    }
};

} // namespace

TEST_F(RawPrintTest, AMissingPrinterFailsWithItsMessage)
{
    const QString file = folder.writeFile("job.txt", "abc");
    // A printer object of its own, so the handler and names set below do not reach the shared one.
    // The file exists, so the first failure can only come from the printer name.
    TTranPrn printer;
    printer.SetTargetFactory(
        [this] { return std::make_unique<print::FileRawTarget>(folder.path(), QStringList{"DOT"}); });
    printer.SetFileName(file);
    printer.SetPrinterName("YOK");
    EXPECT_FALSE(printer.Print());
    EXPECT_EQ(ui.messageTexts(), QStringList({"Error:OpenPrinter!"}));

    int handled = 0;
    printer.OnOpenPrinterError = [&handled](TTranPrn*) { ++handled; };
    ui.clearRecord();
    EXPECT_FALSE(printer.Print());
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(ui.messageTexts().isEmpty()) << "a handler takes the place of the message box";

    // Now the printer is known and the file is missing, which moves the failure on to the next
    // step.
    printer.SetPrinterName("DOT");
    printer.SetFileName(folder.filePath("yok.txt"));
    EXPECT_FALSE(printer.Print());
    EXPECT_EQ(printer.LastError(), "Error:OpenFile!");
}

TEST_F(RawPrintTest, AFailedRawPrintIsReportedWithThePrinterName)
{
    TranPrn1().SetTargetFactory(
        [this] { return std::make_unique<print::FileRawTarget>(folder.path(), QStringList{"DOT"}); });
    QStringList lines = reportLines();
    EXPECT_FALSE(WriteDosOutput(lines, QString(), QString(), "YOK"));
    ASSERT_EQ(ui.messageTexts().size(), 1);
    EXPECT_TRUE(ui.messageTexts().first().startsWith("Error:OpenPrinter! YOK"));
}

// The spool file goes through a private cupsd to a raw queue whose device is
// a local listener; without a cupsd the same job goes to the file sink.
TEST_F(RawPrintTest, TheSpoolFileReachesThePrinterByteForByte)
{
    testsupport::CupsServer cups;
    const bool haveCups = cups.start("KORVANA_RAW");
    if (!haveCups) {
        // Says why CUPS was not used, so that a pass against the file sink is not mistaken for a
        // pass against a real queue.
        std::cout << "[ raw print ] no private cupsd (" << cups.why().toStdString()
                  << "): the test runs against the file sink" << std::endl;
        TranPrn1().SetTargetFactory([this] {
            return std::make_unique<print::FileRawTarget>(folder.path(), QStringList{"KORVANA_RAW"});
        });
    }
    QStringList lines = reportLines();
    ASSERT_TRUE(WriteDosOutput(lines, QString(), QString(), "KORVANA_RAW"))
        << ui.messageTexts().join('|').toStdString();
    const QByteArray spooled = spoolFile();
    // Two empty results would also compare equal below, so the spool file must have content first.
    ASSERT_FALSE(spooled.isEmpty());
    EXPECT_TRUE(spooled.startsWith("Ba\x9fl\x8dk \x87\xa7\x8d\x94\x9f\x81\x0f\r\n"))
        << "CP857 and the condensed code";
    // The final form feed is a line of its own and therefore has line ends on both sides.
    EXPECT_TRUE(spooled.endsWith("\r\n\x0c\r\n"));
    const QByteArray received = haveCups ? cups.waitForJob(30000) : folder.readFile("KORVANA_RAW.prn");
    EXPECT_EQ(received, spooled);
}

TEST_F(RawPrintTest, APageLengthWithNoRoomAfterTheHeaderIsRefusedBeforeAnythingIsSpooled)
{
    TranPrn1().SetTargetFactory(
        [this] { return std::make_unique<print::FileRawTarget>(folder.path(), QStringList{"DOT"}); });
    // Three lines per page put breaks 2 lines apart, just what the title and separator copies
    // take. The setting has to be stored before the output call that reads it.
    WriteComputerConfig("Printer", "DOS Çıktı Satır Sayısı", "3");
    QStringList lines = reportLines();
    for (int i = 0; i < 10; ++i)
        lines << QString("Satır%1 %2,00").arg(i).arg(i);
    // The output function takes the lines by reference, so a copy is kept to show that a refusal
    // leaves them unchanged.
    const QStringList given = lines;
    EXPECT_FALSE(WriteDosOutput(lines, "ADI   TUTAR", "----- -----", "DOT"));
    ASSERT_EQ(ui.messageTexts().size(), 1);
    EXPECT_TRUE(ui.messageTexts().first().contains("\"DOS Çıktı Satır Sayısı\" ayarı (3)"))
        << ui.messageTexts().first().toStdString();
    EXPECT_EQ(lines, given);
    EXPECT_FALSE(QFile::exists(folder.filePath("DOT.prn")));
}

// Letters the OEM code page has no byte for are named to the user before the
// job goes to the printer (here a missing one, whose failure comes second);
// printer codes and Turkish letters are not among them.
TEST_F(RawPrintTest, LettersTheOemCodePageCannotHoldAreNamedBeforePrinting)
{
    TranPrn1().SetTargetFactory(
        [this] { return std::make_unique<print::FileRawTarget>(folder.path(), QStringList{"DOT"}); });
    // Both outputs have to give the warning, so the same checks run over each.
    const std::function<bool(QStringList&)> outputs[] = {
        [](QStringList& lines) { return WriteDosOutput(lines, QString(), QString(), "YOK"); },
        [](QStringList& lines) { return WriteTicketOutput(lines, QString(), QString(), "YOK"); },
    };
    for (const auto& output : outputs) {
        ui.clearRecord();
        QStringList lines = reportLines();
        // 中 appears twice but is named once, and the list follows the order of first appearance. 😀
        // takes two UTF-16 units and must still be named as one letter.
        lines << "Çay 中 😀 € 中";
        EXPECT_FALSE(output(lines));
        ASSERT_EQ(ui.messageTexts().size(), 2) << ui.messageTexts().join('|').toStdString();
        EXPECT_EQ(ui.messageTexts().at(0),
                  "Yazıcının kod sayfası (CP857) şu harfleri basamaz; yerlerine \"?\" basılacak: "
                  "\"中\", \"😀\", \"€\"");
        EXPECT_EQ(ui.asked().at(0).kind, testsupport::UiInteraction::Kind::Warning);
        // The job goes on after the warning; the missing printer then makes it fail with the
        // second message.
        EXPECT_TRUE(ui.messageTexts().at(1).startsWith("Error:OpenPrinter! YOK"));
    }
    ui.clearRecord();
    QStringList turkish = reportLines();
    // The counterpart: with only Turkish letters the one message left is the printer failure.
    EXPECT_FALSE(WriteDosOutput(turkish, QString(), QString(), "YOK"));
    EXPECT_EQ(ui.messageTexts().size(), 1) << "nothing to warn of";
}
