/*
 * Logs a user in to and out of a SOAP web service. WebServiceLogin and WebServiceLogout hand their
 * values to callService, which finds the URL, fills the XML template, posts it and reads the
 * answer, a JSON text wrapped in an XML element. Failures are raised as stop::UserError. The
 * shared flag WebSessionOpen records whether a login still awaits its logout; WebLoginCheck relies
 * on it.
 */
#include "core/login/WebLogin.h"

#include "core/data/Config.h"
#include "core/data/ConnectionSettings.h"
#include "core/state/ProgramGlobals.h"
#include "platform/net/HttpClient.h"
#include "platform/stop/UserError.h"
#include "platform/text/XmlText.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QXmlStreamReader>
#include <stdexcept>

namespace {

const QString Section = QStringLiteral("Login");
const QString ServicePath = QStringLiteral("/VelloraService/loginService.asmx");

// The names in brackets must match those in the value list of WebServiceLogin. A template from the
// settings can replace this one and has to use the same names.
const QString LoginTemplate = QStringLiteral(
    "<Envelope xmlns=\"http://schemas.xmlsoap.org/soap/envelope/\"><Body><Login "
    "xmlns=\"http://tempuri.org/\">"
    "<kullaniciadi>[USER]</kullaniciadi><sifre>[PSWD]</sifre><uygulamaid>[APPID]</uygulamaid></Login></Body>"
    "</Envelope>");
const QString LogoutTemplate = QStringLiteral(
    "<Envelope xmlns=\"http://schemas.xmlsoap.org/soap/envelope/\"><Body><LogOut "
    "xmlns=\"http://tempuri.org/\">"
    "<kullaniciadi>[USER]</kullaniciadi><uygulamaid>[APPID]</uygulamaid></LogOut></Body></Envelope>");

[[noreturn]] void raise(const QString& Text)
{
    throw stop::UserError(Text);
}

QString applicationId()
{
    switch (ModuleId) {
    case 1:
        return ReadConfig(Section, QStringLiteral("Web Servis HOTEL AppId"), QStringLiteral("3"));
    case 8:
        return ReadConfig(Section, QStringLiteral("Web Servis POS AppId"), QStringLiteral("7"));
    case 16:
    case 1024:
        return ReadConfig(Section, QStringLiteral("Web Servis QNV AppId"), QStringLiteral("9"));
    // Other modules send an empty application id.
    default:
        return QString();
    }
}

// The configured URL, or the installation's login server with the service path;
// refused unless it is https.
QString serviceUrl(const QString& Key)
{
    QString url = ReadConfig(Section, Key, QString()).trimmed();
    if (url.isEmpty()) {
        // Without a URL for the single operation the common server is used, and login and logout
        // then share one address. The server entry needs its scheme, because the https test below
        // applies to the joined text.
        const QString server = InstallationSetting(Section, QStringLiteral("Login Server")).trimmed();
        if (!server.isEmpty()) url = server + ServicePath;
    }
    if (url.isEmpty()) raise(QStringLiteral("Login web servisi: no endpoint configured"));
    if (!url.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        raise(QStringLiteral("Login web servisi yalnız https ile çağrılır. URL:") + url);
    return url;
}

struct WebAnswer
{
    bool success = false;
    QString description;
};

WebAnswer readAnswer(const QString& Answer, const QString& ResultElement)
{
    const QJsonDocument json = QJsonDocument::fromJson(WebResultText(Answer, ResultElement).toUtf8());
    const QJsonObject object = json.object();
    const QJsonValue success = object.value(QStringLiteral("Success"));
    // Success must be a JSON boolean; the text "true" does not count. Broken or empty JSON gives
    // an empty object and so a refusal without a description.
    return {success.isBool() && success.toBool(), object.value(QStringLiteral("Description")).toString()};
}

WebAnswer callService(const QString& UrlKey, const QString& TemplateKey, const QString& DefaultTemplate,
                      const QStringList& Values, const QString& ResultElement)
{
    // The URL is settled first, so no request holding a password is built when the address is
    // refused.
    const QString url = serviceUrl(UrlKey);
    const QString request = FillXmlTemplate(ReadConfig(Section, TemplateKey, DefaultTemplate), Values);
    return readAnswer(HttpPostXml(url, request), ResultElement);
}

} // namespace

QString FillXmlTemplate(const QString& Template, const QStringList& NamesAndValues)
{
    QString result;
    result.reserve(Template.size());
    qsizetype at = 0;
    // One pass over the template, not one replacement per name: inserted values are not scanned
    // again. A user code that reads "[PSWD]" is sent as that text and not swapped for the
    // password.
    while (at < Template.size()) {
        bool replaced = false;
        // Entries go in pairs of name and value; the bound i + 1 ignores a last name without a
        // value. If a name occurs twice, the first pair wins.
        for (qsizetype i = 0; i + 1 < NamesAndValues.size(); i += 2) {
            const QString placeholder = QLatin1Char('[') + NamesAndValues[i] + QLatin1Char(']');
            if (QStringView(Template).mid(at).startsWith(placeholder)) {
                text::requireXmlText<stop::UserError>(NamesAndValues[i + 1], placeholder);
                result += text::escapedXmlText(NamesAndValues[i + 1]);
                at += placeholder.size();
                replaced = true;
                break;
            }
        }
        // Anything that is not a known placeholder, an unknown name in brackets included, is
        // copied one character at a time.
        if (!replaced) result += Template[at++];
    }
    return result;
}

QString WebResultText(const QString& Answer, const QString& ResultElement)
{
    QXmlStreamReader reader(Answer);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isDTD()) return QString(); // no document types in an answer
        // name() leaves out the namespace prefix, so the element is found whatever prefix the
        // service uses. Broken XML ends the loop, and the empty result is then read as a refusal.
        if (reader.isStartElement() && reader.name() == ResultElement)
            return reader.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    return QString();
}

