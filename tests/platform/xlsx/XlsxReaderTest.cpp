/*
 * Writes a workbook to a temporary folder, reads its first sheet back and checks cells by
 * zero-based row and column. A file that is not a zip archive and a missing file must both throw
 * XlsxError.
 */
#include "platform/xlsx/XlsxReader.h"
#include "platform/xlsx/Workbook.h"
#include "platform/xlsx/Worksheet.h"
#include "platform/xlsx/XlsxError.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace xlsx;

TEST(XlsxReader, ReadsTheFirstSheetsTextsAndNumbersBackByPosition)
{
    testsupport::TempFolder folder;
    Workbook book;
    Worksheet& sheet = book.addSheet("Satışlar");
    sheet.setText(0, 0, "AD");
    sheet.setText(0, 2, "TUTAR");
    sheet.setText(1, 0, "Ayşe & <Gül>");
    sheet.setNumber(1, 2, 12.5);
    // Column 27 is AB, past Z, so its reference needs two letters. With row 3 this cell makes the
    // sheet 4 rows by 28 columns, counting the empty ones between.
    sheet.setText(3, 27, "AB4");
    book.addSheet("Other").setText(0, 0, "not read");
    const SheetCells cells = readFirstSheet(book.save(folder.filePath("r.xlsx")));
    EXPECT_EQ(cells.rowCount(), 4);
    EXPECT_EQ(cells.columnCount(), 28);
    EXPECT_EQ(cells.text(0, 0), "AD");
    EXPECT_EQ(cells.text(0, 1), "");
    EXPECT_EQ(cells.text(0, 2), "TUTAR");
    EXPECT_EQ(cells.text(1, 0), "Ayşe & <Gül>");
    EXPECT_EQ(cells.text(1, 2), "12.5");
    EXPECT_EQ(cells.text(3, 27), "AB4");
    EXPECT_EQ(cells.text(9, 9), "");
}

TEST(XlsxReader, AFileThatIsNoWorkbookIsRefused)
{
    testsupport::TempFolder folder;
    folder.writeFile("bad.xlsx", "not a zip archive");
    EXPECT_THROW(readFirstSheet(folder.filePath("bad.xlsx")), XlsxError);
    EXPECT_THROW(readFirstSheet(folder.filePath("missing.xlsx")), XlsxError);
}
