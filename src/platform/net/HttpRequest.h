#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

namespace net {

// One HTTP request: method, absolute http(s) URL, header lines and body.
struct HttpRequest
{
    QByteArray method = "GET";
    QString url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // A POST of HTML form fields, URL-encoded as UTF-8, in their order.
    static HttpRequest formPost(const QString& url, const QList<QPair<QString, QString>>& fields)
    {
        HttpRequest request;
        request.method = "POST";
        request.url = url;
        request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
        for (const auto& field : fields) {
            if (!request.body.isEmpty()) request.body += '&';
            request.body +=
                QUrl::toPercentEncoding(field.first) + '=' + QUrl::toPercentEncoding(field.second);
        }
        return request;
    }
};

} // namespace net
