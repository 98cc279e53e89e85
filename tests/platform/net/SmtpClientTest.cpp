/*
 * Sends mail through an SMTP client to a local test server and checks what that server recorded:
 * messages, logins, connections and a raw log. The fixture builds options for a chosen listener
 * and a small valid mail that tests then change. A client must be connected before it sends, and
 * one connection can carry several mails. Each test first asserts that the server started, because
 * checks that nothing arrived would otherwise pass without a server.
 */
#include "platform/net/SmtpClient.h"
#include "platform/net/NetworkError.h"
#include "support/SmtpTestServer.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using net::SmtpClient;
using testsupport::SmtpTestServer;

// The decoded base64 parts of a MIME message, in order.
QList<QByteArray> base64Parts(const QString& data)
{
    QList<QByteArray> parts;
    // Skips further header lines up to the blank line that ends a part's headers, then captures
    // the base64 text. The character class has no hyphen, so the capture stops at the next
    // boundary line, which begins with two; fromBase64 passes over the line breaks inside.
    static const QRegularExpression part(QStringLiteral(
        "Content-Transfer-Encoding: base64\\r?\\n(?:[^\\r\\n]+\\r?\\n)*\\r?\\n([A-Za-z0-9+/=\\r\\n]+)"));
    for (auto it = part.globalMatch(data); it.hasNext();)
        parts << QByteArray::fromBase64(it.next().captured(1).toLatin1());
    return parts;
}

class SmtpClientTest : public testing::Test
{
protected:
    // The listener decides the port, Tls what the client attempts. They are separate so that a
    // test can pair a server with a mode it does not offer. The CA file is the server's own;
    // without it the certificate would not be accepted.
    SmtpClient::Options options(SmtpTestServer::Listener Listener, SmtpClient::Tls Tls) const
    {
        SmtpClient::Options o;
        o.host = QStringLiteral("127.0.0.1");
        o.port = server.port(Listener);
        o.user = server.user();
        o.password = server.password();
        o.tls = Tls;
        o.caFile = server.caFile();
        o.timeoutMs = 10000;
        return o;
    }

    static net::MailMessage mail()
    {
        net::MailMessage m;
        m.fromAddress = QStringLiteral("rapor@korvana.test");
        m.fromName = QStringLiteral("Meroz Bilişim");
        m.to = {QStringLiteral("misafir@otel.test")};
        m.subject = QStringLiteral("Günlük Rapor");
        m.body = QStringLiteral("Merhaba");
        return m;
    }

    // Must stay before server, whose initializer takes this path and which is destroyed first.
    testsupport::TempFolder folder;
    SmtpTestServer server{folder.path()};
};

TEST_F(SmtpClientTest, SendsOverStartTlsAndImplicitTls)
{
    ASSERT_TRUE(server.started());
    for (auto [listener, tls] : {std::pair{SmtpTestServer::StartTls, SmtpClient::Tls::StartTls},
                                 std::pair{SmtpTestServer::Implicit, SmtpClient::Tls::Implicit}}) {
        // Local to the round, so the second mode starts on a new connection. The order of the
        // rounds fixes which message is at index 0 and which at 1.
        SmtpClient client;
        client.connectTo(options(listener, tls));
        client.send(mail());
    }
    const auto messages = server.messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].value(QStringLiteral("listener")).toString(), QStringLiteral("starttls"));
    EXPECT_EQ(messages[1].value(QStringLiteral("listener")).toString(), QStringLiteral("implicit"));
}

TEST_F(SmtpClientTest, KeepsOneConnectionBetweenSends)
{
    ASSERT_TRUE(server.started());
    SmtpClient client;
    client.connectTo(options(SmtpTestServer::StartTls, SmtpClient::Tls::StartTls));
    for (int i = 0; i < 3; ++i)
        client.send(mail());
    EXPECT_EQ(server.connections(), 1);
    EXPECT_EQ(server.messages().size(), 3);
    client.disconnect();
    client.connectTo(options(SmtpTestServer::StartTls, SmtpClient::Tls::StartTls));
    client.send(mail());
    // After a disconnect, connectTo has to open a new connection, so the count goes from 1 to 2,
    // while the three sends before shared the first.
    EXPECT_EQ(server.connections(), 2);
}

