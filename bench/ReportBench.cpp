// A 10,000-row master band with two groups to PDF through the report engine,
// against writing the same texts with QPainter to a QPdfWriter directly.
#include "BenchmarkProgram.h"
#include "platform/report/data/MemoryDataSet.h"
#include "platform/report/engine/PreparedReport.h"
#include "platform/report/model/MemoView.h"
#include "platform/report/model/Report.h"
#include "platform/report/model/Units.h"
#include "platform/report/render/PdfExporter.h"
#include "platform/text/DelphiFormat.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace report;

namespace {

// 10,000 rows make 100 cities of 100 rows in 10 regions of 1,000.
const int kRows = bench::size(10000, 200);
// Serves as memo height, master band height and line pitch in writeDirectly, so both PDFs use the
// same row height.
constexpr double kRowHeight = 18;

// Fills the rows already sorted by region and city, as groups are told apart by a change of value
// between neighbouring rows. Row 1234 is "Bölge 1", "Şehir 12", code 1234 and amount (1234 % 997)
// * 1.25 = 296.25. The order of the fields matters too: writeDirectly reads them by index, 0 for
// REGION to 4 for AMOUNT.
std::unique_ptr<MemoryDataSet> makeData()
{
    auto data = std::make_unique<MemoryDataSet>();
    data->addField(QStringLiteral("REGION"), FieldKind::String);
    data->addField(QStringLiteral("CITY"), FieldKind::String);
    data->addField(QStringLiteral("CODE"), FieldKind::Integer);
    data->addField(QStringLiteral("NAME"), FieldKind::String);
    data->addField(QStringLiteral("AMOUNT"), FieldKind::Float);
    for (int i = 0; i < kRows; ++i)
        data->addRow({QStringLiteral("Bölge %1").arg(i / 1000), QStringLiteral("Şehir %1").arg(i / 100), i,
                      QStringLiteral("Müşteri adı %1").arg(i), (i % 997) * 1.25});
    return data;
}

// Adds a text at the top of its band, left being measured within the band. Numeric memos are
// right-aligned with the format string that writeDirectly also uses for amounts.
MemoView* memo(Band* band, const QString& text, double left, double width, bool numeric = false)
{
    auto* m = band->addObject<MemoView>();
    m->setText(text);
    m->setGeometry(QRectF(left, 0, width, kRowHeight));
    m->setWordWrap(false);
    m->setFontSize(8);
    if (numeric) {
        m->setHAlign(HAlign::Right);
        m->displayFormat()->setKind(DisplayKind::Numeric);
        m->displayFormat()->setFormatString(QStringLiteral("%2.2n"));
    }
    return m;
}

// Builds the layout whose texts writeDirectly repeats: the region group encloses the city group,
// so the city footer comes before the region footer. Left positions and widths must stay equal in
// both functions for the comparison to hold.
void buildReport(Report& report)
{
    ReportPage* page = report.addPage();
    Band* title = page->addBand(BandType::ReportTitle);
    memo(title, QStringLiteral("Müşteri Bakiyeleri"), 0, 400);
    Band* header = page->addBand(BandType::PageHeader);
    header->setTop(30);
    memo(header, QStringLiteral("Kod / Ad / Tutar"), 0, 400);
    Band* region = page->addBand(BandType::GroupHeader);
    region->setTop(60);
    region->setCondition(QStringLiteral("DS.\"REGION\""));
    memo(region, QStringLiteral("[DS.\"REGION\"]"), 0, 300);
    Band* city = page->addBand(BandType::GroupHeader);
    city->setTop(90);
    city->setCondition(QStringLiteral("DS.\"CITY\""));
    memo(city, QStringLiteral("[DS.\"CITY\"]"), 20, 300);
    // The SUM expressions in both footers refer to the band by this name.
    Band* master = page->addBand(BandType::MasterData, QStringLiteral("MasterData1"));
    master->setTop(120);
    master->setHeight(kRowHeight);
    // Must be the name under which Fixture registers the data with setDataSet; the memo
    // expressions use it as well.
    master->setDataSetName(QStringLiteral("DS"));
    memo(master, QStringLiteral("[<DS.\"CODE\">]"), 0, 60);
    memo(master, QStringLiteral("[<DS.\"NAME\">]"), 70, 300);
    memo(master, QStringLiteral("[<DS.\"AMOUNT\">]"), 400, 120, true);
    Band* cityFooter = page->addBand(BandType::GroupFooter);
    cityFooter->setTop(150);
    memo(cityFooter, QStringLiteral("[SUM(<DS.\"AMOUNT\">,MasterData1)]"), 400, 120, true);
    Band* regionFooter = page->addBand(BandType::GroupFooter);
    regionFooter->setTop(180);
    memo(regionFooter, QStringLiteral("[SUM(<DS.\"AMOUNT\">,MasterData1)]"), 400, 120, true);
    Band* footer = page->addBand(BandType::PageFooter);
    footer->setTop(210);
    memo(footer, QStringLiteral("[Page#]/[TotalPages#]"), 600, 100);
}

// The same texts drawn straight onto a PDF writer: one line per band at
// fixed heights, a new page when the page is full.
void writeDirectly(const MemoryDataSet& data, const QString& path)
{
    const auto& fs = text::FormatSettings::turkish();
    QPdfWriter writer(path);
    // At 96 dots per inch one painter unit is 1/96 inch. The writer's own margins are set to zero
    // below, and the 10 mm margins come from left and top instead.
    writer.setResolution(96);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8);
    painter.setFont(font);
    // A4 is 297 mm high, so 287 mm leaves a 10 mm margin; one more row is taken off to keep room
    // for the page footer.
    const double left = mmToPixels(10), top = mmToPixels(10), bottom = mmToPixels(287) - kRowHeight;
    double y = top;
    int page = 1;
    // Draws at the current y, which is captured by reference, and leaves it unchanged. The text is
    // inset by 2 units at the sides and 1 at top and bottom, so a width of 300 leaves 296.
    auto line = [&](double x, double width, const QString& s, int align = Qt::AlignLeft) {
        painter.drawText(QRectF(left + x + 2, y + 1, width - 4, kRowHeight - 2), align | Qt::AlignTop, s);
    };
    // Has to follow each finished row. When another row would not fit, it draws the footer at the
    // current y, starts a page and repeats the column header there.
    auto advance = [&]() {
        y += kRowHeight;
        if (y + kRowHeight > bottom) {
            // The number of pages is not known while drawing, so each footer prints 999 as the
            // total, as in "3/999".
            line(600, 100, QStringLiteral("%1/%2").arg(page).arg(999));
            writer.newPage();
            ++page;
            y = top;
            line(0, 400, QStringLiteral("Kod / Ad / Tutar"));
            y += kRowHeight;
        }
    };
    line(0, 400, QStringLiteral("Müşteri Bakiyeleri"));
    advance();
    line(0, 400, QStringLiteral("Kod / Ad / Tutar"));
    advance();
    double citySum = 0, regionSum = 0;
    QString region, city;
    for (int row = 0; row < data.rowCount(); ++row) {
        // value() reads the current row, which only a non-const call can set. The cast is well
        // defined because the data set in Fixture is not a const object.
        const_cast<MemoryDataSet&>(data).setCurrentRow(row);
        const QString r = data.value(0).toString(), c = data.value(1).toString();
        // Totals close from the inside out, city before region, and never before the first row. At
        // row 1000 the city goes from 9 to 10 and the region from 0 to 1, so both totals are drawn
        // before the new headers.
        if (row > 0 && c != city) {
            line(400, 120, text::format(QStringLiteral("%2.2n"), {citySum}, fs), Qt::AlignRight);
            advance();
            citySum = 0;
        }
        if (row > 0 && r != region) {
            line(400, 120, text::format(QStringLiteral("%2.2n"), {regionSum}, fs), Qt::AlignRight);
            advance();
            regionSum = 0;
        }
        if (r != region) {
            line(0, 300, r);
            advance();
        }
        if (c != city) {
            line(20, 300, c);
            advance();
        }
        region = r;
        city = c;
        const double amount = data.value(4).toDouble();
        // Added only after the group checks above, so the first row of a new group counts towards
        // that group and not the one just closed.
        citySum += amount;
        regionSum += amount;
        line(0, 60, QString::number(data.value(2).toInt()));
        line(70, 300, data.value(3).toString());
        line(400, 120, text::format(QStringLiteral("%2.2n"), {amount}, fs), Qt::AlignRight);
        advance();
    }
    // No later row closes the last city and region, so their totals are drawn here. The region
    // total shares its row with the page footer; columns 400 to 520 and 600 to 700 do not overlap.
    line(400, 120, text::format(QStringLiteral("%2.2n"), {citySum}, fs), Qt::AlignRight);
    advance();
    line(400, 120, text::format(QStringLiteral("%2.2n"), {regionSum}, fs), Qt::AlignRight);
    line(600, 100, QStringLiteral("%1/%2").arg(page).arg(999));
}

