// A repeated login's OK step (CheckLogin) on the embedded database against
// the statements it runs, recorded once and run bare on the same connection
// in the same run.
#include "BenchmarkProgram.h"
#include "core/login/UserLogin.h"
#include "core/schema/DatabaseCreation.h"
#include "core/state/ProgramGlobals.h"
#include "support/DataModuleFolder.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

struct Fixture : testsupport::DataModuleFolder
{
    QStringList statements; // what one login runs

    Fixture()
    {
        ProgramName = QStringLiteral("HOTEL");
        ModuleId = 1;
        useSetupDatabase();
        EnsureEmbeddedSchema();
        db::Connection& main = *FSDM->DB;
        main.execute(
            QStringLiteral("INSERT INTO [USER] (KODU,ADI,YGRUBU,YETKISI) VALUES ('GENEL','GENEL',1,5)"));
        main.execute(QStringLiteral("INSERT INTO [USER] (KODU,ADI,GRUBU,YGRUBU,SIFRESI,SUBEID) VALUES "
                                    "('A','Ayşe','GENEL',0,'PW',2)"));
        main.execute(
            QStringLiteral("INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES (2,'02','Merkez')"));
        login(); // the one-time steps and the configuration rows are done
        main.setWillExecute([this](db::Connection&, const QString& sql) { statements << sql; });
        login();
        main.setWillExecute({});
    }

    static void login()
    {
        TLoginEntry entry{QStringLiteral("A"), QStringLiteral("PW"), QString()};
        CheckLogin(entry);
    }

    void runBare() const
    {
        db::Connection& main = *FSDM->DB;
        for (const QString& sql : statements) {
            if (sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
                main.query(sql);
            else
                main.execute(sql);
        }
    }
};

Fixture& fixture()
{
    return bench::sharedFixture<Fixture>();
}

void BM_LoginOkStep(benchmark::State& state)
{
    fixture();
    for (auto _ : state)
        Fixture::login();
}
BENCHMARK(BM_LoginOkStep)->Unit(benchmark::kMicrosecond);

void BM_LoginStatementsBare(benchmark::State& state)
{
    const Fixture& f = fixture();
    for (auto _ : state)
        f.runBare();
    state.counters["statements"] = double(f.statements.size());
}
BENCHMARK(BM_LoginStatementsBare)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the login updates the main windows' status bar
    return bench::runBenchmarksWithRatios(argc, argv, {{"BM_LoginOkStep", "BM_LoginStatementsBare", "2x"}});
}
