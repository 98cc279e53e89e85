/*
 * Exercises the functions that name, fetch, run and export report designs, and the one that writes
 * a text template. The fixture starts each test with an FR3 folder, a one-row OTEL table and the
 * automatic download switched off; the download test switches it on and puts its own routine into
 * the global FTP hook. Designs are built in code, saved under FR3 and then passed by file name.
 * Title and conditions travel through globals, and FFastReport3 is expected to be null once a run
 * is over.
 */
#include "reporting/ReportingFixture.h"

#include "core/FtpHook.h"
#include "core/data/Config.h"
#include "core/settings/ProgramFolders.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "platform/report/ReportError.h"
#include "platform/report/model/MemoView.h"
#include "platform/report/model/Report.h"
#include "reporting/hosts/FastReport3.h"
#include "reporting/hosts/SDMReports.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

class SDMReportsTest : public ReportingFixture
{
protected:
    void SetUp() override
    {
        ReportingFixture::SetUp();
        QDir(folder.path()).mkpath(QStringLiteral("FR3"));
        exec({QStringLiteral(
                  "CREATE TABLE OTEL (OTEL NVARCHAR(60), ODASAYI INT, KISISAYI INT, UNVAN NVARCHAR(60))"),
              QStringLiteral("INSERT INTO OTEL VALUES ('OTEL KORVANA', 10, 20, 'KORVANA')")});
        // No FTP server in these tests: the automatic download is off unless a test turns it on.
        WriteConfig(QStringLiteral("ftp"), QStringLiteral("Raporlari Otomatik ftp sitesinden guncelle"),
                    QStringLiteral("0"));
    }

    void TearDown() override
    {
        // A routine set by a test captures that test's locals by reference. The hook is emptied
        // here so that no later test can call it after those locals are gone.
        SetFtpRoutines({});
        ReportingFixture::TearDown();
    }

    // A design of the built-in layout with one data memo over frDB's NAME.
    void writeDesign(const QString& Name)
    {
        // This host serves only to produce the file. Its bands already exist in the built-in
        // design, so the memos are hung into them by name before saving.
        TFFastReport3 host;
        auto* master = host.fr->findObject<report::Band>(QStringLiteral("MasterData1"));
        auto* memo = master->addObject<report::MemoView>(QStringLiteral("NameMemo"));
        memo->setGeometry(QRectF(0, 0, 300, 18));
        memo->setText(QStringLiteral("[frDB.\"NAME\"]"));
        auto* title = host.fr->findObject<report::Band>(QStringLiteral("ReportTitle1"));
        // Baslik is saved with a place but without a text.
        title->addObject<report::MemoView>(QStringLiteral("Baslik"))->setGeometry(QRectF(420, 0, 200, 18));
        host.fr->saveToFile(folder.filePath(QStringLiteral("FR3/") + Name));
    }

    QString pdfText(const QString& Path)
    {
        QProcess process;
        // If pdftotext is missing or fails, the result is an empty text, and the contains checks
        // of the caller fail.
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Path, QStringLiteral("-")});
        process.waitForFinished();
        return QString::fromUtf8(process.readAllStandardOutput());
    }
};

TEST_F(SDMReportsTest, ReportFileNameReplacesTheLastExtension)
{
    // Only the part after the last dot is replaced, so "v2" stays, and the whole name comes back
    // in capitals. A name without a dot gets no extension at all, as the second check shows.
    EXPECT_EQ(ReportFileName(QStringLiteral("satis.v2.rpr"), QStringLiteral("fr3")),
              QStringLiteral("SATIS.V2.FR3"));
    EXPECT_EQ(ReportFileName(QStringLiteral("liste"), QStringLiteral("fr3")), QStringLiteral("LISTE"));
}

TEST_F(SDMReportsTest, TextReportHeaderWritesTheTemplateExactly)
{
    // The expected labels are Turkish, so both language globals are fixed here and do not depend
    // on what ran before.
    LanguageCode = QStringLiteral("TR");
    MultiLanguage = false;
    // The widths come out as characters with brackets included: 40 gives the 10 of "[TARIH   ]"
    // and 96 gives the 12 of "[>TUTAR    ]". The true flag puts the > in front of the name.
    const QList<TTextReportColumn> columns{{QStringLiteral("TARIH"), QStringLiteral("Tarih"), 40, false},
                                           {QStringLiteral("TUTAR"), QStringLiteral("Tutar"), 96, true}};
    TextReportHeader(columns, QStringLiteral("LISTE.TSR"), QStringLiteral("SATIŞ LİSTESİ"));
    QStringList lines;
    ASSERT_TRUE(LoadTextLines(folder.filePath(QStringLiteral("TSR/LISTE.TSR")), lines));
    const QStringList expected{
        QString(),
        QStringLiteral(" Korvana Bilisim") + QString(71, u' ') + QStringLiteral("Tarih : [BUGUN   ]"),
        QStringLiteral(" [UNVAN1") + QString(77, u' ') + QStringLiteral("] Saat  : [>BUSAAT ]"),
        QStringLiteral(" [UNVAN2") + QString(77, u' ') + QStringLiteral("] Yetki.: [PYETKILI]"),
        QStringLiteral(" SATIŞ LİSTESİ"),
        QString(),
        QStringLiteral(" Tarih      Tutar       "),
        QStringLiteral(" ---------- ------------"),
        QStringLiteral("{[TARIH   ] [>TUTAR    ]}")};
    EXPECT_EQ(lines, expected);
    // 16 characters of text, 71 blanks and the 18 of the date part make 105. The two UNVAN lines
    // reach the same width, which keeps the labels on the right in one column.
    EXPECT_EQ(expected[1].size(), 105);
    // An existing template is left alone.
    TextReportHeader({}, QStringLiteral("LISTE.TSR"), QStringLiteral("BAŞKA"));
    ASSERT_TRUE(LoadTextLines(folder.filePath(QStringLiteral("TSR/LISTE.TSR")), lines));
    EXPECT_EQ(lines, expected);
}

