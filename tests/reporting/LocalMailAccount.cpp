/*
 * Starts a test SMTP server and writes its host, port, login and TLS mode into the program's mail
 * configuration. The server must exist before configure, which reads the port and login from it,
 * and before Installation.Ini is written, which names its CA file.
 */
#include "LocalMailAccount.h"

#include "core/data/Config.h"
#include "reporting/export/SDMMail.h"
#include "support/TempFolder.h"

#include <QDir>

using testsupport::SmtpTestServer;

LocalMailAccount::LocalMailAccount(const testsupport::TempFolder& Folder)
{
    QDir(Folder.path()).mkpath(QStringLiteral("smtp"));
    m_server = std::make_unique<SmtpTestServer>(Folder.filePath(QStringLiteral("smtp")));
    Folder.writeFile(QStringLiteral("Installation.Ini"),
                     ("[MailServer]\r\nCA File=" + m_server->caFile() + "\r\n").toUtf8());
    configure(SmtpTestServer::StartTls, QStringLiteral("2"));
    MailClient().disconnect();
}

LocalMailAccount::~LocalMailAccount()
{
    // This body runs before m_server is destroyed, so the client disconnects while the server
    // still exists.
    MailClient().disconnect();
}

void LocalMailAccount::set(const char* Key, const QString& Value)
{
    WriteConfig(QStringLiteral("MailServer"), QString::fromUtf8(Key), Value);
}

// Writes settings only; the kept client connection is not dropped here.
void LocalMailAccount::configure(SmtpTestServer::Listener Listener, const QString& Mode)
{
    set("Mail Server Host", QStringLiteral("127.0.0.1"));
    set("Mail Server Port", QString::number(m_server->port(Listener)));
    set("Mail Server UserName", m_server->user());
    set("Mail Server Password", m_server->password());
    set("Standart GÖnderen Email Adresi", QStringLiteral("rapor@korvana.test"));
    set("Mail Server SSL Aktif", QStringLiteral("1"));
    set("TLS Kullan", QStringLiteral("1"));
    set("SSL Turu (0=utNoTLSSupport,1=utUseImplicitTLS,2=utUseRequireTLS,3=utUseExplicitTLS)", Mode);
}