QString HttpPostXml(const QString& URL, const QString& XmlText)
{
    net::HttpClient::Options options;
    // The limit applies to connecting and to receiving separately, so a slow call can take longer
    // than one limit.
    options.connectTimeoutMs = WebLoginTimeoutMs;
    options.receiveTimeoutMs = WebLoginTimeoutMs;
    options.extraCaFile = InstallationSetting(Section, QStringLiteral("CA File"));
    net::HttpRequest request;
    request.method = "POST";
    request.url = URL;
    request.headers = {{"Content-Type", "text/xml"}};
    request.body = XmlText.toUtf8();
    const net::HttpResponse response = net::HttpClient(options).send(request);
    // Any status but 200 is an error, and the body is not examined. The message names only the URL
    // and leaves out the request with its password.
    if (response.status != 200) raise(QStringLiteral("İşlem gerçekleştirilemedi. URL:") + URL);
    return QString::fromUtf8(response.body);
}

bool WebServiceLogin(const QString& UserCode, const QString& Password)
{
    const WebAnswer answer =
        callService(QStringLiteral("Login SOAP URL"), QStringLiteral("Login Request"), LoginTemplate,
                    {QStringLiteral("USER"), UserCode, QStringLiteral("PSWD"), Password,
                     QStringLiteral("APPID"), applicationId()},
                    QStringLiteral("LoginResult"));
    // A refusal is raised with the service's description, so this method returns true or throws;
    // false does not occur.
    if (!answer.success)
        raise(QStringLiteral("Sisteme Giriş Yapılamadı.\r\nWeb Servis Hata : ") + answer.description);
    // Set only after the service has accepted, so a failed login leaves no session to close.
    WebSessionOpen = true;
    return true;
}

bool WebServiceLogout(const QString& UserCode)
{
    const WebAnswer answer =
        callService(QStringLiteral("Logout SOAP URL"), QStringLiteral("Logout Request"), LogoutTemplate,
                    {QStringLiteral("USER"), UserCode, QStringLiteral("APPID"), applicationId()},
                    QStringLiteral("LogOutResult"));
    // When the service refuses, WebSessionOpen stays true, and the next WebLoginCheck tries the
    // logout again.
    if (!answer.success)
        raise(QStringLiteral("Sisteme Çıkış Yapılamadı.\r\nWeb Servis Hata :") + answer.description);
    WebSessionOpen = false;
    return true;
}
