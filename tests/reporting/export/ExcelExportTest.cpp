/*
 * Exports datasets to xlsx and CSV and reads the written files back. The fixture fills a
 * two-record HESAP table; tests that need another shape create their own tables. Settings written
 * through WriteComputerConfig choose between workbook and CSV and decide whether the result is
 * opened, so they have to be written before the export call. In a workbook, cell addresses and
 * numbers are looked up in the worksheet part, while texts are looked up in the shared strings
 * part. Attempts to open a finished file land in the recorder's list, which the tests compare with
 * the returned path.
 */
#include "reporting/RecordedDocumentOpener.h"
#include "reporting/ReportingFixture.h"

#include "core/data/Config.h"
#include "core/data/SQLHelpers.h"
#include "core/settings/ProgramFolders.h"
#include "core/state/ProgramGlobals.h"
#include "platform/db/dataset/Field.h"
#include "reporting/export/ExcelExport.h"
#include "support/ZipParts.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>

namespace {

class ExcelExportTest : public ReportingFixture
{
protected:
    // The two records differ where the exports have edge cases: quotes and a semicolon inside
    // texts, a NULL in NOTU, a fraction in BORC and non-ASCII letters in ADI. Changing a value
    // here changes the expected cells and CSV lines below.
    void SetUp() override
    {
        ReportingFixture::SetUp();
        exec(
            {"CREATE TABLE HESAP (KODU NVARCHAR(10), ADI NVARCHAR(40), TARIH DATE, BORC FLOAT, ALACAK FLOAT, "
             "GIZLI NVARCHAR(5), NOTU NVARCHAR(20))",
             "INSERT INTO HESAP VALUES ('100', 'Kasa \"TL\"', '2024-01-31', 150.25, 0, 'x', 'a;b')",
             "INSERT INTO HESAP VALUES ('100.01', 'Şube', '2024-02-01', 0, 50, 'y', NULL)"});
    }
    // An xlsx file is a zip package, so the cells can be checked as plain XML without a
    // spreadsheet program. Text cells hold an index into xl/sharedStrings.xml, which is why the
    // tests read that part separately for captions and titles.
    QString sheetXml(const QString& path)
    {
        return QString::fromUtf8(testsupport::readZipPart(path, "xl/worksheets/sheet1.xml"));
    }

    // Must stay declared before the reference below, because members are initialised in
    // declaration order and opened binds to a field of this object.
    RecordedDocumentOpener recorder;
    QStringList& opened = recorder.opened;
};

} // namespace

TEST(ExcelColumnLetter, FollowsTheTwoLetterRule)
{
    // Letters count in base 26 without a zero: 52 is 1 * 26 + 26, so AZ, and 53 starts the next
    // letter with BA. Two letters end at 26 * 26 + 26 = 702, ZZ. Numbers outside 1 to 702 are
    // clamped to A or ZZ instead of failing.
    const std::pair<int, const char*> cases[] = {{-1, "A"},   {0, "A"},   {1, "A"},   {26, "Z"},
                                                 {27, "AA"},  {52, "AZ"}, {53, "BA"}, {702, "ZZ"},
                                                 {703, "ZZ"}, {900, "ZZ"}};
    for (const auto& [n, letters] : cases)
        EXPECT_EQ(ExcelColumnLetter(n), letters) << n;
    // The colon, slash and parentheses are dropped, not replaced, so the spaces on both sides of
    // the slash remain as two spaces. Longer names are cut at 30 characters.
    EXPECT_EQ(ExcelSheetName("Gelir: Gider / Özet (2024)"), "Gelir Gider  Özet 2024");
    EXPECT_EQ(ExcelSheetName(QString(40, 'x')).size(), 30);
}

TEST_F(ExcelExportTest, VisibleFieldsWithTheSheetHeadAreSavedAsXlsx)
{
    WriteComputerConfig("Excel", "Exceli acmadan kaydet", "1");
    db::Dataset* data = open("SELECT * FROM HESAP");
    // Leaves six of the seven fields, so the columns run from A to F: KODU, ADI, TARIH, BORC,
    // ALACAK, NOTU. BORC is therefore column D.
    data->fieldByName("GIZLI").setVisible(false);
    data->fieldByName("ADI").setDisplayLabel("Hesap Adı");
    const QString path = ExportDataSetToExcel(data, "Mizan: Ocak/Şubat");
    // The file name loses the colon and the slash, while the title text inside the sheet keeps
    // them, as the last check shows.
    EXPECT_EQ(QFileInfo(path).fileName(), "Mizan OcakŞubat.xlsx");
    EXPECT_TRUE(path.startsWith(ExportFolder())) << path.toStdString();
    EXPECT_TRUE(opened.isEmpty()) << "kept closed by the setting";
    const QString xml = sheetXml(path);
    const QString strings = QString::fromUtf8(testsupport::readZipPart(path, "xl/sharedStrings.xml"));
    EXPECT_TRUE(xml.contains("<mergeCell ref=\"A3:F3\"/>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<c r=\"F1\"")) << "six visible fields: the date in F1";
    EXPECT_TRUE(xml.contains("<c r=\"F2\""));
    EXPECT_TRUE(xml.contains("<c r=\"A5\"")) << "titles in row 5";
    // Row 5 holds the titles, so record n stands in row 5 + n: the first BORC is in D6, the second
    // record fills row 7 and the summary follows in row 8.
    EXPECT_TRUE(xml.contains("<c r=\"D6\"") && xml.contains("<v>150.25</v>"));
    EXPECT_TRUE(xml.contains("<c r=\"D8\"")) << "the summary row under the data";
    EXPECT_TRUE(strings.contains("Hesap Adı"));
    EXPECT_FALSE(strings.contains("GIZLI"));
    EXPECT_TRUE(strings.contains("Mizan: Ocak/Şubat")) << "the title keeps its characters in A3";
}

