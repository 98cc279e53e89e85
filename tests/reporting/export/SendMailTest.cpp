/*
 * Sends mails through SendMail to a local SMTP test server and compares what the server received
 * with what the user was shown. The fixture owns the account, whose settings point at the server,
 * and the tests change single settings before sending. Failures are checked in both styles: a
 * plain false, or a thrown SilentAbort when the stop flag is set. The mail client keeps its
 * connection between calls, so connection counts depend on the mail numbers and on what was sent
 * before.
 */
#include "reporting/LocalMailAccount.h"
#include "reporting/ReportingFixture.h"

#include "platform/stop/SilentAbort.h"
#include "reporting/export/MailForm.h"
#include "reporting/export/SDMMail.h"
#include "support/ModalDriver.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>

namespace {

using net::SmtpClient;
using testsupport::SmtpTestServer;

class SendMailTest : public ReportingFixture
{
protected:
    void SetUp() override
    {
        ReportingFixture::SetUp();
        // The account is built from the fixture's folder, so the base set-up has to run first;
        // TearDown goes the other way round.
        account = std::make_unique<LocalMailAccount>(folder);
        server = &account->server();
        // A fatal failure in SetUp keeps the test body from running, so no test tries to send
        // without a server.
        ASSERT_TRUE(server->started());
    }

    void TearDown() override
    {
        account.reset();
        ReportingFixture::TearDown();
    }

    static void set(const char* Key, const QString& Value) { LocalMailAccount::set(Key, Value); }
    void configure(SmtpTestServer::Listener Listener, const QString& Mode)
    {
        account->configure(Listener, Mode);
    }

    // Recipient, subject and text are fixed; the mail number and the stop flag are what the tests
    // vary. With StopBox set, a failure leaves by exception instead of returning false.
    bool send(int MailNo, bool StopBox = false)
    {
        return SendMail(QStringLiteral("misafir@otel.test"), QStringLiteral("Konu"), QStringLiteral("Metin"),
                        0, QString(), MailNo, StopBox);
    }

