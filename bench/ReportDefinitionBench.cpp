// Loading and saving a report definition with a 300-column grid design and a
// 2 MB report design on SQLite, against a plain parameterised SELECT and
// UPDATE of the same row.
#include "BenchmarkProgram.h"
#include "platform/db/GuidText.h"
#include "reporting/tool/definition/Report.Designer.h"
#include "support/DataModuleFolder.h"

#include <benchmark/benchmark.h>

namespace {

// Saves one report in the setup database and keeps its GUID, so both benchmarks work on the same
// row.
struct Fixture
{
    testsupport::DataModuleFolder module;
    TKrvReportDesigner report;
    QString guid;

    Fixture()
    {
        TKorvanaDB& setup = module.useSetupDatabase();
        TKrvReportDesigner::DBBakim(setup);
        QString design;
        // Each round adds one section of well over 100 bytes; the single arg() call fills all
        // three places, so n = 5 gives [ALAN_5], Index=5 and a caption ending in 5.
        for (int n = 0; n < 300; ++n)
            design += QStringLiteral(
                          "[ALAN_%1]\r\nIndex=%1\r\nCaption=Sütun Başlığı %1\r\nVisible=1\r\nWidth=80\r\n"
                          "Properties=TcxCurrencyEditProperties\r\nProperties.DisplayFormat=,0.00\r\n\r\n")
                          .arg(n);
        QByteArray frDesign;
        // Grows by whole lines until it reaches 2,097,152 bytes, so it ends less than one line
        // above that.
        while (frDesign.size() < 2 * 1024 * 1024)
            frDesign += "<Memo name=\"Memo\" text=\"[MasterDataSet.&quot;ALAN&quot;] Türkçe\"/>\n";
        report.SetCnn(FSDM->DB);
        report.SetCnnList(&setup);
        report.Aktif_Modul = 1;
        report.SetNew(true);
        report.SetReportId(QUuid::createUuid());
        report.SetReportSql(QStringLiteral("SELECT * FROM T"));
        // The three leading bytes are the UTF-8 byte order mark.
        report.GridDesign() = "\xEF\xBB\xBF" + design.toUtf8();
        report.FastReportDesign() = frDesign;
        report.SaveReport();
        guid = db::guidText(report.ReportId());
    }
};

Fixture& fixture()
{
    return bench::sharedFixture<Fixture>();
}

void BM_LoadAndSaveReport(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        f.report.LoadReport(f.guid, false);
        // Guards against timing an empty load: the fixture's designs exceed both limits, 300
        // sections of over 100 bytes making more than 30,000.
        if (f.report.FastReportDesign().size() < 2 * 1024 * 1024 || f.report.GridDesign().size() < 30000) {
            state.SkipWithError("the design was not loaded");
            break;
        }
        // Writes back what was just loaded, so later iterations find a design of the same size.
        f.report.SaveReport();
    }
}

// The baseline reads and writes the row through the connection alone.
void BM_PlainSelectAndUpdate(benchmark::State& state)
{
    Fixture& f = fixture();
    db::Connection& setup = *FSDM->DBSetup;
    for (auto _ : state) {
        const db::ResultSet row = setup.query(
            QStringLiteral(
                "SELECT TITLE, SQL, GRIDDESIGN, FRDESIGN, REPORTTYPE, PAGEDESIGN, STYLESNAME, DEFAULTFORMAT, "
                "PIVOTDESIGN, [GUID], MASTERGUID, KEYFIELDS, MODULEID, RPRNAME FROM RT_REPORTS WHERE [GUID] "
                "= ?"),
            {f.guid});
        // Columns 2 and 3 are GRIDDESIGN and FRDESIGN in the SELECT's order. Converting to UTF-8
        // and back keeps in the baseline the text conversion that designs held as bytes need.
        const QByteArray grid = row.rows[0][2].toString().toUtf8();
        const QByteArray design = row.rows[0][3].toString().toUtf8();
        setup.execute(QStringLiteral("UPDATE RT_REPORTS SET GRIDDESIGN = ?, FRDESIGN = ? WHERE [GUID] = ?"),
                      {QString::fromUtf8(grid), QString::fromUtf8(design), f.guid});
    }
}

} // namespace

// No iteration count is fixed here, so the library picks one from the running time.
BENCHMARK(BM_LoadAndSaveReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSelectAndUpdate)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::runBenchmarksWithRatios(argc, argv,
                                          {{"BM_LoadAndSaveReport", "BM_PlainSelectAndUpdate", "2x"}});
}