TEST_F(SmtpClientTest, RefusesWeakOrMissingTls)
{
    ASSERT_TRUE(server.started());
    struct Case
    {
        const char* name;
        SmtpTestServer::Listener listener;
        SmtpClient::Tls tls;
    };
    // The middle row has a user and password but no TLS; connecting must fail, since the login
    // would cross the network readable.
    for (const Case& c :
         {Case{"TLS 1.1 server", SmtpTestServer::OldTls, SmtpClient::Tls::Implicit},
          Case{"login without TLS needs STARTTLS", SmtpTestServer::Plain, SmtpClient::Tls::None},
          Case{"STARTTLS not offered", SmtpTestServer::Plain, SmtpClient::Tls::StartTls}}) {
        SCOPED_TRACE(c.name);
        SmtpClient client;
        EXPECT_THROW(client.connectTo(options(c.listener, c.tls)), net::NetworkError);
        EXPECT_FALSE(client.isConnected());
    }
    // An unknown CA is refused as well.
    SmtpClient::Options o = options(SmtpTestServer::Implicit, SmtpClient::Tls::Implicit);
    // Listener and mode are a pair that works in other tests, so the CA file is the only thing
    // that can cause the refusal.
    o.caFile = QStringLiteral("/etc/ssl/certs/ca-certificates.crt");
    SmtpClient client;
    EXPECT_THROW(client.connectTo(o), net::NetworkError);
    // Counts over all four attempts: each was refused before the client tried to log in, so no
    // password went out.
    EXPECT_EQ(server.events(QStringLiteral("auth")).size(), 0);
    EXPECT_EQ(server.messages().size(), 0);
}

TEST_F(SmtpClientTest, WrongPasswordSendsNothingAndNamesNoPassword)
{
    ASSERT_TRUE(server.started());
    SmtpClient::Options o = options(SmtpTestServer::StartTls, SmtpClient::Tls::StartTls);
    o.password = QStringLiteral("Yanlis-Sifre-3");
    SmtpClient client;
    try {
        client.connectTo(o);
        // FAIL leaves the test at once, so the checks on the server's record run only after a
        // refused login.
        FAIL() << "connected";
    } catch (const net::NetworkError& e) {
        EXPECT_FALSE(e.message().contains(o.password));
    }
    EXPECT_EQ(server.messages().size(), 0);
    EXPECT_FALSE(server.rawLog().contains(o.password.toUtf8()));
    EXPECT_FALSE(server.rawLog().contains(server.password().toUtf8()));
}

TEST_F(SmtpClientTest, TurkishTextAndPdfAttachmentArriveIntact)
{
    ASSERT_TRUE(server.started());
    // The header's 9 bytes and all values from 0 to 255 make 265 bytes, among them NUL, lone CR
    // and LF and values above 127, which a transfer as text would damage.
    QByteArray pdf("%PDF-1.4\n");
    for (int i = 0; i < 256; ++i)
        pdf.append(char(i));
    const QString attachment = folder.writeFile(QStringLiteral("Müşteri Listesi.pdf"), pdf);
    net::MailMessage m = mail();
    m.subject = QStringLiteral("Şubat Ödemeleri İçin Çıktı");
    m.body = QStringLiteral("Sayın Müşterimiz, ğüşıöç ĞÜŞİÖÇ");
    m.attachments = {attachment};
    m.cc = {QStringLiteral("muhasebe@otel.test")};
    SmtpClient client;
    client.connectTo(options(SmtpTestServer::Implicit, SmtpClient::Tls::Implicit));
    client.send(m);
    const auto messages = server.messages();
    ASSERT_EQ(messages.size(), 1);
    const QString data = messages[0].value(QStringLiteral("data")).toString();
    EXPECT_TRUE(data.contains(QStringLiteral("Subject: ") +
                              QString::fromLatin1(SmtpClient::encodedHeaderText(m.subject))));
    const QList<QByteArray> parts = base64Parts(data);
    // The body comes first and the attachment second, and both have to be base64. The check is
    // fatal because both are indexed next.
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(QString::fromUtf8(parts[0]), m.body);
    EXPECT_EQ(parts[1], pdf);
    // Unlike the subject, the file name is expected unencoded in its header.
    EXPECT_TRUE(data.contains(QStringLiteral("filename=\"Müşteri Listesi.pdf\""))) << data.toStdString();
    const QJsonArray recipients = messages[0].value(QStringLiteral("recipients")).toArray();
    // These are the envelope's recipients, one from To and one from Cc: a Cc header alone delivers
    // nothing, each address needs its own RCPT command.
    EXPECT_EQ(recipients.size(), 2);
}

TEST_F(SmtpClientTest, RefusesAddressesThatCouldInject)
{
    ASSERT_TRUE(server.started());
    SmtpClient client;
    client.connectTo(options(SmtpTestServer::StartTls, SmtpClient::Tls::StartTls));
    // Besides the empty one: a leading hyphen can be read as a program option, a line break would
    // start a further SMTP command, and > would close the bracketed address early.
    for (const char* address : {"", "-oQ/tmp/x@otel.test", "a@otel.test\r\nRCPT TO:<b@otel.test>", "a@b>c"}) {
        net::MailMessage m = mail();
        m.to = {QString::fromLatin1(address)};
        EXPECT_THROW(client.send(m), net::NetworkError) << address;
    }
    net::MailMessage noAttachment = mail();
    // The mail must fail as a whole rather than go out without its attachment.
    noAttachment.attachments = {folder.filePath(QStringLiteral("yok.pdf"))};
    EXPECT_THROW(client.send(noAttachment), net::NetworkError);
    EXPECT_EQ(server.messages().size(), 0);
}

} // namespace
