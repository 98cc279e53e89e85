/*
 * Puts a link in the way of functions that write files below the program folder and checks that
 * they refuse. A table lists the writers, applicableCases pairs each with the kinds of link it can
 * meet, and the test body lays the link, runs the writer and looks at the message and at a second
 * temporary folder. The link leads to that folder, so a file written through it would show there.
 * The refusal may be thrown, shown or returned, and each table entry brings it into one string.
 */
#include "reporting/ReportingFixture.h"

#include "core/settings/ProgramFolders.h"
#include "core/settings/TurkishTextsFile.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "forms/documents/DocumentFiles.h"
#include "forms/help/HelpTextFile.h"
#include "forms/list/AdoXmlWriter.h"
#include "platform/ini/IniFile.h"
#include "platform/print/FileRawTarget.h"
#include "platform/report/engine/PreparedReport.h"
#include "platform/report/model/Report.h"
#include "platform/report/render/HtmlExporter.h"
#include "platform/report/render/ImageExporter.h"
#include "platform/report/render/PdfExporter.h"
#include "platform/xlsx/Workbook.h"
#include "reporting/export/ExcelExport.h"
#include "reporting/queryform/RaporSec.h"
#include "reporting/textreport/DosOutput.h"
#include "reporting/textreport/TextReport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <vector>

