/*
 * Writes report data to a workbook or CSV file and can open the result. Both workbook exports
 * follow one path: WriteExcelRprSheet puts down captions, rows and sums, WriteSheetHead fills the
 * rows above, and saveWorkbook stores the book. Between the last two steps a data set export may
 * apply the ledger or trial balance layout; these read cells already written, so they must come
 * after the table. Settings decide on CSV instead of a workbook, on opening, and on formats and
 * hidden columns.
 */
#include "reporting/export/ExcelExport.h"

#include "core/state/ProgramGlobals.h"
#include "platform/files/SafeFileWriter.h"
#include "platform/text/DelphiDateTime.h"
#include "reporting/settings/SettingValues.h"

#include "core/DataModuleCreate.h"
#include "core/data/Config.h"
#include "core/data/SDM.h"
#include "core/helpers/Accounting.h"
#include "core/settings/ProgramFolders.h"
#include "core/windows/FormClasses.h"
#include "core/windows/WaitForms.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/Field.h"
#include "platform/text/DelphiFormat.h"
#include "platform/ui/DocumentOpener.h"
#include "platform/xlsx/Workbook.h"
#include "platform/xlsx/XlsxFileName.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTimer>

using xlsx::CellStyle;
using xlsx::HorizontalAlign;

namespace {

// Row numbers passed to the sheet count from 0, while "A1" style ranges count from 1. Rows 0 to 3
// are left for the sheet head.
constexpr int TitleRow = 4;     // row 5
constexpr int FirstDataRow = 5; // row 6
const QString ExportSection = QStringLiteral("Excele Aktarım");

using reporting::IsOne;
// Decides both how a value is stored and whether its column gets a sum. Bool is left out, so it is
// written as text and not added up.
bool isNumberValue(const QVariant& Value)
{
    switch (Value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return true;
    default:
        return false;
    }
}

void writeValue(xlsx::Worksheet& Sheet, int Row, int Column, const QVariant& Value)
{
    if (Value.isNull()) return;
    if (isNumberValue(Value))
        Sheet.setNumber(Row, Column, Value.toDouble());
    else if (Value.typeId() == QMetaType::QDate)
        Sheet.setDateTime(Row, Column, QDateTime(Value.toDate(), QTime()));
    else if (Value.typeId() == QMetaType::QDateTime)
        Sheet.setDateTime(Row, Column, Value.toDateTime());
    else if (Value.typeId() == QMetaType::Bool)
        Sheet.setText(Row, Column, Value.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
    else
        Sheet.setText(Row, Column, Value.toString());
}

// 1-based "E6:E<N>" ranges of the layouts.
xlsx::CellRange columns(const QString& First, const QString& Last, int FromRow, int ToRow)
{
    return xlsx::CellRange::parse(QStringLiteral("%1%2:%3%4").arg(First).arg(FromRow).arg(Last).arg(ToRow));
}

void setAlign(xlsx::Worksheet& Sheet, const xlsx::CellRange& Range, HorizontalAlign Align)
{
    Sheet.changeStyle(Range, [Align](CellStyle& s) { s.align = Align; });
}

void setNumberFormat(xlsx::Worksheet& Sheet, const xlsx::CellRange& Range, const QString& Format)
{
    const QString excel = xlsx::excelNumberFormat(Format);
    Sheet.changeStyle(Range, [&excel](CellStyle& s) { s.numberFormat = excel; });
}

int columnIndex(const QString& Letters)
{
    return xlsx::CellRange::parse(Letters + QStringLiteral("1")).firstColumn;
}

double cellNumber(const xlsx::Worksheet& Sheet, int Row, const QString& Column)
{
    return Sheet.number(Row, columnIndex(Column)).value_or(0.0);
}

QString balanceText(double Amount)
{
    QString text;
    FormatBalanceBA(2, text, Amount);
    return text;
}

QString exportName(const QString& Title)
{
    const QString name = ExcelSheetName(Title);
    return name.trimmed().isEmpty() ? QStringLiteral("Korvana") : name;
}

// Saves the workbook into the export folder; opens it unless it is to stay closed.
QString saveWorkbook(const xlsx::Workbook& Book, const QString& Name, bool Open)
{
    const QString path = Book.save(ExportFolder() + Name + QStringLiteral(".XLS"));
    if (Open) ui::openWithDefaultProgram(path);
    return path;
}

// Collects the ledger options so that ApplyLedgerSheetLayout works without reading settings or
// globals. The hide options default to "1": without a stored setting the first four, local
// currency, foreign currency and quantity columns are all hidden.
TLedgerLayoutSettings readLedgerSettings()
{
    TLedgerLayoutSettings s;
    s.DateFormat =
        ReadComputerConfig(ExportSection, QStringLiteral("Tarih Formatı"), QStringLiteral("gg.aa.yyyy"));
    s.NumberFormat =
        ReadComputerConfig(ExportSection, QStringLiteral("Sayı Formatı"), QStringLiteral("#,##0.00"));
    s.HideFirstFourColumns = IsOne(ReadComputerConfig(
        ExportSection, QStringLiteral("Muavin Defterde ilk 4 kolonu gizle"), QStringLiteral("1")));
    s.HideLocalCurrencyColumns = IsOne(ReadComputerConfig(
        ExportSection, QStringLiteral("Muavin Defterde YTL Kolonları gizle"), QStringLiteral("1")));
    s.HideForeignCurrencyColumns = IsOne(ReadComputerConfig(
        ExportSection, QStringLiteral("Muavin Defterde Dövizli Kolonları gizle"), QStringLiteral("1")));
    s.HideQuantityColumns = IsOne(
        ReadComputerConfig(QStringLiteral("Excel"),
                           QStringLiteral("Muavin Defterde Miktarlı Kolonları gizle"), QStringLiteral("1")));
    s.InstallationName = InstallationName;
    s.ConditionsText = ReportConditionsText;
    return s;
}

const db::Dataset* openTotalsQuery()
{
    return FSDM && FSDM->q5 && FSDM->q5->isActive() ? FSDM->q5.get() : nullptr;
}

} // namespace

// Turns a 1-based column number into letters, clamped to "A" below 1 and to "ZZ" from 703 on.
// Because counting starts at 1, passing a column count gives the letter of the last column.
QString ExcelColumnLetter(int Column)
{
    if (Column <= 0) return QStringLiteral("A");
    if (Column >= 703) return QStringLiteral("ZZ");
    auto letter = [](int n) { return QChar('A' + n - 1); };
    if (Column <= 26) return QString(letter(Column));
    // Multiples of 26 need their own case since no letter has remainder 0: 52 gives 52 / 26 - 1 =
    // 1 and Z, so "AZ", while 28 gives 1 and remainder 2, so "AB".
    const bool multiple = Column % 26 == 0;
    const int first = multiple ? Column / 26 - 1 : Column / 26;
    return QString(letter(first)) + (multiple ? QChar('Z') : letter(Column % 26));
}

// Drops characters, among them those Excel forbids in sheet names, and cuts to 30, below Excel's
// limit of 31. The result can be empty; exportName handles that.
QString ExcelSheetName(const QString& Title)
{
    QString name = Title;
    for (const QChar c : QStringLiteral(",\\/*[]?():\"'"))
        name.remove(c);
    return name.left(30);
}

// Puts captions in row 5, data from row 6 and sums right below the last record, then styles the
// three parts. With no columns nothing is written, as the style ranges would end at column -1.
void WriteExcelRprSheet(xlsx::Worksheet& Sheet, const SheetSource& Table, bool BackgroundColours)
{
    const int columnCount = Table.columnCount();
    const int rows = Table.rowCount();
    if (columnCount == 0) return;
    const int lastColumn = columnCount - 1;
    for (int c = 0; c < columnCount; ++c)
        Sheet.setText(TitleRow, c, Table.caption(c));
    std::vector<double> sums(columnCount, 0.0);
    std::vector<bool> numeric(columnCount, false);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columnCount; ++c) {
            const QVariant value = Table.value(r, c);
            writeValue(Sheet, FirstDataRow + r, c, value);
            if (isNumberValue(value)) {
                numeric[c] = true;
                sums[c] += value.toDouble();
            }
        }
    }
    const int summaryRow = FirstDataRow + rows;
    for (int c = 0; c < columnCount; ++c) {
        if (numeric[c]) Sheet.setNumber(summaryRow, c, sums[c]);
    }
    Sheet.fitColumnWidths(TitleRow);
    Sheet.changeStyle({TitleRow, 0, TitleRow, lastColumn}, [BackgroundColours](CellStyle& s) {
        s.fontName = QStringLiteral("Arial");
        s.fontSize = 10;
        s.bold = true;
        s.fontColor = Qt::white;
        s.background = BackgroundColours ? QColor(0, 64, 128) : QColor();
        s.border = xlsx::Border::Thin;
    });
    // Without records summaryRow - 1 lies above FirstDataRow and the range would be upside down;
    // the summary row is still styled.
    if (rows > 0) {
        Sheet.changeStyle({FirstDataRow, 0, summaryRow - 1, lastColumn}, [BackgroundColours](CellStyle& s) {
            s.fontName = QStringLiteral("Arial");
            s.fontSize = 8;
            s.background = BackgroundColours ? QColor(255, 255, 204) : QColor();
            s.border = xlsx::Border::Thin;
        });
    }
    Sheet.changeStyle({summaryRow, 0, summaryRow, lastColumn}, [BackgroundColours](CellStyle& s) {
        s.fontName = QStringLiteral("Arial");
        s.fontSize = 11;
        s.bold = true;
        s.fontColor = Qt::white;
        s.wrap = true;
        s.background = BackgroundColours ? QColor(128, 0, 64) : QColor();
        s.border = xlsx::Border::Double;
    });
}