TEST_F(ExcelExportTest, TheLedgerGetsRunningBalancesAndHiddenColumns)
{
    // BAKIYE is stored empty in both rows, so the balance texts found in the workbook have to be
    // computed during the export.
    exec({"CREATE TABLE MUAVIN (A TEXT, B TEXT, C TEXT, D TEXT, TARIH DATE, FISNO INTEGER, ACIKLAMA TEXT, "
          "BORC FLOAT, ALACAK FLOAT, BAKIYE TEXT)",
          "INSERT INTO MUAVIN VALUES ('', '', '', '', '2024-01-02', 1, 'a', 100, 0, '')",
          "INSERT INTO MUAVIN VALUES ('', '', '', '', '2024-01-03', 2, 'b', 0, 250, '')"});
    QDialog ledger;
    // The dialog is not shown; it just has to exist under this object name while the export runs.
    // As a local variable it lives until the test ends.
    ledger.setObjectName("FMuavin");
    WriteComputerConfig("Excel", "Exceli acmadan kaydet", "1");
    // This text is a global that the export reads, so it is set right before the call and cleared
    // right after it, to keep it out of later exports.
    ReportConditionsText = "Koşul";
    const QString path = ExportDataSetToExcel(open("SELECT * FROM MUAVIN"), "Muavin");
    ReportConditionsText.clear();
    const QString xml = sheetXml(path);
    const QString strings = QString::fromUtf8(testsupport::readZipPart(path, "xl/sharedStrings.xml"));
    // The balance adds BORC and subtracts ALACAK: 100 - 0 gives 100,00 (B), then 100 - 250 gives
    // -150, written without a sign as 150,00 (A).
    EXPECT_TRUE(strings.contains("100,00 (B)"));
    EXPECT_TRUE(strings.contains("150,00 (A)")) << "running balance from the exported values";
    EXPECT_TRUE(strings.contains("Koşul"));
    EXPECT_TRUE(xml.contains("<col min=\"1\" max=\"1\"") && xml.contains("hidden=\"1\""));
    EXPECT_TRUE(xml.contains("width=\"255")) << "column S clamped";
    const QString styles = QString::fromUtf8(testsupport::readZipPart(path, "xl/styles.xml"));
    EXPECT_TRUE(styles.contains("formatCode=\"dd.mm.yyyy\"")) << "gg.aa.yyyy translated";
}

TEST_F(ExcelExportTest, TheTrialBalanceMakesMainAccountsBoldAndFillsTheTotalsRow)
{
    exec({"CREATE TABLE MIZAN (KODU TEXT, ADI TEXT, X TEXT, BORC FLOAT, ALACAK FLOAT, BB FLOAT, BA FLOAT)"});
    // Main account 100 and sub-account 100.01 alternate, four rows of each, so both kinds of code
    // pass through the trial balance layout.
    for (int i = 0; i < 8; ++i)
        exec({QString("INSERT INTO MIZAN VALUES ('%1', 'h', '', 1, 2, 3, 4)").arg(i % 2 ? "100.01" : "100")});
    exec({"CREATE TABLE TOPLAM (TBORC FLOAT, KTBORC FLOAT, TALACAK FLOAT)",
          "INSERT INTO TOPLAM VALUES (8, 9, 16)"});
    // The totals come from the shared q5 query, not from the exported dataset. It must be open
    // during the export and is closed afterwards so that it does not stay open for other users of
    // q5.
    OpenSQLOnQ5("SELECT * FROM TOPLAM");
    WriteComputerConfig("Excel", "Exceli acmadan kaydet", "0");
    const QString path = ExportDataSetToExcel(open("SELECT * FROM MIZAN"), "Mizan");
    FSDM->q5->close();
    EXPECT_EQ(opened, QStringList({path})) << "shown: opened with the desktop's program";
    const QString xml = sheetXml(path);
    // Eight records fill rows 6 to 13 under the titles in row 5, which puts the totals in row 14.
    // KTBORC is 9 and TBORC 8, so the two values tell which field was taken.
    EXPECT_TRUE(xml.contains("<c r=\"D14\"")) << "8 rows: totals in row 14";
    EXPECT_TRUE(xml.contains("<v>9</v>")) << "KTBORC replaces TBORC";
    EXPECT_TRUE(xml.contains("<v>16</v>"));
}

