// FRExport of a 10,000-row list to PDF against the engine's own preparation
// and PDF export of the same design and data, goal at most 1.5x; and 50 mails
// through SendMail on one connection against 50 bare libcurl sends on one
// handle to the same STARTTLS server, goal at most 1.5x.
#include "BenchmarkProgram.h"
#include "core/data/Config.h"
#include "core/data/SDM.h"
#include "core/settings/ProgramFolders.h"
#include "core/state/ProgramGlobals.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/report/engine/PreparedReport.h"
#include "platform/report/model/MemoView.h"
#include "platform/report/model/Report.h"
#include "platform/report/render/PdfExporter.h"
#include "platform/ui/Application.h"
#include "reporting/export/SDMMail.h"
#include "reporting/hosts/FastReport3.h"
#include "reporting/hosts/MasterDataSet.h"
#include "reporting/hosts/SDMReports.h"
#include "support/DataModuleFolder.h"
#include "support/SmtpTestServer.h"

#include <QDir>
#include <QTemporaryDir>

#include <curl/curl.h>

#include <memory>

namespace {

const int kRows = bench::size(10000, 200);
const int kMails = bench::size(50, 5);

// Prepares everything the four benchmarks share: the tables, the open list, the saved design, and
// the mail server with its settings.
struct Environment
{
    Environment()
    {
        // Both folders must exist before the design is saved into FR3 and the mail server is given
        // smtp.
        QDir(program.folder.path()).mkpath(QStringLiteral("FR3"));
        QDir(program.folder.path()).mkpath(QStringLiteral("smtp"));
        for (const char* sql :
             {"CREATE TABLE OTEL (OTEL NVARCHAR(60), ODASAYI INT, KISISAYI INT, UNVAN NVARCHAR(60))",
              "INSERT INTO OTEL VALUES ('OTEL KORVANA', 1, 1, 'KORVANA')",
              "CREATE TABLE SUBELER (SUBEID INTEGER, ADI NVARCHAR(20))",
              "CREATE TABLE MUSTERI (NAME NVARCHAR(40), TUTAR FLOAT)"})
            FSDM->DB->execute(QString::fromLatin1(sql));
        // The recursive query counts from 1 to kRows, so a single statement inserts all the rows;
        // row 3 is "Müşteri 3" with 4.5.
        FSDM->DB->execute(
            QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I+1 FROM N WHERE I<%1) "
                           "INSERT INTO MUSTERI SELECT 'Müşteri ' || I, I * 1.5 FROM N")
                .arg(kRows));
        // Opened once and used by both PDF benchmarks, so the query itself is in neither time.
        data = std::make_unique<db::Dataset>(QStringLiteral("tList"));
        data->setConnection(FSDM->DB);
        data->setSql(QStringLiteral("SELECT NAME, TUTAR FROM MUSTERI"));
        data->open();
        // Needed only to make the design: its report must already hold a band named MasterData1,
        // to which the two memos are added before saving. The host is gone when the constructor
        // ends; the file remains.
        TFFastReport3 host;
        auto* master = host.fr->findObject<report::Band>(QStringLiteral("MasterData1"));
        auto* name = master->addObject<report::MemoView>(QStringLiteral("NameMemo"));
        name->setGeometry(QRectF(0, 0, 300, 18));
        name->setText(QStringLiteral("[frDB.\"NAME\"]"));
        auto* amount = master->addObject<report::MemoView>(QStringLiteral("AmountMemo"));
        amount->setGeometry(QRectF(320, 0, 200, 18));
        amount->setText(QStringLiteral("[frDB.\"TUTAR\"]"));
        // FRExport is given only the name LISTE.FR3, while the bare benchmark loads this full
        // path.
        design = program.folder.filePath(QStringLiteral("FR3/LISTE.FR3"));
        host.fr->saveToFile(design);