// Writes the rows above the table, with date and time right-aligned in the column given by C,
// which the data set export sets to its last column. The style calls overlap, so their order
// counts: A1:Z4 sets the base font, then rows 1 and 2 shrink to 8 and row 3 grows to 14.
void WriteSheetHead(xlsx::Worksheet& Sheet, const QString& C, const QString& Title,
                    const QString& InstallationName, const QDateTime& Now)
{
    const int c = columnIndex(C);
    Sheet.changeStyle(QStringLiteral("A1:Z4"), [](CellStyle& s) {
        s.fontName = QStringLiteral("Arial");
        s.fontSize = 10;
        s.bold = true;
    });
    Sheet.setText(0, 0, QStringLiteral("Korvana"));
    Sheet.setText(1, 0, InstallationName);
    Sheet.setDateTime(0, c, QDateTime(Now.date(), QTime()));
    // The time is put on Delphi's day zero, so today's date does not get into the cell.
    Sheet.setDateTime(1, c, text::onDelphiZeroDate(Now.time()));
    Sheet.changeStyle(xlsx::CellRange::cell(0, c), [](CellStyle& s) {
        s.align = HorizontalAlign::Right;
        s.numberFormat = QStringLiteral("dd.mm.yyyy");
    });
    Sheet.changeStyle(xlsx::CellRange::cell(1, c), [](CellStyle& s) {
        s.align = HorizontalAlign::Right;
        s.numberFormat = QStringLiteral("hh:mm:ss");
    });
    Sheet.changeStyle(QStringLiteral("A1:Z2"), [](CellStyle& s) { s.fontSize = 8; });
    Sheet.setText(2, 0, Title.trimmed());
    if (c > 0) Sheet.merge({2, 0, 2, c});
    Sheet.changeStyle(xlsx::CellRange{2, 0, 2, c}, [](CellStyle& s) { s.align = HorizontalAlign::Center; });
    Sheet.changeStyle(QStringLiteral("A3:Z3"), [](CellStyle& s) {
        s.fontSize = 14;
        s.fontColor = QColor(0, 0, 128);
    });
}

