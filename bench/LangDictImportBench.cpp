// Importing a dictionary file of 5,000 rows in ADO's XML format into an empty
// LANGDICT through the dictionary window (read, match, insert, reopen the
// list), against plain parameterised upserts of the same rows on the unique
// key in one transaction, in the same run.
#include "BenchmarkProgram.h"
#include "core/schema/DMSetupTablo.h"
#include "core/schema/FrameworkTables.h"
#include "core/windows/FormClasses.h"
#include "forms/base/FormFactory.h"
#include "forms/dictionary/LangDictWindow.h"
#include "platform/db/sql/DdlBuilder.h"
#include "support/DataModuleFolder.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

const int RowCount = bench::size(5000, 100);

// Joins a word and a row number, so text("Metin", 7) gives "Metin 7". The file and the plain
// upserts both take their texts from here and therefore store the same values.
QString text(const char* Word, int Row)
{
    return QStringLiteral("%1 %2").arg(QLatin1String(Word)).arg(Row);
}

struct Fixture : testsupport::DataModuleFolder
{
    QString file;

    Fixture()
    {
        CreateTableIfMissing(*FindFrameworkTable(TFrameworkTableSet::Std, QStringLiteral("FORMLAR")),
                             FSDM->DB);
        useSetupDatabase();
        // createTable() returns a list of statements for each table, which are executed one by
        // one. Both tables must exist before EnsureLanguageTables() is called.
        for (const char* table : {"LANGDICT", "LANGCODE"})
            for (const QString& sql :
                 db::DdlBuilder(FSDM->DBSetup->dialect())
                     .createTable(*FindFrameworkTable(TFrameworkTableSet::Setup, QLatin1String(table))))
                FSDM->DBSetup->execute(sql);
        EnsureLanguageTables();
        file = folder.filePath(QStringLiteral("dict.xml"));
        writeFile();
    }

    void writeFile() const
    {
        QByteArray xml = "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882' "
                         "xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882' "
                         "xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'>"
                         "<s:Schema id='RowsetSchema'><s:ElementType name='row' content='eltOnly'>";
        // The schema part declares the columns that the rows carry as attributes. A column added
        // here also has to be added to the row text below.
        for (const char* column : {"ID", "APPNAME", "TYPE", "TR", "EN", "DE"})
            xml += "<s:AttributeType name='" + QByteArray(column) +
                   "'><s:datatype dt:type='string' dt:maxLength='500'/></s:AttributeType>";
        xml += "</s:ElementType></s:Schema><rs:data>\n";
        // Row 1 carries TR='Metin 1', EN='Text 1' and DE='Wort 1'. Application and type are the
        // same in every row, so only the number in TR keeps the unique key distinct and lets the
        // row count equal RowCount. The texts hold no quotes, ampersands or angle brackets, so
        // they go into the attributes without escaping.
        for (int i = 1; i <= RowCount; ++i)
            xml += "<z:row ID='" + QByteArray::number(i) + "' APPNAME='DEVORIDI4' TYPE='0' TR='" +
                   text("Metin", i).toUtf8() + "' EN='" + text("Text", i).toUtf8() + "' DE='" +
                   text("Wort", i).toUtf8() + "'/>\n";
        xml += "</rs:data></xml>\n";
        // The file is closed, and its buffer written out, when this local object is destroyed at
        // the end of the method.
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(xml);
    }

    // Removes the rows but keeps the table and its unique key, which the upserts rely on.
    void empty() const { FSDM->DBSetup->execute(QStringLiteral("DELETE FROM LANGDICT")); }
    int rows() const
    {
        return FSDM->DBSetup->query(QStringLiteral("SELECT COUNT(*) FROM LANGDICT")).rows[0][0].toInt();
    }
};

Fixture& fixture()
{
    return bench::sharedFixture<Fixture>();
}

void BM_PlainUpsertsInOneTransaction(benchmark::State& state)
{
    Fixture& f = fixture();
    db::Connection& setup = *FSDM->DBSetup;
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied before each pass and outside the timing, so every upsert takes the insert path.
        // With rows left over, the pass would measure updates instead.
        f.empty();
        state.ResumeTiming();
        setup.beginTransaction();
        for (int i = 1; i <= RowCount; ++i) {
            const QVariantList values = {QStringLiteral("DEVORIDI4"), 0, text("Metin", i), text("Text", i),
                                         text("Wort", i)};
            // The conflict target needs a unique index over exactly APPNAME, TYPE and TR. ID is
            // not given, unlike in the file.
            setup.execute(
                QStringLiteral("INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN,DE) VALUES (?,?,?,?,?) "
                               "ON CONFLICT(APPNAME,TYPE,TR) DO UPDATE SET EN=excluded.EN, DE=excluded.DE"),
                values);
        }
        setup.commit();
        state.PauseTiming();
        // Counting is not part of the timing. The clock is started again before the test, so the
        // loop is left in the same state whether or not the pass succeeded.
        const bool complete = f.rows() == RowCount;
        state.ResumeTiming();
        if (!complete) {
            state.SkipWithError("rows missing");
            break;
        }
    }
}
BENCHMARK(BM_PlainUpsertsInOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(5));

void BM_ImportThroughTheDictionaryWindow(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.empty();
        // Each pass gets a new window whose list is already open on the empty table, so neither
        // creating the form nor the first opening is timed.
        auto* form = CreateForm<TFLangDict>();
        form->tDBG->open();
        state.ResumeTiming();
        form->UpdateFromXmlFile(f.file);
        state.PauseTiming();
        // Checks the table and the window's list, because the import is complete only once the
        // list has been reopened and shows the new rows.
        const bool complete = f.rows() == RowCount && form->tDBG->recordCount() == RowCount;
        DestroyForm(form);
        // No event loop runs between iterations, so objects waiting for deferred deletion are
        // deleted here. Otherwise the windows of earlier passes could pile up and slow down later
        // ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
        if (!complete) {
            state.SkipWithError("rows missing");
            break;
        }
    }
}
BENCHMARK(BM_ImportThroughTheDictionaryWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(5));

} // namespace

int main(int argc, char** argv)
{
    // Replaces any platform set in the environment, and must come before QApplication, which loads
    // the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runBenchmarksWithRatios(
        argc, argv, {{"BM_ImportThroughTheDictionaryWindow", "BM_PlainUpsertsInOneTransaction", "4x"}});
}