TEST_F(ExcelExportTest, CsvQuotesValuesFromTheCurrentRecordAndKeepsTheCursor)
{
    db::Dataset* data = open("SELECT KODU, ADI, NOTU FROM HESAP");
    const QString path = ExportDataSetToCSV(folder.filePath("Export/liste.rpr"), *data);
    EXPECT_EQ(path, folder.filePath("Export/LISTE.csv"));
    EXPECT_EQ(data->recNo(), 1);
    // Each value is quoted and followed by a semicolon, the last one too, and lines end in CR LF.
    // Quotes inside a value are doubled, a semicolon needs no more than the surrounding quotes,
    // and NULL becomes an empty pair of quotes.
    EXPECT_EQ(QString::fromUtf8(folder.readFile("Export/LISTE.csv")),
              "\"KODU\";\"ADI\";\"NOTU\";\r\n"
              "\"100\";\"Kasa \"\"TL\"\"\";\"a;b\";\r\n"
              "\"100.01\";\"Şube\";\"\";\r\n");
    // On the second record of two only that record follows the header.
    data->next();
    // Writing to the same path replaces the earlier file: the expected content has one header and
    // one record. The export starts at the cursor and puts it back there, so recNo is still 2.
    ExportDataSetToCSV(folder.filePath("Export/liste.rpr"), *data);
    EXPECT_EQ(data->recNo(), 2);
    EXPECT_EQ(QString::fromUtf8(folder.readFile("Export/LISTE.csv")), "\"KODU\";\"ADI\";\"NOTU\";\r\n"
                                                                      "\"100.01\";\"Şube\";\"\";\r\n");
    const QString xls = ExportDataSetToCSV(folder.filePath("Export/rapor.xls"), *data);
    EXPECT_EQ(QFileInfo(xls).fileName(), "RAPOR.csv");
}

TEST_F(ExcelExportTest, TheCsvSettingWritesCsvInTheExportFolder)
{
    // With this setting the Excel entry point itself writes CSV, so callers must not rely on the
    // extension and should use the returned path.
    WriteComputerConfig("Excel", "CSV formatinda kaydet", "1");
    const QString path = ExportDataSetToExcel(open("SELECT * FROM HESAP"), "Hesap Listesi");
    EXPECT_TRUE(path.endsWith("/HESAP LISTESI.csv")) << path.toStdString();
    EXPECT_TRUE(QFileInfo::exists(path));
}

// A list still loading its rows is exported whole, in both forms.
TEST_F(ExcelExportTest, ARunningFetchIsReadToItsEndBeforeTheExport)
{
    // 2500 rows with chunks of 1000 need more than one chunk, so the dataset is still loading when
    // the export begins.
    exec({"CREATE TABLE SATIR (NO INTEGER PRIMARY KEY, ADI NVARCHAR(10))",
          "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 2500) "
          "INSERT INTO SATIR SELECT x, 'S' || x FROM n"});
    WriteComputerConfig("Excel", "Exceli acmadan kaydet", "1");
    db::Dataset rows("qSatir");
    rows.setConnection(FSDM->DB);
    rows.setSql("SELECT * FROM SATIR ORDER BY NO");

    rows.openInChunks(1000);
    // Guards the point of the test: were the fetch already finished here, the checks below would
    // pass without the export having to wait for anything.
    ASSERT_TRUE(rows.isFetching());
    rows.setRecNo(2);
    const QString csv = ExportDataSetToCSV(ExportFolder() + "Satir.xls", rows);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Records 2 to 2500 make 2499 lines, the header one more, and splitting after the final
    // newline adds an empty piece: 2501. The last record is thus the piece before the last, and it
    // keeps its CR because the split is at the newline.
    EXPECT_EQ(lines.size(), 2501) << "the header, records 2 to 2500 and the last line's end";
    EXPECT_EQ(lines.at(lines.size() - 2), "\"2500\";\"S2500\";\r");
    EXPECT_EQ(rows.recNo(), 2);

    // The CSV export has read the dataset to its end, so it is reopened to give the workbook
    // export an unfinished fetch as well.
    rows.close();
    rows.openInChunks(1000);
    ASSERT_TRUE(rows.isFetching());
    const QString xml = sheetXml(ExportDataSetToExcel(&rows, "Satirlar"));
    // Record n stands in row 5 + n, so the last one is in row 2505.
    EXPECT_TRUE(xml.contains("<c r=\"A2505\"")) << "the 2500th record under the titles of row 5";
}
