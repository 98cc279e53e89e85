#pragma once

#include <QDateTime>
#include <QString>

namespace net {

// One entry of a remote folder listing.
struct FtpEntry
{
    enum class Kind
    {
        File,
        Folder,
        Link,
        Other
    };

    QString name;
    qint64 size = -1; // -1 when the listing gives none
    QDateTime modified;
    QString rawLine;
    Kind kind = Kind::Other;
};

} // namespace net
