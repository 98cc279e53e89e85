#pragma once

#include "reporting/export/SheetSource.h"

#include <QDateTime>
#include <QString>

namespace db {
class Dataset;
}
namespace xlsx {
class Worksheet;
}

// Spreadsheet and CSV export of data sets and grids.

// 1 "A" ... 26 "Z", 27 "AA", 52 "AZ", 53 "BA", 702 "ZZ"; up to 0 "A", from 703 "ZZ".
QString ExcelColumnLetter(int Column);
// A title without , \ / * [ ] ? ( ) : " ' and cut to 30 characters.
QString ExcelSheetName(const QString& Title);

// The export component's sheet: column titles in row 5, data from row 6,
// fitted widths, the summary row of sums below the data.
void WriteExcelRprSheet(xlsx::Worksheet& Sheet, const SheetSource& Table, bool BackgroundColours);
// Product word, installation name, date and time in column C, the title merged over A3:C3.
void WriteSheetHead(xlsx::Worksheet& Sheet, const QString& C, const QString& Title,
                    const QString& InstallationName, const QDateTime& Now);

struct TLedgerLayoutSettings
{
    QString DateFormat = QStringLiteral("gg.aa.yyyy");
    QString NumberFormat = QStringLiteral("#,##0.00");
    bool HideFirstFourColumns = true;
    bool HideLocalCurrencyColumns = true;
    bool HideForeignCurrencyColumns = true;
    bool HideQuantityColumns = true;
    QString InstallationName;
    QString ConditionsText;
};
// The subsidiary ledger: formats, running balances of H-I, K-L and O-P as
// balance texts in J, M and Q, hidden column groups.
void ApplyLedgerSheetLayout(xlsx::Worksheet& Sheet, int RecordCount, const TLedgerLayoutSettings& Settings);
// The trial balance: bold main accounts, the totals row from Totals'
// current record, amount formats.
void ApplyTrialBalanceSheetLayout(xlsx::Worksheet& Sheet, int RecordCount, const db::Dataset& Totals,
                                  const QString& NumberFormat);

// The visible fields of DataSet to a workbook in the export folder (or a
// CSV file, by setting); opened with the desktop's program unless the
// setting keeps it closed. Returns the file written.
QString ExportDataSetToExcel(db::Dataset* DataSet, const QString& Title);
// A grid's visible columns to a workbook "Korvana" sheet; saved into the
// export folder and opened unless "Exceli Açmadan Kaydet" is "1".
QString ExportGridToExcel(const GridSheetSource& Grid, const QString& Title);
// Every field of DataSet from its current record to its end, ";"-separated and quoted
// (quotes doubled), as UTF-8 with CRLF lines; the base name upper-cased without
// ".XLS" and ".RPR", ".csv" appended. The cursor goes back where it was. Returns the file.
QString ExportDataSetToCSV(const QString& FileName, db::Dataset& DataSet);