TEST_F(SDMReportsTest, UpdateFromFtpRecordsTheVersionOnlyWhenTheFileArrived)
{
    WriteConfig(QStringLiteral("ftp"), QStringLiteral("Raporlari Otomatik ftp sitesinden guncelle"),
                QStringLiteral("1"));
    QStringList requested;
    bool deliver = false;
    TFtpRoutines routines;
    // Reports success even when it delivers no file, so the caller can only learn the truth by
    // looking for the file on disk. The captures are references, which lets the test flip deliver
    // between calls.
    routines.FtpDosyalariIndir = [&](const QString& Files, const QString&) {
        requested << Files;
        if (deliver) folder.writeFile(QStringLiteral("FR3/A.FR3"), "x");
        return true;
    };
    SetFtpRoutines(routines);
    UpdateReportFromFtp(QStringLiteral("A.FR3"), QStringLiteral("FR3"), QStringLiteral("1.0"));
    // The request joins folder and file name with a backslash.
    EXPECT_EQ(requested, QStringList{QStringLiteral("FR3\\A.FR3")});
    // "yok" is only the default passed here; getting it back proves that no version was recorded
    // for the file that never came. The next call must therefore ask again.
    EXPECT_EQ(ReadConfig(QStringLiteral("Rapor Versiyon"), QStringLiteral("A.FR3"), QStringLiteral("yok")),
              QStringLiteral("yok"));
    deliver = true;
    UpdateReportFromFtp(QStringLiteral("A.FR3"), QStringLiteral("FR3"), QStringLiteral("1.0"));
    EXPECT_EQ(ReadConfig(QStringLiteral("Rapor Versiyon"), QStringLiteral("A.FR3"), QStringLiteral("yok")),
              QStringLiteral("1.0"));
    // Present and of the recorded version: nothing is fetched.
    UpdateReportFromFtp(QStringLiteral("A.FR3"), QStringLiteral("FR3"), QStringLiteral("1.0"));
    // One request without a file and one with it; the third call added none.
    EXPECT_EQ(requested.size(), 2);
}

TEST_F(SDMReportsTest, FRExportWritesPdfAndHtmlInTheExportFolder)
{
    writeDesign(QStringLiteral("LISTE.FR3"));
    exec({QStringLiteral("CREATE TABLE MUSTERI (NAME NVARCHAR(40))"),
          QStringLiteral("INSERT INTO MUSTERI VALUES ('Ayşe Öztürk')"),
          QStringLiteral("INSERT INTO MUSTERI VALUES ('Çağrı')"),
          QStringLiteral("CREATE TABLE SUBELER (SUBEID INTEGER, ADI NVARCHAR(20))")});
    db::Dataset* data = open(QStringLiteral("SELECT NAME FROM MUSTERI"));
    // The title reaches the export through this global, not through a parameter.
    ReportTitleText = QStringLiteral("MÜŞTERİLER");
    FRExport(QStringLiteral("LISTE.FR3"), QStringLiteral("liste.pdf"), QStringLiteral("PDF"), data);
    // The export must not leave its host behind in the global pointer.
    EXPECT_EQ(FFastReport3, nullptr);
    const QString text = pdfText(ExportFolder() + QStringLiteral("liste.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Ayşe Öztürk"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Çağrı")));
    EXPECT_TRUE(text.contains(QStringLiteral("MÜŞTERİLER")));
    // The PDF run has already printed the last row of the same data set, so this run has to go
    // back to the first row by itself.
    FRExport(QStringLiteral("LISTE.FR3"), QStringLiteral("liste.html"), QStringLiteral("HTML"), data);
    QFile html(ExportFolder() + QStringLiteral("liste.html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(html.readAll()).contains(QStringLiteral("Çağrı")));
    // The name must be a plain file name: a slash, a backslash or a step to the parent folder
    // would leave the export folder, and an empty name gives no file to write.
    for (const char* name : {"../liste.pdf", "a/b.pdf", "a\\b.pdf", ""})
        EXPECT_THROW(
            FRExport(QStringLiteral("LISTE.FR3"), QString::fromLatin1(name), QStringLiteral("PDF"), data),
            report::ReportError)
            << name;
}

TEST_F(SDMReportsTest, RunFormReportOnAMissingDesignAnsweredNo)
{
    // The answer has to wait in the queue before RunFormReport asks its question. The null data
    // set does no harm here, as no report is run after a no.
    ui.answerNo();
    ReportConditionsText = QStringLiteral("Koşullar");
    ReportTitleText = QStringLiteral("Başlık");
    RunFormReport(QStringLiteral("YOK.FR3"), nullptr);
    // Both texts are emptied although nothing was printed, so the next report cannot inherit them.
    EXPECT_TRUE(ReportConditionsText.isEmpty());
    EXPECT_TRUE(ReportTitleText.isEmpty());
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("FR3/YOK.FR3"))));
    EXPECT_EQ(FFastReport3, nullptr);
}

} // namespace
