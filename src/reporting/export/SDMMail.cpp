/*
 * Sends report mails over one SMTP client that stays alive between calls. SendMail first decides
 * whether the open connection can be reused; if not, it goes through ConnectMailServer, which
 * reads the account and TLS choice from the configuration. It then fills a draft, lets the mail
 * form complete it when no recipient was passed, and hands the finished message to the client.
 * Network errors from connecting and sending are caught there, shown to the user and turned into a
 * false result.
 */
#include "reporting/export/SDMMail.h"

#include "core/data/Config.h"
#include "core/data/ConnectionSettings.h"
#include "core/data/SQLHelpers.h"
#include "core/logs/SecretRedaction.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "core/windows/WaitForms.h"
#include "platform/net/NetworkError.h"
#include "reporting/export/MailForm.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>

namespace {

const QString kSection = QStringLiteral("MailServer");

QString MailSetting(const QString& Key, const QString& Default)
{
    return ReadConfig(kSection, Key, Default);
}

// A key whose default is the same key of section "Rapor Mail".
QString MailSettingWithReportDefault(const QString& Key, const QString& Default)
{
    // The section "MailServer" wins, then "Rapor Mail", then Default. The "Rapor Mail" read is an
    // argument, so it runs on each call, even when its result is not needed.
    return MailSetting(Key, ReadConfig(QStringLiteral("Rapor Mail"), Key, Default));
}

// The method and mode keys, read in order until the first "1"; the client
// always asks for TLS 1.2 or later and the mode has no meaning for a client.
void ReadLegacyTlsKeys()
{
    const char* methods[][2] = {{"sslvSSLv23", "0"},  {"sslvSSLv3", "0"},   {"sslvTLSv1", "0"},
                                {"sslvTLSv1_1", "0"}, {"sslvTLSv1_2", "0"}, {"sslvSSLv2", "1"}};
    // The values decide only where the loop stops; nothing read here reaches the connection
    // options.
    for (const auto& method : methods)
        if (MailSetting(QStringLiteral("Mail Server SSL Method %1 Aktif").arg(QLatin1String(method[0])),
                        QString::fromLatin1(method[1])) == QLatin1String("1"))
            break;
    const char* modes[][2] = {
        {"sslmClient", "0"}, {"sslmBoth", "0"}, {"sslmServer", "0"}, {"sslmUnassigned", "1"}};
    for (const auto& mode : modes)
        if (MailSetting(QStringLiteral("Mail Server SSL Mode %1 Aktif").arg(QLatin1String(mode[0])),
                        QString::fromLatin1(mode[1])) == QLatin1String("1"))
            break;
}

net::SmtpClient::Tls TlsOfMode(int Mode, int Port)
{
    using Tls = net::SmtpClient::Tls;
    // A negative mode means "not chosen": port 465 gives Implicit, 587 gives StartTls. Above 1
    // every number gives StartTls, so an unknown mode such as 7 still asks for encryption.
    if (Mode < 0) return Port == 465 ? Tls::Implicit : Tls::StartTls;
    switch (Mode) {
    case 0:
        return Tls::None;
    case 1:
        return Tls::Implicit;
    default:
        return Tls::StartTls;
    }
}

void ReportMailFailure(const QString& Reason, bool StopBox)
{
    // The reason is redacted before it is joined to the text, so both kinds of box show the
    // redacted form.
    const QString text = Translate(QStringLiteral("Mail Gönderilemedi. Nedeni:")) + RedactSecrets(Reason);
    if (StopBox) ShowStopError(text);
    ShowMsg(text);
}

QStringList AddressList(const QString& Text)
{
    QStringList result;
    // "a, ,b" gives "a" and "b": SkipEmptyParts drops only parts of zero length, so the blank one
    // needs the trimmed test. A semicolon does not separate addresses.
    for (const QString& part : Text.split(u',', Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty()) result << part.trimmed();
    return result;
}

} // namespace

net::SmtpClient& MailClient()
{
    // Created on the first call and kept until the program ends, which lets a connection outlive a
    // single SendMail call.
    static net::SmtpClient client;
    return client;
}

QString MailSenderAddress()
{
    return MailSetting(QStringLiteral("Standart GÖnderen Email Adresi"), QString());
}

QString MailSenderName()
{
    return MailSetting(QStringLiteral("Standart GÖnderen Adı"), QStringLiteral("Meroz Bilişim"));
}

net::SmtpClient::Options MailServerOptions()
{
    net::SmtpClient::Options options;
    options.host = MailSetting(QStringLiteral("Mail Server Host"), QString());
    options.port = MailSetting(QStringLiteral("Mail Server Port"), QStringLiteral("587")).toInt();
    options.user = MailSetting(QStringLiteral("Mail Server UserName"), QString());
    options.password = MailSetting(QStringLiteral("Mail Server Password"), QString());
    MailSenderAddress();
    MailSenderName();
    // toInt returns 0 for text that is not a number, and 0 is the mode without TLS. The flag tells
    // the two apart: unreadable text is passed on as -1, so the port decides instead.
    bool modeOk = false;
    const int mode =
        MailSettingWithReportDefault(
            QStringLiteral(
                "SSL Turu (0=utNoTLSSupport,1=utUseImplicitTLS,2=utUseRequireTLS,3=utUseExplicitTLS)"),
            QStringLiteral("-1"))
            .toInt(&modeOk);
    const bool sslActive = MailSettingWithReportDefault(QStringLiteral("Mail Server SSL Aktif"),
                                                        QStringLiteral("0")) == QLatin1String("1");
    ReadLegacyTlsKeys();
    const bool tlsOn =
        MailSettingWithReportDefault(QStringLiteral("TLS Kullan"), QStringLiteral("0")) == QLatin1String("1");
    // Both switches default to "0", so an installation without these keys connects without TLS
    // whatever its mode and port are.
    options.tls =
        sslActive && tlsOn ? TlsOfMode(modeOk ? mode : -1, options.port) : net::SmtpClient::Tls::None;
    options.caFile = InstallationSetting(kSection, QStringLiteral("CA File"));
    return options;
}

void ConnectMailServer(bool StopBox)
{
    // The settings are read anew for each connection; a changed account takes effect at the next
    // connect, not on a connection already open.
    const net::SmtpClient::Options options = MailServerOptions();
    if (options.host.isEmpty()) {
        const QString text = Translate(QStringLiteral("Mail Ayarlarınızı Yapınız"));
        if (StopBox) ShowStopError(text);
        ShowMsg(text);
    }
    MailClient().connectTo(options);
}

void AskMailDetails(TMailDraft& Draft)
{
    TFMailForm form(QApplication::activeWindow());
    form.Modal = true;
    if (form.ShowModal() != mrOk) return;
    if (form.eKime->text().trimmed().isEmpty())
        ShowStopError(Translate(QStringLiteral("Gönderilecek Kişi Bilgisi Mevcut Değil!")));
    // The draft is written only after the form was accepted, so a cancelled form leaves the
    // caller's subject and body as they were.
    Draft.To = AddressList(form.eKime->text());
    Draft.Subject = form.eKonu->text();
    Draft.Body = form.eIcerik->toPlainText();
    Draft.CC = AddressList(form.eCC->text());
}

bool SendMail(const QString& To, const QString& Subject, const QString& Body, int Html,
              const QString& Attachment, int MailNo, bool StopBox, const QStringList* BodyLines)
{
    ShowWaitForm(QStringLiteral("Mail Gönderimi Başlıyor."));
    // The guard hides the wait form on each way out: success, the early returns and an exception
    // passing through.
    const auto closer = qScopeGuard([] { HideWaitForm(); });

    const int max = MailSetting(QStringLiteral("Mail Server Max Mail Sayısı"), QStringLiteral("25")).toInt();
    // With Max 25, mails 1, 26 and 51 open a new connection and those between reuse it. The test
    // for 1 or less must come first: it also catches 0, which toInt gives for unreadable text and
    // which would make the modulo divide by zero.
    if (max <= 1 || MailNo % max == 1 || !MailClient().isConnected()) {
        MailClient().disconnect();
        UpdateWaitForm(Translate(QStringLiteral("Sunucuya bağlanılıyor.")));
        try {
            ConnectMailServer(StopBox);
        } catch (const net::NetworkError& e) {
            // Only NetworkError becomes a false result; other exceptions leave SendMail and reach
            // its caller.
            ReportMailFailure(e.message(), StopBox);
            return false;
        }
        UpdateWaitForm(Translate(QStringLiteral("Sunucuya bağlandı.")));
    }

    TMailDraft draft;
    draft.To = AddressList(To);
    draft.Subject = Subject;
    // BodyLines replaces Body whenever the pointer is set, so an empty list gives an empty body.
    draft.Body = BodyLines ? BodyLines->join(QStringLiteral("\r\n")) : Body;
    // Blanks and commas alone count as no recipient. The form then replaces subject and body as
    // well, and it is the only source of CC addresses.
    if (draft.To.isEmpty()) AskMailDetails(draft);

    net::MailMessage message;
    message.fromAddress = MailSenderAddress();
    message.fromName = MailSenderName();
    message.to = draft.To;
    message.cc = draft.CC;
    message.subject = draft.Subject;
    message.body = draft.Body;
    // Only 1 means HTML; any other number sends plain text.
    message.html = Html == 1;
    // isFile is false for a folder or a path that does not exist; the mail then goes out without
    // an attachment.
    if (!Attachment.isEmpty() && QFileInfo(Attachment).isFile()) message.attachments << Attachment;

    UpdateWaitForm(Translate(QStringLiteral("Mesaj Gönderiliyor.")));
    try {
        MailClient().send(message);
    } catch (const net::NetworkError& e) {
        ReportMailFailure(e.message(), StopBox);
        return false;
    }
    UpdateWaitForm(Translate(QStringLiteral("Mesaj Gönderildi.")));
    return true;
}
