#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

namespace net {

// A complete HTTP answer, whatever its status.
struct HttpResponse
{
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers; // names as received
    QByteArray body;

    // First header of that name, compared without case; empty when absent.
    QByteArray header(const QByteArray& name) const
    {
        for (const auto& h : headers)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
        return {};
    }
};

} // namespace net