// The data and the report over it, made once.
struct Fixture
{
    QTemporaryDir dir;
    // Declared before report, which is given a plain pointer to it, so it is destroyed after the
    // report.
    std::unique_ptr<MemoryDataSet> data = makeData();
    Report report;

    Fixture()
    {
        buildReport(report);
        report.setDataSet(QStringLiteral("DS"), data.get());
    }
};

Fixture& fixture()
{
    return bench::sharedFixture<Fixture>();
}

// Times the preparation and the export together, since direct drawing also does its layout and
// output in one pass. Each iteration writes the same file again.
void BM_ReportToPdf(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        f.report.prepare();
        exportToPdf(*f.report.preparedReport(), f.dir.filePath(QStringLiteral("report.pdf")));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    // Read after the loop, from the last preparation.
    state.counters["pages"] = f.report.preparedReport()->pageCount();
}

void BM_DirectPdf(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        writeDirectly(*f.data, f.dir.filePath(QStringLiteral("direct.pdf")));
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

BENCHMARK(BM_ReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(3));
BENCHMARK(BM_DirectPdf)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(3));

int main(int argc, char** argv)
{
    // A platform already chosen by the caller is kept. This has to precede QGuiApplication, which
    // loads the platform plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return bench::runBenchmarksWithRatios(argc, argv, {{"BM_ReportToPdf", "BM_DirectPdf", nullptr}});
}