namespace {

// Declared ahead because WriterCase takes the fixture by reference while the fixture is itself
// parameterised with WriterCase.
class ProgramFileWriters;

// One writer of a file below the program folder.
struct WriterCase
{
    const char* name;
    // The file the writer writes.
    std::function<QString()> target;
    // Writes it; the text of the refusal (thrown, returned or shown).
    std::function<QString(ProgramFileWriters&)> write;
    // It writes the file only when there is none (a link to a file counts as one).
    bool onlyWhenMissing = false;
    // Its folder can be swapped for a link (not the database folder, nor the
    // folder of a file it renames in place).
    bool folderMayBeALink = true;
    // It creates the file's folder: the folder above it is the one swapped for a link.
    bool createsItsFolder = false;
};

std::ostream& operator<<(std::ostream& os, const WriterCase& c)
{
    return os << c.name;
}

// Target is a link to an existing file, DanglingTarget a link to a name that does not exist yet,
// which a writer could create through the link, and Folder a link in place of a directory on the
// path.
enum class LinkAt
{
    Target,
    DanglingTarget,
    Folder
};

class ProgramFileWriters : public ReportingFixture,
                           public testing::WithParamInterface<std::tuple<WriterCase, LinkAt>>
{
public:
    using ReportingFixture::ui;

    db::Dataset* rows() { return open(QStringLiteral("SELECT 1 AS A, 'x' AS B")); }

    // The shown messages, or the text thrown by Write.
    QString messageOf(const std::function<void()>& Write)
    {
        // An exception wins over the shown messages. If Write neither throws nor shows anything,
        // the result is empty and the test's search for the file name fails.
        try {
            Write();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return ui.messageTexts().join(u'\n');
    }

    testsupport::TempFolder outside;
};

// The smallest report the exporters take: one empty page.
report::PreparedReport onePage()
{
    report::PreparedReport prepared;
    report::PreparedPage page;
    // A4 in millimetres. The pixel size below is the same sheet at 96 dpi: 210 / 25.4 * 96 is
    // 793.7 and 297 / 25.4 * 96 is 1122.5, both rounded up.
    page.sizeMm = QSizeF(210, 297);
    page.sizePixels = QSizeF(794, 1123);
    prepared.pages().append(page);
    return prepared;
}

QString exported(const char* name)
{
    return ExportFolder() + QLatin1String(name);
}

QString reportsFolder()
{
    return ProgramSubFolder(QStringLiteral("Rprs"));
}

// The chooser on the reports folder, Eski.fr3 in it and chosen.
void chooseOldReport(TFRaporSec& chooser)
{
    // The report is written first, so that it is there when the chooser gets the folder. This runs
    // after the test has laid its link, so the reports folder itself must be a real one.
    SaveTextLines(reportsFolder() + QStringLiteral("Eski.fr3"), {"rapor"});
    chooser.SetFolder(reportsFolder());
}

QString helpNotes()
{
    return FileInFolder(ProgramFolder(), QStringLiteral("Help")) + QStringLiteral("/FLISTEEk");
}

// The target and the write function of an entry must name the same file, since the test lays the
// link at one and lets the other meet it. Both are functions because the program folder belongs to
// the fixture, which does not exist yet when this table is built. The trailing flags follow the
// field order onlyWhenMissing, folderMayBeALink, createsItsFolder.
const WriterCase kWriters[] = {
    {"SpoolFile", [] { return ProgramSubFolder(QStringLiteral("Temp")) + QStringLiteral("Dokum0.Txt"); },
     [](ProgramFileWriters& t) {
         return t.messageOf([] { CreateSpoolFile(ProgramSubFolder(QStringLiteral("Temp"))); });
     }},
    {"RawPrint", [] { return ProgramSubFolder(QStringLiteral("Temp")) + QStringLiteral("Dokum0.Txt"); },
     [](ProgramFileWriters& t) {
         return t.messageOf([] {
             QStringList lines{QStringLiteral("SATIR")};
             // The output goes through the spool file, so the refusal names Dokum0.Txt and not the
             // printer.
             EXPECT_FALSE(WriteDosOutput(lines, QString(), QString(), QStringLiteral("DOT")));
         });
     }},
    {"HelpNotes", helpNotes,
     [](ProgramFileWriters&) {
         QString error;
         EXPECT_FALSE(THelpTextFile(helpNotes()).Save(QStringLiteral("not"), error));
         return error;
     }},
    {"CsvExport", [] { return ExportFolder() + QStringLiteral("LISTE.csv"); },
     [](ProgramFileWriters& t) {
         // Opened outside messageOf, so an exception from the query is not taken for a refusal.
         db::Dataset* rows = t.rows();
         // The export is given Liste.xls but writes LISTE.csv, the name the message must carry.
         return t.messageOf(
             [rows] { ExportDataSetToCSV(ExportFolder() + QStringLiteral("Liste.xls"), *rows); });
     }},
    {"AdoXml", [] { return ExportFolder() + QStringLiteral("XMLDosya.XML"); },
     [](ProgramFileWriters& t) {
         db::Dataset* rows = t.rows();
         return t.messageOf(
             [rows] { SaveDataSetAsAdoXml(*rows, ExportFolder() + QStringLiteral("XMLDosya.XML")); });
     }},
    {"DefaultTextLayout", [] { return TSRFolder() + QStringLiteral("LISTEFOR.Rpf"); },
     [](ProgramFileWriters& t) {
         db::Dataset* rows = t.rows();
         // The nine letters of LISTEFORM are cut to eight for the file name, LISTEFOR.Rpf.
         return t.messageOf([rows] { TextReportFileHeader(rows, QStringLiteral("LISTEFORM")); });
     },
     true},
    {"RprsCopy", [] { return ProgramSubFolder(QStringLiteral("Rprs")) + QStringLiteral("RAPOR1"); },
     [](ProgramFileWriters& t) {
         return t.messageOf([] {
             SaveTextLines(ProgramSubFolder(QStringLiteral("Rprs")) + QStringLiteral("RAPOR1"), {"SELECT 1"});
         });
     }},
    {"TsrCopy", [] { return TSRFolder() + QStringLiteral("RAPOR1"); },
     [](ProgramFileWriters& t) {
         return t.messageOf([] { SaveTextLines(TSRFolder() + QStringLiteral("RAPOR1"), {"[A]"}); });
     }},
    {"CopiedFile", [] { return ProgramSubFolder(QStringLiteral("Rprs")) + QStringLiteral("RAPOR1 Kopya 1"); },
     [](ProgramFileWriters& t) {
         // The source is a real file in the program folder, so only the copy's destination meets
         // the link.
         const QString source = t.folder.writeFile(QStringLiteral("KAYNAK"), "kaynak");
         return t.messageOf([source] {
             CopyFileTo(source, ProgramSubFolder(QStringLiteral("Rprs")) + QStringLiteral("RAPOR1 Kopya 1"));
         });
     }},
    {"ReportTemplate", [] { return FR3Folder() + QStringLiteral("Sablon.FR3"); },
     [](ProgramFileWriters& t) {
         return t.messageOf([] { report::Report().saveToFile(FR3Folder() + QStringLiteral("Sablon.FR3")); });
     }},
    {"ColumnLayout", [] { return ProgramSubFolder(QStringLiteral("Tnm")) + QStringLiteral("FLISTE2.tnm"); },
     [](ProgramFileWriters& t) {
         return t.messageOf([] {
             ini::IniFile(ProgramSubFolder(QStringLiteral("Tnm")) + QStringLiteral("FLISTE2.tnm"))
                 .writeString(QStringLiteral("Alanlar"), QStringLiteral("A"), QStringLiteral("1"));
         });
     }},
    {"Workbook", [] { return ExportFolder() + QStringLiteral("KITAP.xlsx"); },
     [](ProgramFileWriters& t) {
         return t.messageOf([] {
             xlsx::Workbook book;
             book.addSheet(QStringLiteral("Sayfa1"));
             book.save(ExportFolder() + QStringLiteral("KITAP.xlsx"));
         });
     }},
    {"RawPrintToFile", [] { return ProgramSubFolder(QStringLiteral("Temp")) + QStringLiteral("DOT.prn"); },
     [](ProgramFileWriters&) {
         print::FileRawTarget target(ProgramSubFolder(QStringLiteral("Temp")), {QStringLiteral("DOT")});
         EXPECT_TRUE(target.openPrinter(QStringLiteral("DOT")));
         // Opening the printer succeeds; the refusal comes when the document starts, as a false
         // result with its text in errorText.
         EXPECT_FALSE(target.startDocument(QStringLiteral("İş")));
         return target.errorText();
     }},
    {"Document", [] { return ProgramSubFolder(QStringLiteral("BELGELER")) + QStringLiteral("fatura.pdf"); },
     [](ProgramFileWriters& t) {
         return t.messageOf([] {
             WriteDocument(ProgramSubFolder(QStringLiteral("BELGELER")), QStringLiteral("fatura.pdf"),
                           [](QFileDevice& File) { return File.write("belge") == 5; });
         });
     }},
    {"HtmlExport", [] { return exported("RAPOR.html"); },
     [](ProgramFileWriters& t) {
         return t.messageOf([] { report::exportToHtml(onePage(), exported("RAPOR.html")); });
     }},
    {"PdfExport", [] { return exported("RAPOR.pdf"); },
     [](ProgramFileWriters& t) {
         return t.messageOf([] { report::exportToPdf(onePage(), exported("RAPOR.pdf")); });
     }},
    {"ImageExport", [] { return exported("RAPOR.png"); },
     [](ProgramFileWriters& t) {
         return t.messageOf([] { report::exportToImages(onePage(), exported("RAPOR.png")); });
     }},
    {"ReportRename", [] { return reportsFolder() + QStringLiteral("Yeni.fr3"); },
     [](ProgramFileWriters& t) {
         TFRaporSec chooser;
         chooseOldReport(chooser);
         // Queued before the action, which asks for the new name while it runs.
         t.ui.answerText(QStringLiteral("Yeni.fr3"));
         return t.messageOf([&chooser] { chooser.YenidenAdlandirExecute(); });
     },
     false, false},
    {"ReportDelete", [] { return reportsFolder() + QStringLiteral("SIL/Eski.fr3 Sil-1"); },
     [](ProgramFileWriters& t) {
         // Deleting moves the report into SIL as "Eski.fr3 Sil-1", so the link is laid at the
         // destination of that move.
         TFRaporSec chooser;
         chooseOldReport(chooser);
         t.ui.answerYes();
         return t.messageOf([&chooser] { chooser.RaporSilExecute(); });
     },
     true},
    {"SpoolFileInNewFolder",
     [] { return ProgramSubFolder(QStringLiteral("Temp")) + QStringLiteral("Kuyruk/Dokum0.Txt"); },
     [](ProgramFileWriters& t) {
         // In the folder case Temp itself is the link, and no Kuyruk exists behind it.
         return t.messageOf([] { CreateSpoolFile(ProgramFolder() + QStringLiteral("Temp/Kuyruk/")); });
     },
     false, true, true},
    {"TurkishTexts", [] { return TurkishTextsFilePath(); },
     [](ProgramFileWriters& t) { return t.messageOf([] { WriteTurkishTextsFileIfMissing(); }); }, true,
     false},
};

// Every writer with every link it can meet: one that writes only a missing
// file never meets a link to an existing one, the database folder stays real.
std::vector<std::tuple<WriterCase, LinkAt>> applicableCases()
{
    std::vector<std::tuple<WriterCase, LinkAt>> cases;
    for (const WriterCase& writer : kWriters) {
        // Most writers get three cases. ReportRename gets two, without Folder; DefaultTextLayout
        // gets two, without Target; TurkishTexts gets only DanglingTarget.
        if (!writer.onlyWhenMissing) cases.emplace_back(writer, LinkAt::Target);
        cases.emplace_back(writer, LinkAt::DanglingTarget);
        if (writer.folderMayBeALink) cases.emplace_back(writer, LinkAt::Folder);
    }
    return cases;
}

std::string caseName(const testing::TestParamInfo<std::tuple<WriterCase, LinkAt>>& info)
{
    const char* at[] = {"LinkAtTarget", "DanglingLinkAtTarget", "LinkAsFolder"};
    return std::string(std::get<0>(info.param).name) + "_" + at[int(std::get<1>(info.param))];
}

} // namespace

TEST_P(ProgramFileWriters, RefuseALinkNamingTheFileAndLeaveTheOutsideAlone)
{
    const auto& [writer, at] = GetParam();
    const QFileInfo target(writer.target());
    ASSERT_TRUE(QDir().mkpath(target.absolutePath()));
    const QString outsideFile = outside.filePath(target.fileName());
    // With a linked folder, a file of the same name waits behind the link to show whether it gets
    // overwritten. It is left out for a writer that acts only on a missing file, which would find
    // it and write nothing, and for one that makes its own folder, since its file would lie one
    // level deeper.
    const bool outsideExists =
        at == LinkAt::Target || (at == LinkAt::Folder && !writer.onlyWhenMissing && !writer.createsItsFolder);
    if (outsideExists) outside.writeFile(target.fileName(), "outside");
    if (at == LinkAt::Folder) {
        // For Temp/Kuyruk/Dokum0.Txt, whose writer creates Kuyruk, this is Temp; otherwise it is
        // the file's own folder.
        const QString linked =
            writer.createsItsFolder ? QFileInfo(target.absolutePath()).absolutePath() : target.absolutePath();
        // A link cannot be made where a directory already stands, so the real one goes first.
        ASSERT_TRUE(QDir(linked).removeRecursively());
        ASSERT_TRUE(QFile::link(outside.path(), linked));
    } else {
        QFile::remove(target.absoluteFilePath());
        ASSERT_TRUE(QFile::link(outsideFile, target.absoluteFilePath()));
    }

    const QString message = writer.write(*this);

    // The message must name the file and contain the Turkish word for link, so a failure for some
    // other reason does not pass as the refusal.
    EXPECT_TRUE(message.contains(target.fileName())) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("bağlantı"))) << message.toStdString();
    if (outsideExists)
        EXPECT_EQ(outside.readFile(target.fileName()), "outside");
    else
        EXPECT_FALSE(QFileInfo::exists(outsideFile));
    // Hidden entries count too, so a leftover temporary file or a folder such as Kuyruk made
    // outside is found.
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(),
              outsideExists ? 1 : 0)
        << "nothing is left or made beside the file outside";
}

INSTANTIATE_TEST_SUITE_P(Writers, ProgramFileWriters, testing::ValuesIn(applicableCases()), caseName);