// Reworks a finished table into the ledger form. It relies on fixed column places: debit, credit
// and balance in H to J for local currency and K to M for foreign, and quantities in O to Q. The
// balance columns are overwritten with text computed from the exported numbers.
void ApplyLedgerSheetLayout(xlsx::Worksheet& Sheet, int RecordCount, const TLedgerLayoutSettings& Settings)
{
    // Last 1-based row of the formatted ranges, a few rows past the sums: 3 records give data in
    // rows 6 to 8, sums in row 9 and n = 13.
    const int n = RecordCount + 10;
    setNumberFormat(Sheet, columns("E", "E", 6, n), Settings.DateFormat);
    for (const auto& [first, last] : {std::pair("H", "J"), std::pair("K", "M"), std::pair("O", "Q")})
        setNumberFormat(Sheet, columns(first, last, 6, n), Settings.NumberFormat);
    // Running balances from the values as exported.
    long double localDebit = 0, localCredit = 0, foreignDebit = 0, foreignCredit = 0, qtyIn = 0, qtyOut = 0;
    const int totalsRow = RecordCount + 5; // 0-based row RecordCount + 6
    for (int row = FirstDataRow; row <= totalsRow; ++row) {
        // The summary row already holds the column sums, and adding it would double the totals, so
        // it only repeats the final balance. Debits 100 and 0 with credits 0 and 30 give 100, 70
        // and, in the summary row, 70 again.
        if (row < totalsRow) {
            localDebit += cellNumber(Sheet, row, "H");
            localCredit += cellNumber(Sheet, row, "I");
            foreignDebit += cellNumber(Sheet, row, "K");
            foreignCredit += cellNumber(Sheet, row, "L");
            qtyIn += cellNumber(Sheet, row, "O");
            qtyOut += cellNumber(Sheet, row, "P");
        }
        Sheet.setText(row, columnIndex("J"), balanceText(double(localDebit - localCredit)));
        Sheet.setText(row, columnIndex("M"), balanceText(double(foreignDebit - foreignCredit)));
        Sheet.setText(row, columnIndex("Q"), balanceText(double(qtyIn - qtyOut)));
    }
    for (const char* column : {"J", "M", "Q"})
        setAlign(Sheet, columns(column, column, 6, n), HorizontalAlign::Right);
    // Columns A to D include the head's name lines, so these are written again from column E, the
    // first one left visible.
    if (Settings.HideFirstFourColumns) {
        Sheet.hideColumns(0, 3);
        Sheet.setText(0, 4, QStringLiteral("Korvana"));
        Sheet.setText(1, 4, Settings.InstallationName);
        if (!Settings.ConditionsText.trimmed().isEmpty()) Sheet.setText(3, 4, Settings.ConditionsText);
    }
    const std::pair<const char*, double> widths[] = {{"H", 14}, {"I", 14}, {"J", 15}, {"K", 14}, {"L", 14},
                                                     {"M", 15}, {"O", 14}, {"P", 14}, {"Q", 15}};
    for (const auto& [column, width] : widths)
        Sheet.setColumnWidth(columnIndex(column), width);
    if (Settings.HideLocalCurrencyColumns) Sheet.hideColumns(columnIndex("H"), columnIndex("J"));
    if (Settings.HideForeignCurrencyColumns) Sheet.hideColumns(columnIndex("K"), columnIndex("N"));
    if (Settings.HideQuantityColumns) Sheet.hideColumns(columnIndex("O"), columnIndex("R"));
    Sheet.setColumnWidth(columnIndex("S"), 1000);
    setNumberFormat(Sheet, columns("F", "F", 1, n), QStringLiteral("0000000"));
    setAlign(Sheet, columns("A", "G", 6, n), HorizontalAlign::Left);
}

