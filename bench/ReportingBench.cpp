// A 10,000-row detail band with a group, two totalled and one computed column,
// against a bare loop formatting the same values; and a 10,000 x 10 Excel
// export through the workbook wrapper against bare libxlsxwriter calls.
#include "BenchmarkProgram.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/text/DelphiFormat.h"
#include "platform/xlsx/Workbook.h"
#include "reporting/export/ExcelExport.h"
#include "reporting/export/SheetSource.h"
#include "reporting/textreport/DetailBand.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

namespace {

const int rowCount = bench::size(10000, 200);

// The folder is declared first and so destroyed last: the datasets go before the connection they
// use, and the database file is removed only after both.
struct Fixture
{
    QTemporaryDir dir;
    db::Connection connection{"DB"};
    db::Dataset band{"tBand"};
    db::Dataset wide{"tWide"};

    Fixture()
    {
        connection.setConnectionString(db::ConnectionString::jetFile(dir.filePath("B.db")));
        connection.execute("CREATE TABLE T (GRUP NVARCHAR(10), ADI NVARCHAR(30), BORC FLOAT, ALACAK FLOAT)");
        connection.execute(
            "CREATE TABLE W (C0 INTEGER, C1 NVARCHAR(20), C2 FLOAT, C3 FLOAT, C4 NVARCHAR(20), "
            "C5 DATE, C6 INTEGER, C7 FLOAT, C8 NVARCHAR(20), C9 FLOAT)");
        // One transaction covers both tables; without it SQLite would commit each insert on its
        // own, and filling would take far longer.
        connection.beginTransaction();
        for (int i = 0; i < rowCount; ++i) {
            // Integer division puts 500 rows in a group: row 499 is in G0 and row 500 starts G1,
            // so 10,000 rows make 20 groups.
            connection.execute("INSERT INTO T VALUES (?,?,?,?)",
                               {QStringLiteral("G%1").arg(i / 500), QStringLiteral("Müşteri %1").arg(i),
                                i * 1.25, (i % 7) * 3.5});
            // The ten values stand in column order. The day is padded to two digits and stays
            // within 1 to 28: i = 27 gives 2024-03-28 and i = 28 gives 2024-03-01 again.
            connection.execute("INSERT INTO W VALUES (?,?,?,?,?,?,?,?,?,?)",
                               {i, QStringLiteral("Kod %1").arg(i), i * 0.5, i * 1.5,
                                QStringLiteral("Açıklama %1").arg(i),
                                QStringLiteral("2024-03-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                                i % 100, i * 2.5, QStringLiteral("TR%1").arg(i % 97), i * 0.25});
        }
        connection.commit();
        // Both datasets are opened here and stay open, so the benchmarks time the work on the rows
        // and not the query.
        band.setConnection(&connection);
        band.setSql("SELECT * FROM T");
        band.open();
        wide.setConnection(&connection);
        wide.setSql("SELECT * FROM W");
        wide.open();
    }
};

Fixture& fixture()
{
    return bench::sharedFixture<Fixture>();
}

void BM_DetailBand(benchmark::State& state)
{
    Fixture& f = fixture();
    TTextReportContext context;
    context.LayoutName = QStringLiteral("BENCH.LST");
    for (auto _ : state) {
        // The layout list, index and head are made afresh in each pass, so nothing that one
        // expansion leaves in them reaches the next.
        QStringList lines{"{[^GRUP  ] [ADI               ] [~2BORC       ] [~2ALACAK     ] [+&03-04    ]}"};
        int index = 0;
        TBandHeadLines head;
        ExpandDetailBand(lines, index, &f.band, context, head);
        benchmark::DoNotOptimize(lines);
    }
}

void BM_DetailBandBareLoop(benchmark::State& state)
{
    Fixture& f = fixture();
    const text::FormatSettings& fs = text::FormatSettings::turkish();
    for (auto _ : state) {
        QStringList lines;
        db::Field& group = f.band.fieldByName("GRUP");
        db::Field& name = f.band.fieldByName("ADI");
        db::Field& debit = f.band.fieldByName("BORC");
        db::Field& credit = f.band.fieldByName("ALACAK");
        double debitTotal = 0;
        double creditTotal = 0;
        // The field references taken above follow the current record, so they are looked up once
        // per pass. The loop ends at eof, which is why each pass has to go back with first().
        for (f.band.first(); !f.band.eof(); f.band.next()) {
            const double d = debit.asFloat();
            const double c = credit.asFloat();
            debitTotal += d;
            creditTotal += c;
            // For i = 8 the amounts are 10 and 3.5 and the computed column is 6.5. Justifying pads
            // short texts but does not cut long ones, so the widths are minimums.
            lines << group.displayText().leftJustified(10) + name.displayText().leftJustified(20) +
                         text::formatFloat("#,##0.00", d, fs).rightJustified(15) +
                         text::formatFloat("#,##0.00", c, fs).rightJustified(15) +
                         text::formatFloat("#,##0.00", d - c, fs).rightJustified(12);
        }
        // The totals are summed from the raw doubles and not from the rounded texts.
        lines << text::formatFloat("#,##0.00", debitTotal, fs) +
                     text::formatFloat("#,##0.00", creditTotal, fs);
        benchmark::DoNotOptimize(lines);
    }
}

void BM_ExcelExport(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        // A new workbook per pass keeps the sheets from piling up. Saving is inside the timing, as
        // closing the file is in the bare version.
        xlsx::Workbook book;
        xlsx::Worksheet& sheet = book.addSheet("Korvana");
        WriteExcelRprSheet(sheet, DatasetSheetSource(f.wide), true);
        book.save(f.dir.filePath("wrapper.xlsx"));
    }
}

void BM_ExcelExportBareLibxlsxwriter(benchmark::State& state)
{
    Fixture& f = fixture();
    // The path is converted once, outside the timed loop, and the byte array keeps the characters
    // alive for every call that points into it.
    const QByteArray path = f.dir.filePath("bare.xlsx").toUtf8();
    for (auto _ : state) {
        lxw_workbook* book = workbook_new(path.constData());
        lxw_worksheet* sheet = workbook_add_worksheet(book, "Korvana");
        lxw_format* title = workbook_add_format(book);
        format_set_bold(title);
        lxw_format* data = workbook_add_format(book);
        format_set_font_size(data, 8);
        lxw_format* date = workbook_add_format(book);
        format_set_num_format(date, "dd.mm.yyyy");
        // Row indexes start at 0, so the headings land on the fifth row of the sheet and record 0
        // on the sixth.
        for (int c = 0; c < f.wide.fieldCount(); ++c)
            worksheet_write_string(sheet, 4, lxw_col_t(c), f.wide.field(c).name().toUtf8().constData(),
                                   title);
        for (int r = 0; r < f.wide.recordCount(); ++r) {
            for (int c = 0; c < f.wide.fieldCount(); ++c) {
                // Cells are read by record and column number, without moving the dataset's current
                // record.
                const QVariant& v = f.wide.value(r, c);
                const lxw_row_t row = lxw_row_t(5 + r);
                // The stored type picks the cell kind. The last branch takes whatever is neither
                // text nor a date, and there a null would become 0; the fixture inserts no nulls.
                if (v.typeId() == QMetaType::QString)
                    worksheet_write_string(sheet, row, lxw_col_t(c), v.toString().toUtf8().constData(), data);
                else if (v.typeId() == QMetaType::QDate)
                    worksheet_write_number(sheet, row, lxw_col_t(c), QDate(1899, 12, 30).daysTo(v.toDate()),
                                           date);
                else
                    worksheet_write_number(sheet, row, lxw_col_t(c), v.toDouble(), data);
            }
        }
        // Closing writes the file and frees the workbook with its sheet and formats, so none of
        // these pointers may be used or freed afterwards.
        workbook_close(book);
    }
}

} // namespace

BENCHMARK(BM_DetailBand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetailBandBareLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExcelExport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExcelExportBareLibxlsxwriter)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Each row names a benchmark, its baseline and the wanted ratio. The names are plain strings,
    // so renaming a benchmark function means changing them here too.
    return bench::runBenchmarksWithRatios(argc, argv,
                                          {{"BM_DetailBand", "BM_DetailBandBareLoop", "3x"},
                                           {"BM_ExcelExport", "BM_ExcelExportBareLibxlsxwriter", "2x"}});
}