        // Created before the settings are written, because its port, user, password and CA file go
        // into them.
        smtp = std::make_unique<testsupport::SmtpTestServer>(program.folder.filePath(QStringLiteral("smtp")));
        // Some keys contain Turkish letters, so they are decoded as UTF-8 and not as Latin-1.
        const auto set = [](const char* Key, const QString& Value) {
            WriteConfig(QStringLiteral("MailServer"), QString::fromUtf8(Key), Value);
        };
        set("Mail Server Host", QStringLiteral("127.0.0.1"));
        set("Mail Server Port", QString::number(smtp->port(testsupport::SmtpTestServer::StartTls)));
        set("Mail Server UserName", smtp->user());
        set("Mail Server Password", smtp->password());
        set("Standart GÖnderen Email Adresi", QStringLiteral("rapor@korvana.test"));
        set("Mail Server SSL Aktif", QStringLiteral("1"));
        set("TLS Kullan", QStringLiteral("1"));
        set("SSL Turu (0=utNoTLSSupport,1=utUseImplicitTLS,2=utUseRequireTLS,3=utUseExplicitTLS)",
            QStringLiteral("2"));
        set("Mail Server Max Mail Sayısı", QStringLiteral("1000"));
        // Names the test server's CA file, which the bare benchmark hands to libcurl directly. The
        // file is flushed and closed when ini goes out of scope at the end of the constructor,
        // before a benchmark uses it.
        QFile ini(program.folder.filePath(QStringLiteral("Installation.Ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write(("[MailServer]\r\nCA File=" + smtp->caFile() + "\r\n").toUtf8());
    }

    // Declared first and so destroyed last, after the data set and the mail server that use its
    // database and folder.
    testsupport::DataModuleFolder program;
    std::unique_ptr<db::Dataset> data;
    QString design;
    std::unique_ptr<testsupport::SmtpTestServer> smtp;
};

Environment* environmentOnce()
{
    // Built by the first benchmark that asks for it. Each one asks before its timing loop, so the
    // setup is not measured.
    static Environment environment;
    return &environment;
}

void BM_FRExport(benchmark::State& state)
{
    Environment* env = environmentOnce();
    for (auto _ : state)
        FRExport(QStringLiteral("LISTE.FR3"), QStringLiteral("liste.pdf"), QStringLiteral("PDF"),
                 env->data.get());
}
BENCHMARK(BM_FRExport)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(3));

// Makes a new report in each iteration and loads the design from its file, so reading the design
// is timed along with preparation and export.
void BM_BareEnginePdf(benchmark::State& state)
{
    Environment* env = environmentOnce();
    for (auto _ : state) {
        report::Report report;
        MasterDataSet data(env->data.get());
        // The design's expressions refer to the data by this name, so it has to be registered
        // before prepare() evaluates them.
        report.setDataSet(QStringLiteral("frDB"), &data);
        report.loadFromFile(env->design);
        report.prepare();
        report::exportToPdf(*report.preparedReport(), ExportFolder() + QStringLiteral("bare.pdf"));
    }
}
BENCHMARK(BM_BareEnginePdf)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(3));

void BM_SendMail50(benchmark::State& state)
{
    environmentOnce(); // the mail server and settings the program's SendMail uses
    for (auto _ : state) {
        // Drops the connection left by the previous iteration, so each one pays for a single
        // connect, TLS handshake and login, as the bare benchmark does with its new handle.
        MailClient().disconnect();
        for (int i = 1; i <= kMails; ++i)
            SendMail(QStringLiteral("misafir@otel.test"), QStringLiteral("Konu"), QStringLiteral("Metin"), 0,
                     QString(), i, false);
    }
}
BENCHMARK(BM_SendMail50)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(3));

// Sends the mails of one iteration through one handle. libcurl keeps the connection open between
// transfers, so the first send connects, switches to TLS and logs in, and the others can reuse
// that session.
void BM_BareCurl50(benchmark::State& state)
{
    Environment* env = environmentOnce();
    const QByteArray url =
        "smtp://127.0.0.1:" + QByteArray::number(env->smtp->port(testsupport::SmtpTestServer::StartTls));
    const QByteArray ca = env->smtp->caFile().toLocal8Bit();
    const QByteArray user = env->smtp->user().toUtf8();
    const QByteArray password = env->smtp->password().toUtf8();
    for (auto _ : state) {
        CURL* c = curl_easy_init();
        curl_easy_setopt(c, CURLOPT_URL, url.constData());
        // CURLUSESSL_ALL makes the transfer fail if TLS cannot be had. The cast is needed because
        // curl_easy_setopt is variadic and reads a long for this option.
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(c, CURLOPT_MAIL_FROM, "<rapor@korvana.test>");
        // libcurl does not copy this list, so it must stay alive until the last send and is freed
        // only after the inner loop.
        curl_slist* rcpt = curl_slist_append(nullptr, "<misafir@otel.test>");
        curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
        for (int i = 0; i < kMails; ++i) {
            // Each mail gets its own MIME body, which the handle refers to during the transfer and
            // which is therefore freed only after curl_easy_perform returns.
            curl_mime* mime = curl_mime_init(c);
            curl_mimepart* part = curl_mime_addpart(mime);
            curl_mime_data(part, "Metin", CURL_ZERO_TERMINATED);
            curl_easy_setopt(c, CURLOPT_MIMEPOST, mime);
            curl_easy_perform(c);
            curl_mime_free(mime);
        }
        curl_slist_free_all(rcpt);
        // Closes the connection as well, so the next iteration starts from nothing.
        curl_easy_cleanup(c);
    }
}
BENCHMARK(BM_BareCurl50)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(3));

} // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, since Qt reads the variable when that is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    return bench::runBenchmarksWithRatios(
        argc, argv,
        {{"BM_FRExport", "BM_BareEnginePdf", "1.5x"}, {"BM_SendMail50", "BM_BareCurl50", "1.5x"}});
}