// Makes rows with short codes bold, puts the query's totals into the summary row and aligns the
// columns. Where Totals lacks a field, the sum written by WriteExcelRprSheet stays.
void ApplyTrialBalanceSheetLayout(xlsx::Worksheet& Sheet, int RecordCount, const db::Dataset& Totals,
                                  const QString& NumberFormat)
{
    const int n = RecordCount + 10;
    for (int row = FirstDataRow; row < FirstDataRow + RecordCount; ++row) {
        // The code may have been stored as text or as a number: 100 becomes "100" again and is
        // bold, "100.01" has six characters and is not. An empty cell gives no text and is
        // skipped.
        const xlsx::Worksheet::Cell* code = Sheet.cell(row, 0);
        QString text;
        if (code && code->type == xlsx::Worksheet::CellType::Text)
            text = code->text;
        else if (code && code->type == xlsx::Worksheet::CellType::Number)
            text = QString::number(code->number, 'g', 15);
        if (!text.isEmpty() && text.size() <= 3)
            Sheet.changeStyle(xlsx::CellRange{row, 0, row, 6}, [](CellStyle& s) { s.bold = true; });
    }
    const int totalsRow = FirstDataRow + RecordCount;
    // Two sets of field names share columns 3 to 6 (D to G); if a query has both, the later entry
    // wins.
    const std::pair<const char*, int> totals[] = {{"TBORC", 3},    {"TALACAK", 4},  {"TBORCB", 5},
                                                  {"TALACAKB", 6}, {"KTBORC", 3},   {"KTALACAK", 4},
                                                  {"KTBORCB", 5},  {"KTALACAKB", 6}};
    for (const auto& [name, column] : totals) {
        if (const db::Field* field = Totals.findField(QString::fromLatin1(name)))
            Sheet.setNumber(totalsRow, column, field->asFloat());
    }
    setAlign(Sheet, columns("A", "C", 6, n), HorizontalAlign::Left);
    setAlign(Sheet, columns("D", "G", 6, n), HorizontalAlign::Right);
    setNumberFormat(Sheet, columns("D", "G", 6, n), NumberFormat);
}

