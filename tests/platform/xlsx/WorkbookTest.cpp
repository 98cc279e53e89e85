/*
 * Checks the writing of .xlsx workbooks together with the helpers for file names, cell references
 * and number formats. Cells are addressed either by row and column counted from zero or by
 * references such as "A2:B2". Saving returns the path really written, and the tests unpack that
 * file and look into its XML parts. Bad references and failed saves are reported as XlsxError, and
 * a failed save must leave an existing file as it was.
 */
#include "platform/xlsx/Workbook.h"
#include "platform/xlsx/CellRange.h"
#include "platform/xlsx/XlsxError.h"
#include "platform/xlsx/XlsxFileName.h"
#include "support/TempFolder.h"
#include "support/ZipParts.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace xlsx;

TEST(XlsxFileName, XlsBecomesXlsxAndTheFolderStays)
{
    // The "a.b" folder shows that only the extension of the file name is replaced, not whatever
    // follows the first dot in the path.
    const struct
    {
        const char* requested;
        const char* written;
    } cases[] = {
        {"/tmp/Export/LISTE.XLS", "/tmp/Export/LISTE.xlsx"},
        {"/tmp/a.b/Rapor.xls", "/tmp/a.b/Rapor.xlsx"},
        {"/tmp/Rapor.xlsx", "/tmp/Rapor.xlsx"},
        {"/tmp/Rapor", "/tmp/Rapor.xlsx"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xlsxFileName(QString::fromUtf8(c.requested)), QString::fromUtf8(c.written)) << c.requested;
}

TEST(CellRange, ParsesReferencesAndRefusesBadOnes)
{
    EXPECT_EQ(CellRange::parse("A1"), (CellRange{0, 0, 0, 0}));
    // The fields are first row, first column, last row and last column, all from zero: E6:E20
    // gives rows 5 to 19 in column 4.
    EXPECT_EQ(CellRange::parse("E6:E20"), (CellRange{5, 4, 19, 4}));
    // Column letters count in base 26 without a zero digit: ZZ is 26 * 26 + 26 = 702, which is 701
    // from zero.
    EXPECT_EQ(CellRange::parse("AA3:ZZ4"), (CellRange{2, 26, 3, 701}));
    EXPECT_EQ(columnLetters(0), "A");
    EXPECT_EQ(columnLetters(27), "AB");
    // Refused are a missing row or column, row 0, a range whose start lies after its end, and one
    // without an end.
    for (const char* bad : {"", "A", "1", "A0", "B2:A1", "A1:"})
        EXPECT_THROW(CellRange::parse(QString::fromLatin1(bad)), XlsxError) << bad;
}

TEST(ExcelNumberFormat, TurkishDateLettersAreTranslated)
{
    // The Turkish letters g for day and a for month become d and m, while y stays as it is.
    EXPECT_EQ(excelNumberFormat("gg.aa.yyyy"), "dd.mm.yyyy");
    // Minutes are written nn in the program's formats but mm in Excel, which tells them from
    // months by the hours beside them.
    EXPECT_EQ(excelNumberFormat("dd.mm.yyyy hh:nn"), "dd.mm.yyyy hh:mm");
    EXPECT_EQ(excelNumberFormat("#,##0.00"), "#,##0.00");
    EXPECT_EQ(excelNumberFormat("0000000"), "0000000");
}

TEST(Workbook, WritesTypedCellsMergesFormatsAndColumns)
{
    testsupport::TempFolder folder;
    Workbook book;
    Worksheet& sheet = book.addSheet("Liste Şubat");
    sheet.setText(0, 0, "Başlık \"tırnak\"");
    sheet.setNumber(1, 0, 1234.5);
    // An invalid time beside a valid date means midnight, so the cell holds a whole serial day
    // without a fraction.
    sheet.setDateTime(1, 2, QDateTime(QDate(2024, 2, 29), QTime()));
    sheet.merge(CellRange::parse("A1:C1"));
    // The function edits the style of the cells in place. B2 has no value, so a range may include
    // cells that were never written.
    sheet.changeStyle("A2:B2", [](CellStyle& s) {
        s.bold = true;
        s.numberFormat = "#,##0.00";
    });
    sheet.setColumnWidth(2, 1000);
    sheet.hideColumns(3, 4);
    const QString path = book.save(folder.filePath("Liste.XLS"));
    EXPECT_TRUE(path.endsWith("Liste.xlsx"));

    // Reads the raw part from the archive, so the checks see the written markup itself and not a
    // reader's view of it.
    const QString xml = QString::fromUtf8(testsupport::readZipPart(path, "xl/worksheets/sheet1.xml"));
    const QString styles = QString::fromUtf8(testsupport::readZipPart(path, "xl/styles.xml"));
    const QString strings = QString::fromUtf8(testsupport::readZipPart(path, "xl/sharedStrings.xml"));
    const QString workbook = QString::fromUtf8(testsupport::readZipPart(path, "xl/workbook.xml"));
    ASSERT_FALSE(xml.isEmpty());
    EXPECT_TRUE(xml.contains("<mergeCell ref=\"A1:C1\"/>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<v>1234.5</v>"));
    // 1 January 2024 is day 45292, and 59 days later is 29 February, 45351.
    EXPECT_TRUE(xml.contains("<v>45351</v>")) << "2024-02-29 as a serial day";
    EXPECT_TRUE(xml.contains("width=\"255")) << "widths are clamped to 255";
    EXPECT_TRUE(xml.contains("hidden=\"1\""));
    EXPECT_TRUE(strings.contains("Başlık \"tırnak\"")) << strings.toStdString();
    EXPECT_TRUE(styles.contains("formatCode=\"#,##0.00\""));
    // No format was set for the date cell, so this one comes from setDateTime.
    EXPECT_TRUE(styles.contains("formatCode=\"dd.mm.yyyy\"")) << styles.toStdString();
    EXPECT_TRUE(styles.contains("<b/>"));
    EXPECT_TRUE(workbook.contains("name=\"Liste Şubat\""));
}

TEST(Workbook, AnUnwritableFileIsAnError)
{
    Workbook book;
    book.addSheet("Korvana").setText(0, 0, "x");
    // Adding sheets and text touches no file; the missing folder shows only when saving.
    EXPECT_THROW(book.save("/nonexistent-folder/x.xlsx"), XlsxError);
}

TEST(Workbook, AFailedSaveLeavesTheFileThatWasThere)
{
    testsupport::TempFolder folder;
    const QString path = folder.filePath("rapor.xlsx");
    Workbook good;
    good.addSheet("Korvana").setText(0, 0, "eski");
    ASSERT_EQ(good.save(path), path);
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    // Keeps the whole content, so that even a partly rewritten file would be noticed below.
    const QByteArray bytes = before.readAll();
    before.close();

    Workbook bad;
    bad.addSheet("'Rapor'").setText(0, 0, "yeni"); // a name the writer refuses
    // The sheet name is refused only here, at a point where the target file already exists and
    // could have been damaged.
    EXPECT_THROW(bad.save(path), XlsxError);
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"rapor.xlsx"}))
        << "nothing left beside it";
}