    std::unique_ptr<LocalMailAccount> account;
    // Borrowed from account and valid until TearDown resets it.
    SmtpTestServer* server = nullptr;
};

TEST_F(SendMailTest, NegativeModeFollowsThePort)
{
    struct Case
    {
        int port;
        SmtpClient::Tls tls;
    };
    set("SSL Turu (0=utNoTLSSupport,1=utUseImplicitTLS,2=utUseRequireTLS,3=utUseExplicitTLS)",
        QStringLiteral("-1"));
    // With mode -1 the port chooses: 465 means TLS from the first byte, 587 and 25 mean a plain
    // start that is upgraded by STARTTLS.
    for (const Case& c : {Case{465, SmtpClient::Tls::Implicit}, Case{587, SmtpClient::Tls::StartTls},
                          Case{25, SmtpClient::Tls::StartTls}}) {
        set("Mail Server Port", QString::number(c.port));
        EXPECT_EQ(MailServerOptions().tls, c.tls) << c.port;
    }
    set("TLS Kullan", QStringLiteral("0"));
    // Switching TLS off wins over mode and port: both still have their last values, -1 and 25,
    // which gave StartTls a moment ago.
    EXPECT_EQ(MailServerOptions().tls, SmtpClient::Tls::None);
    EXPECT_EQ(MailServerOptions().caFile, server->caFile());
}

TEST_F(SendMailTest, MailNumberDecidesTheConnections)
{
    struct Case
    {
        const char* max;
        int connections;
    };
    // With a maximum of 25, mail 1 connects, mail 2 reuses the connection and mail 26 begins a new
    // batch: 2 connections. With a maximum of 1 each of the three mails connects anew: 3.
    for (const Case& c : {Case{"25", 2}, Case{"1", 3}}) {
        SCOPED_TRACE(c.max);
        set("Mail Server Max Mail Sayısı", QString::fromLatin1(c.max));
        // Drops the connection left by the previous case, so that each case starts disconnected.
        // The server's counters keep running, hence the differences to the values taken before the
        // loop.
        MailClient().disconnect();
        const int before = server->connections();
        const int sentBefore = int(server->messages().size());
        for (int mailNo : {1, 2, 26})
            EXPECT_TRUE(send(mailNo)) << mailNo;
        EXPECT_EQ(server->connections() - before, c.connections);
        EXPECT_EQ(int(server->messages().size()) - sentBefore, 3);
    }
}

TEST_F(SendMailTest, ImplicitTlsListenerWithModeOne)
{
    // The listener and the mode have to match, since an implicit TLS listener expects the
    // handshake before any SMTP text. The server notes the listener with each message, which
    // proves the path taken.
    configure(SmtpTestServer::Implicit, QStringLiteral("1"));
    EXPECT_TRUE(send(1));
    ASSERT_EQ(server->messages().size(), 1);
    EXPECT_EQ(server->messages()[0].value(QStringLiteral("listener")).toString(), QStringLiteral("implicit"));
}

TEST_F(SendMailTest, WrongPasswordSendsNothingAndShowsNoPassword)
{
    set("Mail Server Password", QStringLiteral("Yanlis-Parola-1"));
    // The same failure is run in both styles: false without the stop flag, SilentAbort with it.
    // Each shows one message, so two texts are expected.
    EXPECT_FALSE(send(1));
    EXPECT_THROW(send(1, true), stop::SilentAbort);
    EXPECT_EQ(server->messages().size(), 0);
    const QStringList texts = ui.messageTexts();
    ASSERT_EQ(texts.size(), 2);
    for (const QString& text : texts) {
        EXPECT_TRUE(text.startsWith(QStringLiteral("Mail Gönderilemedi. Nedeni:"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Yanlis-Parola-1")));
    }
    // The password must not appear in readable form in the server's log of the session either.
    EXPECT_FALSE(server->rawLog().contains("Yanlis-Parola-1"));
}

TEST_F(SendMailTest, EmptyHostAsksForSettings)
{
    set("Mail Server Host", QString());
    EXPECT_FALSE(send(1));
    const QStringList texts = ui.messageTexts();
    // Two messages come in order: first the request to fill in the settings, then the general
    // failure text. Without the stop flag the call still returns false.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], QStringLiteral("Mail Ayarlarınızı Yapınız"));
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("Mail Gönderilemedi. Nedeni:")));
}

TEST_F(SendMailTest, EmptyRecipientOpensTheMailForm)
{
    // The handler is registered before SendMail because the call blocks while the modal form is
    // open. The fields and the button are found by object name, so renaming them in the form
    // breaks this test.
    testsupport::onNextModal([](QWidget* Modal) {
        Modal->findChild<QLineEdit*>(QStringLiteral("eKime"))->setText(QStringLiteral("kisi@otel.test"));
        Modal->findChild<QLineEdit*>(QStringLiteral("eKonu"))->setText(QStringLiteral("Formdan Konu"));
        Modal->findChild<QPushButton*>(QStringLiteral("BtnPost"))->click();
    });
    EXPECT_TRUE(SendMail(QString(), QString(), QString(), 0, QString(), 1, true));
    ASSERT_EQ(server->messages().size(), 1);
    EXPECT_EQ(server->messages()[0].value(QStringLiteral("recipients")).toArray().at(0).toString(),
              QStringLiteral("kisi@otel.test"));

    // The handler serves one modal only, so the second form needs its own. Posting with no
    // recipient filled in reports the missing person and aborts, and the server's count stays at
    // 1.
    testsupport::onNextModal(
        [](QWidget* Modal) { Modal->findChild<QPushButton*>(QStringLiteral("BtnPost"))->click(); });
    EXPECT_THROW(SendMail(QString(), QString(), QString(), 0, QString(), 2, true), stop::SilentAbort);
    EXPECT_TRUE(ui.messageTexts().contains(QStringLiteral("Gönderilecek Kişi Bilgisi Mevcut Değil!")));
    EXPECT_EQ(server->messages().size(), 1);
}

} // namespace