// Returns the path of the written file, or an empty string for a null data set. finishFetch runs
// first so that row count, sums and layouts cover all records. The CSV setting leaves early,
// before a workbook is made.
QString ExportDataSetToExcel(db::Dataset* DataSet, const QString& Title)
{
    if (!DataSet) return QString();
    DataSet->finishFetch(); // every row, also of a list still loading
    const QString name = exportName(Title);
    if (IsOne(ReadComputerConfig(QStringLiteral("Excel"), QStringLiteral("CSV formatinda kaydet"),
                                 QStringLiteral("0"))))
        return ExportDataSetToCSV(ExportFolder() + name, *DataSet);
    const HourglassScope hourglass;
    const bool visible = ReadComputerConfig(QStringLiteral("Excel"), QStringLiteral("Exceli acmadan kaydet"),
                                            QStringLiteral("0")) == QLatin1String("0");
    xlsx::Workbook book;
    xlsx::Worksheet& sheet = book.addSheet(name);
    const DatasetSheetSource table(*DataSet);
    WriteExcelRprSheet(sheet, table, ExcelBackgroundColours);
    WriteSheetHead(sheet, ExcelColumnLetter(table.columnCount()), Title, InstallationName,
                   QDateTime::currentDateTime());
    // The layouts follow the program's state, not the title: an FMuavin window selects the ledger
    // form, an open totals query the trial balance.
    if (FindApplicationWindow(QStringLiteral("FMuavin")))
        ApplyLedgerSheetLayout(sheet, table.rowCount(), readLedgerSettings());
    if (const db::Dataset* totals = openTotalsQuery())
        ApplyTrialBalanceSheetLayout(
            sheet, table.rowCount(), *totals,
            ReadComputerConfig(ExportSection, QStringLiteral("Sayı Formatı"), QStringLiteral("#,##0.00")));
    return saveWorkbook(book, name, visible);
}

