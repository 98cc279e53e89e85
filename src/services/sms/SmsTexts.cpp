/*
 * Builds the texts of the SMS code: escaped XML values, filled templates, gateway URLs, reply
 * texts and log file names. RenderTemplate passes its values through XmlEscaped, so a value that
 * XML cannot hold stops the rendering with an error naming its placeholder. Both gateway addresses
 * go through GatewayAddress, which joins a configured host to a fixed path.
 */
#include "services/sms/SmsTexts.h"

#include "core/data/ConnectionSettings.h"
#include "platform/stop/UserError.h"
#include "platform/text/DelphiDateTime.h"
#include "platform/text/XmlText.h"

#include <cmath>
#include <stdexcept>

namespace SendSMS {

namespace {

struct TReplyCode
{
    const char* Code;
    const char* Text;
};
constexpr TReplyCode ReplyCodes[] = {
#define SMS_REPLY_CODE(Code, Text) {Code, Text},
#include "services/sms/SmsReplyCodes.def"
};

} // namespace

QString XmlEscaped(const QString& Value, const QString& Where)
{
    // Runs before the escaping because entities cannot help here: a control character such as
    // U+0001 has no valid form in XML 1.0.
    text::requireXmlText<stop::UserError>(Value, Where);
    return text::escapedXmlText(Value);
}

QString RenderTemplate(const QString& Template, const QHash<QString, QString>& Values)
{
    QString rendered;
    qsizetype from = 0;
    while (from < Template.size()) {
        const qsizetype open = Template.indexOf(u'[', from);
        const qsizetype close = open < 0 ? -1 : Template.indexOf(u']', open);
        if (close < 0) break;
        const QString name = Template.mid(open + 1, close - open - 1);
        const auto value = Values.constFind(name);
        if (value == Values.constEnd()) {
            // Copies only up to and including the unknown "[", so a placeholder behind a stray
            // bracket is still found: "[x[NAME]" first yields the name "x[NAME", then "NAME".
            rendered += Template.mid(from, open + 1 - from);
            from = open + 1;
            continue;
        }
        rendered +=
            Template.mid(from, open - from) + XmlEscaped(*value, QLatin1Char('[') + name + QLatin1Char(']'));
        from = close + 1;
    }
    return rendered + Template.mid(from);
}

QString GatewayAddress(const QString& Key, const QString& Path)
{
    QString host = InstallationSetting(InstallationSection, Key).trimmed();
    if (host.isEmpty()) return {};
    // Path brings its own leading slash.
    while (host.endsWith(u'/'))
        host.chop(1);
    if (!host.contains(QStringLiteral("://"))) host.prepend(QStringLiteral("https://"));
    return host + Path;
}

QString DefaultGatewayAddress()
{
    return GatewayAddress(QStringLiteral("Default Gateway Host"), QStringLiteral("/com.mobilus"));
}

QString FormProviderAddress()
{
    return GatewayAddress(QStringLiteral("Form Provider Host"), QStringLiteral("/kurecellapiV2/api-center/"));
}

QString ReplyCodeText(const QString& Reply)
{
    for (const TReplyCode& row : ReplyCodes)
        if (Reply == QLatin1String(row.Code)) return QString::fromUtf8(row.Text);
    return {};
}

QString BulkLogNameAt(const QDateTime& At)
{
    // Days of the wall clock, as the date-time type counts them (no time-zone shifts).
    static const QDateTime Epoch(text::delphiZeroDate(), QTime(0, 0), Qt::UTC);
    // Noon on 31 December 1899 is 1.5 days, giving "SMS1500.Txt". One step is 86.4 seconds, so
    // calls closer together can share a name.
    const double days = double(Epoch.msecsTo(QDateTime(At.date(), At.time(), Qt::UTC))) / 86400000.0;
    return QStringLiteral("SMS") + QString::number(qint64(std::floor(days * 1000.0))) +
           QStringLiteral(".Txt");
}

QString ExchangeLogNameAt(const QDate& Day)
{
    return QStringLiteral("Sms_") + Day.toString(QStringLiteral("dd.MM.yy")) + QStringLiteral(".log");
}

} // namespace SendSMS
