#pragma once

#include "platform/net/SmtpClient.h"

#include <QString>
#include <QStringList>

// The data module's SMTP mail of report output. The account is CONFIG
// section "MailServer" (its password never appears in a message, a wait text
// or a log); the CA file of the server's certificate is the installation
// setting MailServer/"CA File" (empty: the system's store).

// The client's settings from CONFIG. TLS: "TLS Kullan" and "Mail Server SSL
// Aktif" both "1" switch it on; the mode key gives 1 implicit, 2 and 3
// STARTTLS, 0 none, and when negative the port decides (465 implicit, others
// STARTTLS). The method and mode keys are read and never lower TLS 1.2.
net::SmtpClient::Options MailServerOptions();
QString MailSenderAddress();
QString MailSenderName();

// Connects the kept client. An empty host is reported with "Mail Ayarlarınızı
// Yapınız" first. Throws net::NetworkError when the connection fails.
void ConnectMailServer(bool StopBox);

// The message being sent: recipients, CC, subject and body.
struct TMailDraft
{
    QStringList To;
    QStringList CC;
    QString Subject;
    QString Body;
};

// The mail form: on OK an empty "Kime" stops with "Gönderilecek Kişi Bilgisi
// Mevcut Değil!", else its fields replace the draft; Cancel leaves it.
void AskMailDetails(TMailDraft& Draft);

// Sends one mail. A call connects (dropping an open connection) when MailNo
// mod Max = 1, when Max ("Mail Server Max Mail Sayısı") is 1 or less, or when
// no connection is open; every connected call sends. Failures show "Mail
// Gönderilemedi. Nedeni:" and the error, as stop box when StopBox. True when sent.
bool SendMail(const QString& To, const QString& Subject, const QString& Body, int Html,
              const QString& Attachment, int MailNo, bool StopBox, const QStringList* BodyLines = nullptr);

// The kept client (one connection between calls).
net::SmtpClient& MailClient();
