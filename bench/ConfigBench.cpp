// Configuration reads: a cached ReadConfig against a bare hash-map lookup, and
// an uncached ReadConfig (row in the table) against a bare sqlite3 SELECT on the
// same CONFIG table in the same run, once with the statement prepared once and
// reused, once prepared, bound, stepped and finalised per read. Like ReadConfig,
// the bare SELECTs step through the whole result, not only to the first row.
#include "BenchmarkProgram.h"
#include "core/data/Config.h"
#include "core/settings/ConfigCache.h"
#include "core/state/ProgramGlobals.h"
#include "support/DataModuleFolder.h"

#include <QCoreApplication>
#include <QHash>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Must stay above 250, since Key names setting 250 and has to be among the inserted rows.
constexpr int SettingCount = 500;
const QString Section = QStringLiteral("Sistem");
// Equal to keyName(250), a setting in the middle of the 500. Its stored value is the text "250",
// which BM_CachedReadConfig checks.
const QString Key = QStringLiteral("Parametreleri Hafızada Tut 250");

QString keyName(int i)
{
    return QStringLiteral("Parametreleri Hafızada Tut %1").arg(i);
}

// Adds 500 settings to the CONFIG table of the data module folder. Setting i has the key
// keyName(i) and the value i as text, so a wrong row shows up in its value.
struct Fixture : testsupport::DataModuleFolder
{
    QString file = folder.filePath(QStringLiteral("DB/KORVANA.db"));

    Fixture()
    {
        // The same program name goes into the rows below and into the PROGNAME condition of the
        // bare SELECTs. All three have to agree for a row to be found.
        ProgramName = QStringLiteral("HOTEL");
        db::Connection& connection = *FSDM->DB;
        // One transaction around the 500 inserts spares SQLite a commit to disk for each row.
        connection.beginTransaction();
        for (int i = 0; i < SettingCount; ++i)
            connection.execute(
                QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES (?,?,?,?)"),
                {QStringLiteral("HOTEL"), Section, keyName(i), QString::number(i)});
        connection.commit();
    }
};

Fixture& fixture()
{
    return bench::sharedFixture<Fixture>();
}

// The lower bound for a cached read: one lookup in a hash of the same 500 settings. Section and
// key are joined by a space before the loop, so building the key is not timed here.
void BM_BareHashLookup(benchmark::State& state)
{
    QHash<QString, QString> map;
    for (int i = 0; i < SettingCount; ++i)
        map.insert(Section + u' ' + keyName(i), QString::number(i));
    const QString key = Section + u' ' + Key;
    for (auto _ : state) {
        QString value = map.value(key);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_BareHashLookup);

void BM_CachedReadConfig(benchmark::State& state)
{
    fixture();
    ClearConfigCache();
    // Reads every setting once, so the timed loop finds its value in a cache holding all 500
    // entries, as many as the bare hash has.
    for (int i = 0; i < SettingCount; ++i)
        ReadConfig(Section, keyName(i), QString());
    for (auto _ : state) {
        QString value = ReadConfig(Section, Key, QStringLiteral("0"));
        benchmark::DoNotOptimize(value);
    }
    // The default here is empty and not "0", so only a value that really came from the table can
    // equal "250".
    if (ReadConfig(Section, Key, QString()) != QStringLiteral("250")) state.SkipWithError("wrong value");
}
BENCHMARK(BM_CachedReadConfig);

// The cheapest uncached read: the statement is compiled once before the loop, and each iteration
// only binds, steps and resets it.
void BM_BarePreparedSelect(benchmark::State& state)
{
    Fixture& f = fixture();
    sqlite3* handle = nullptr;
    sqlite3_open_v2(f.file.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(
        handle,
        "SELECT SECTIONSTR,KEYNAME,VALUESTR FROM CONFIG WHERE PROGNAME=? AND SECTIONSTR=? AND KEYNAME=?", -1,
        &statement, nullptr);
    // These byte arrays outlive the loop. SQLITE_STATIC makes SQLite keep the bare pointers
    // without copying, so the buffers must stay alive and unchanged while they are bound.
    const QByteArray program = QByteArrayLiteral("HOTEL");
    const QByteArray section = Section.toUtf8();
    const QByteArray key = Key.toUtf8();
    for (auto _ : state) {
        sqlite3_bind_text(statement, 1, program.constData(), int(program.size()), SQLITE_STATIC);
        sqlite3_bind_text(statement, 2, section.constData(), int(section.size()), SQLITE_STATIC);
        sqlite3_bind_text(statement, 3, key.constData(), int(key.size()), SQLITE_STATIC);
        // Keeps the first row's value and steps over later rows. Column indexes start at 0, so 2
        // is VALUESTR, while the bind indexes above start at 1.
        QString value;
        while (sqlite3_step(statement) == SQLITE_ROW) // the whole result, as ReadConfig reads it
            if (value.isNull())
                value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 2)),
                                          sqlite3_column_bytes(statement, 2));
        // Returns the statement to its start; without it the next iteration could not bind new
        // values.
        sqlite3_reset(statement);
        benchmark::DoNotOptimize(value);
    }
    sqlite3_finalize(statement);
    sqlite3_close(handle);
}
BENCHMARK(BM_BarePreparedSelect);

void BM_UncachedReadConfig(benchmark::State& state)
{
    fixture();
    for (auto _ : state) {
        // Emptied inside the timed loop, so that every read has to go back to the table; the cost
        // of clearing counts towards the result.
        ClearConfigCache();
        QString value = ReadConfig(Section, Key, QStringLiteral("0"));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_UncachedReadConfig);

void BM_BareSelectPreparedPerCall(benchmark::State& state)
{
    Fixture& f = fixture();
    sqlite3* handle = nullptr;
    sqlite3_open_v2(f.file.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray program = QByteArrayLiteral("HOTEL");
    const QByteArray section = Section.toUtf8();
    const QByteArray key = Key.toUtf8();
    for (auto _ : state) {
        // Unlike BM_BarePreparedSelect, this pays for compiling and finalising the SQL on each
        // read.
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(
            handle,
            "SELECT SECTIONSTR,KEYNAME,VALUESTR FROM CONFIG WHERE PROGNAME=? AND SECTIONSTR=? AND KEYNAME=?",
            -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, program.constData(), int(program.size()), SQLITE_STATIC);
        sqlite3_bind_text(statement, 2, section.constData(), int(section.size()), SQLITE_STATIC);
        sqlite3_bind_text(statement, 3, key.constData(), int(key.size()), SQLITE_STATIC);
        while (sqlite3_step(statement) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_text(statement, 2));
        sqlite3_finalize(statement);
    }
    sqlite3_close(handle);
}
BENCHMARK(BM_BareSelectPreparedPerCall);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // BM_UncachedReadConfig appears in two pairs, so its one measurement is divided by both bare
    // variants.
    return bench::runBenchmarksWithRatios(argc, argv,
                                          {{"BM_CachedReadConfig", "BM_BareHashLookup", "2x"},
                                           {"BM_UncachedReadConfig", "BM_BarePreparedSelect", "2x"},
                                           {"BM_UncachedReadConfig", "BM_BareSelectPreparedPerCall", "2x"}});
}
