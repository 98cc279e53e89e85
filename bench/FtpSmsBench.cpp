// A 20 MB download through the transfer window's DosyaIndir (waits of no
// time) against a bare libcurl RETR of the same file into a file, goal at most 1.3x; and
// 1,000 sends through the SMS window's XML-template back end (each with its
// exchange and bulk log entries) against 1,000 bare posts, goal at most 2x.
#include "BenchmarkProgram.h"
#include "core/data/Config.h"
#include "core/state/ProgramGlobals.h"
#include "forms/base/FormFactory.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Application.h"
#include "services/ftp/FtpEnvironment.h"
#include "services/ftp/stdFtp.h"
#include "services/sms/SendSMS.h"
#include "support/DataModuleFolder.h"
#include "support/FtpTestServer.h"
#include "support/HttpStubServer.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <curl/curl.h>

#include <cstdio>
#include <memory>

namespace {

// 20 * 1024 * 1024 is 20,971,520 bytes; a smoke run uses 1 MB.
const qint64 kFileBytes = bench::size(20, 1) * 1024LL * 1024;
const int kSends = bench::size(1000, 20);

// The program folder with a CONFIG store, and the FTP root with the file.
struct Environment
{
    // Runs after the members are built, so both folders exist. It makes FR3, the download target,
    // and puts big.bin into the FTP root.
    Environment()
    {
        QDir(program.folder.path()).mkpath(QStringLiteral("FR3"));
        QFile big(remote.filePath(QStringLiteral("big.bin")));
        big.open(QIODevice::WriteOnly);
        big.write(QByteArray(kFileBytes, 'k'));
        big.close();
        // Replaces the transfer code's waits by nothing, so the measurement holds work and not
        // sleeping.
        stdFtp::SetWait([](int) {});
    }

    // The FTP server is given the path of remote, so remote has to be declared above it; in
    // reverse, the server goes first and then the folder it serves.
    testsupport::DataModuleFolder program;
    QTemporaryDir remote;
    testsupport::FtpTestServer ftpServer{remote.path()};
};

Environment& environment()
{
    return bench::sharedFixture<Environment>();
}

// libcurl expects the number of bytes taken and ends the transfer with an error if it is lower. It
// always passes a size of 1, so the item count from fwrite is that byte count.
size_t toFile(char* data, size_t size, size_t count, void* file)
{
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file));
}

void BM_BareRetr(benchmark::State& state)
{
    Environment& env = environment();
    const QByteArray url = "ftp://" + env.ftpServer.host().toUtf8() + "/big.bin";
    const QByteArray user = env.ftpServer.user().toUtf8();
    const QByteArray password = env.ftpServer.password().toUtf8();
    const QByteArray target = QFile::encodeName(env.program.folder.filePath(QStringLiteral("bare.bin")));
    for (auto _ : state) {
        // Opening with "wb" empties the file of the previous iteration, so each download writes
        // the whole file again.
        std::FILE* file = std::fopen(target.constData(), "wb");
        // A new handle each time means a new connection and login, as in BM_DosyaIndir, which
        // connects a new form in every iteration.
        CURL* c = curl_easy_init();
        curl_easy_setopt(c, CURLOPT_URL, url.constData());
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, toFile);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, file);
        if (curl_easy_perform(c) != CURLE_OK) state.SkipWithError("RETR failed");
        curl_easy_cleanup(c);
        std::fclose(file);
    }
}
// Wall-clock time, because a transfer mostly waits on the network and the thread's CPU time would
// leave that out.
BENCHMARK(BM_BareRetr)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DosyaIndir(benchmark::State& state)
{
    Environment& env = environment();
    const QString target = env.program.folder.filePath(QStringLiteral("FR3/big.bin"));
    for (auto _ : state) {
        // Creating the form and connecting are part of the measured time; deleting it is not.
        TFStdFtp* form = CreateForm<TFStdFtp>();
        form->ftp.connectTo(env.ftpServer.host(), env.ftpServer.user(), env.ftpServer.password());
        if (!form->DosyaIndir(QStringLiteral("big.bin"), target)) state.SkipWithError("DosyaIndir failed");
        state.PauseTiming();
        delete form;
        // Removes every file in FR3, not only the target, so the next download starts with no
        // files there.
        for (const QString& name :
             QDir(env.program.folder.filePath(QStringLiteral("FR3"))).entryList(QDir::Files))
            QFile::remove(env.program.folder.filePath(QStringLiteral("FR3/") + name));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DosyaIndir)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BarePosts(benchmark::State& state)
{
    environment();
    for (auto _ : state) {
        state.PauseTiming();
        testsupport::HttpStubServer server;
        // One scripted answer per send, queued while the timer is stopped.
        for (int i = 0; i < kSends; ++i)
            server.answer("OK");
        state.ResumeTiming();
        // One client serves all the posts of an iteration, and each request is built anew.
        const net::HttpClient client;
        for (int i = 0; i < kSends; ++i) {
            net::HttpRequest request;
            request.method = "POST";
            request.url = server.url(QStringLiteral("/kurecellapiV2/api-center/"));
            request.body = "<SMS><mesaj>m</mesaj></SMS>";
            client.send(request);
        }
    }
}
BENCHMARK(BM_BarePosts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::iterations(3));

void BM_XmlTemplateSends(benchmark::State& state)
{
    environment();
    for (auto _ : state) {
        state.PauseTiming();
        testsupport::HttpStubServer server;
        for (int i = 0; i < kSends; ++i)
            server.answer("OK");
        // Drops the log folder and the bulk log name of the previous iteration, so the log files
        // do not keep growing from one iteration to the next.
        QDir(ProgramFolder() + QStringLiteral("Actions")).removeRecursively();
        SendSMS::BulkLogName().clear();
        TFSendSMS* form = CreateForm<TFSendSMS>();
        SendSMS::Settings().XMLPostAktif = true;
        SendSMS::Settings().URLPostAdresi = server.url(QStringLiteral("/kurecellapiV2/api-center/"));
        form->txtUser->setText(QStringLiteral("u"));
        form->txtPw->setText(QStringLiteral("p"));
        form->memMsg->setPlainText(QStringLiteral("m"));
        state.ResumeTiming();
        // Each send goes through the button's handler, as a click would, with its own number: the
        // base plus i. The base exceeds 32 bits, hence the LL.
        for (int i = 0; i < kSends; ++i) {
            form->txtGSMNu->setText(QString::number(905320000000LL + i));
            form->btnSendClick();
        }
        state.PauseTiming();
        delete form;
        state.ResumeTiming();
    }
}
// A fixed count of three, or one in a smoke run, the same as for BM_BarePosts.
BENCHMARK(BM_XmlTemplateSends)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::iterations(3));

} // namespace

int main(int argc, char** argv)
{
    // Set before the application object, which reads it while starting; the forms then need no
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    return bench::runBenchmarksWithRatios(
        argc, argv,
        {{"BM_DosyaIndir", "BM_BareRetr", "1.3x"}, {"BM_XmlTemplateSends", "BM_BarePosts", "2x"}});
}
