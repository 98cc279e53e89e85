/*
 * Asks a machine-translation web service for one text and gives back the translation, or an empty
 * string when no usable answer comes. A service record, filled from the installation settings or
 * by the caller, carries the address, the key and the HTTP options. The request URL is built from
 * it in two forms, with the key for sending and without it for the SQL monitor. Key and address
 * are checked before anything is logged or sent, and the JSON is read only on status 200.
 */
#include "forms/dictionary/GoogleTranslate.h"

#include "core/data/ConnectionSettings.h"
#include "core/logs/SQLMonitor.h"
#include "platform/net/LoopbackHost.h"
#include "platform/net/NetworkError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

const QLatin1String DefaultServiceAddress("https://www.googleapis.com");
const QLatin1String ServicePath("/language/translate/v2");

QString queryItem(const char* Name, const QString& Value)
{
    // The encoding turns "&" and "=" inside a value into escapes, so a text such as "a&b" travels
    // as "a%26b" and cannot start another item. Its result is plain ASCII, so fromLatin1 loses
    // nothing.
    return QLatin1String(Name) + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(Value));
}

QString withoutKey(QString Text, const QString& Key)
{
    // An empty key must be skipped: replacing an empty string would scatter the stars through the
    // whole message.
    if (!Key.isEmpty()) Text.replace(Key, QStringLiteral("***"));
    return Text;
}

} // namespace

TTranslateService TTranslateService::FromInstallation()
{
    TTranslateService service;
    service.BaseAddress =
        InstallationSetting(QStringLiteral("Translation"), QStringLiteral("Service Address"));
    if (service.BaseAddress.isEmpty()) service.BaseAddress = DefaultServiceAddress;
    service.ApiKey = InstallationSetting(QStringLiteral("Translation"), QStringLiteral("API Key"));
    return service;
}

bool IsTranslateApiKey(const QString& Key)
{
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9_-]{39}$"));
    return shape.match(Key).hasMatch();
}

bool KeepsTheKeyPrivate(const TTranslateService& Service)
{
    return !net::isPlainHttpOffThisComputer(Service.BaseAddress);
}

QString TranslateRequestUrl(const TTranslateService& Service, const QString& Source, const QString& Target,
                            const QString& Text, bool WithKey)
{
    QStringList items = {QStringLiteral("format=text")};
    if (WithKey) items << queryItem("key", Service.ApiKey);
    items << queryItem("source", Source) << queryItem("target", Target) << queryItem("q", Text);
    QString base = Service.BaseAddress;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + ServicePath + QLatin1Char('?') + items.join(QLatin1Char('&'));
}

QString ParseTranslatedText(const QByteArray& Answer)
{
    // No step needs a check of its own: bad JSON, a missing member or an empty array each yield an
    // empty or undefined value, and the chain ends in an empty string.
    const QJsonValue first = QJsonDocument::fromJson(Answer)
                                 .object()
                                 .value(QLatin1String("data"))
                                 .toObject()
                                 .value(QLatin1String("translations"))[0];
    return first.toObject().value(QLatin1String("translatedText")).toString();
}

QString GoogleTranslate(const TTranslateService& Service, const QString& Source, const QString& Target,
                        const QString& Text)
{
    if (Source.isEmpty() || Target.isEmpty() || Text.trimmed().isEmpty()) return {};
    if (!IsTranslateApiKey(Service.ApiKey) || !KeepsTheKeyPrivate(Service)) return {};
    SQLMonitorAdd(TranslateRequestUrl(Service, Source, Target, Text, false), false);
    net::HttpRequest request;
    request.url = TranslateRequestUrl(Service, Source, Target, Text, true);
    try {
        const net::HttpResponse answer = net::HttpClient(Service.HttpOptions).send(request);
        if (answer.status == 200) return ParseTranslatedText(answer.body);
        SQLMonitorAdd(QStringLiteral("Translation refused (HTTP %1): ").arg(answer.status) +
                          TranslateRequestUrl(Service, Source, Target, Text, false),
                      true);
    } catch (const net::NetworkError& error) {
        // The error's own text is masked as well, since it could quote the URL that was sent with
        // the key. Only network errors are caught here; other exceptions reach the caller.
        SQLMonitorAdd(withoutKey(error.message(), Service.ApiKey) + QStringLiteral(" : ") +
                          TranslateRequestUrl(Service, Source, Target, Text, false),
                      true);
    }
    return {};
}

QString GoogleTranslate(const QString& Source, const QString& Target, const QString& Text)
{
    return GoogleTranslate(TTranslateService::FromInstallation(), Source, Target, Text);
}