// Takes the same path as the data set export but without CSV or special layouts. The title goes
// into the file name and the head, not the sheet name; the head's right column comes from
// dataSetFieldCount(), not from the grid's column count.
QString ExportGridToExcel(const GridSheetSource& Grid, const QString& Title)
{
    const HourglassScope hourglass;
    const bool visible = ReadConfig(QStringLiteral("Excel"), QStringLiteral("Exceli Açmadan Kaydet"),
                                    QStringLiteral("0")) == QLatin1String("0");
    xlsx::Workbook book;
    xlsx::Worksheet& sheet = book.addSheet(QStringLiteral("Korvana"));
    WriteExcelRprSheet(sheet, Grid, ExcelBackgroundColours);
    WriteSheetHead(sheet, ExcelColumnLetter(Grid.dataSetFieldCount()), Title, InstallationName,
                   QDateTime::currentDateTime());
    return saveWorkbook(book, exportName(Title), visible);
}

namespace {

// Keeps the folder as given, upper-cases the file name and removes ".XLS" and ".RPR" from it:
// "out/rapor.rpr" becomes "out/RAPOR.csv". Upper-casing first lets one comparison match either
// case.
QString csvFileName(const QString& FileName)
{
    const QFileInfo info(FileName);
    QString base = info.fileName().toUpper();
    base.remove(QLatin1String(".XLS"));
    base.remove(QLatin1String(".RPR"));
    const QString folder = FileName.left(FileName.size() - info.fileName().size());
    return folder + base + QStringLiteral(".csv");
}

// Quotes one field and doubles the quotes in it. The separator is attached here, so each line ends
// in a semicolon: a"b becomes "a""b"; in the file.
QString csvValue(const QString& Text)
{
    QString value = Text;
    value.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + value + QStringLiteral("\";");
}

} // namespace

// Writes the field names and then the records as displayed, in UTF-8 lines ending in CR LF. An
// empty or closed data set yields a file with the header alone.
QString ExportDataSetToCSV(const QString& FileName, db::Dataset& DataSet)
{
    const QString path = csvFileName(FileName);
    files::SafeFileWriter writer(path, files::SafeFileWriter::Target::ProgramChosen,
                                 files::SafeFileWriter::Folders::Create);
    QFile& file = writer.file();
    QString header;
    for (int i = 0; i < DataSet.fieldCount(); ++i)
        header += csvValue(DataSet.field(i).name());
    file.write(header.toUtf8() + "\r\n");
    DataSet.finishFetch(); // the records up to the end, also of a list still loading
    if (DataSet.isActive() && !DataSet.isEmpty()) {
        // The loop moves the data set's cursor, which the guard puts back when the block is left,
        // before commit. Controls are switched off meanwhile so bound views do not follow each
        // step.
        const db::Bookmark place = DataSet.bookmark();
        DataSet.disableControls();
        const auto restore = qScopeGuard([&DataSet, place] {
            DataSet.gotoBookmark(place);
            DataSet.enableControls();
        });
        for (; !DataSet.eof(); DataSet.next()) {
            QString line;
            for (int i = 0; i < DataSet.fieldCount(); ++i)
                line += csvValue(DataSet.field(i).displayText());
            file.write(line.toUtf8() + "\r\n");
        }
    }
    writer.commit();
    // Opening waits a second on the event loop, after commit has run; path is captured by value
    // because the function has returned by then.
    if (IsOne(ReadComputerConfig(QStringLiteral("Excel"), QStringLiteral("CSV formatini Open Office ile ac"),
                                 QStringLiteral("0"))))
        QTimer::singleShot(1000, [path] { ui::openWithDefaultProgram(path); });
    return path;
}
