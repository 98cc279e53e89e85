// Folder listings as FTP servers send them (MLSD facts, Unix and Windows LIST
// lines); the first byte chooses MLSD. Every entry comes from one line of the
// listing, has a name taken from that line and a size that is either unknown
// (-1) or a byte count.
#include "FuzzInput.h"
#include "platform/net/FtpListing.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const bool mlsd = data[0] & 1;
    const QStringList lines = fuzz::text(data + 1, size - 1).split(u'\n');
    QStringList withoutLineEnds;
    for (QString line : lines) {
        while (line.endsWith(u'\r'))
            line.chop(1);
        withoutLineEnds << line;
    }
    const QDateTime now(QDate(2024, 3, 5), QTime(14, 7, 9));
    const QList<net::FtpEntry> entries = net::parseFtpListing(lines, mlsd, now);
    if (entries.size() > lines.size()) __builtin_trap();
    for (const net::FtpEntry& entry : entries) {
        const char* fault = nullptr;
        if (entry.name.isEmpty())
            fault = "an entry without a name";
        else if (!entry.rawLine.contains(entry.name))
            fault = "a name that is not in its line";
        else if (!withoutLineEnds.contains(entry.rawLine))
            fault = "an entry of no line";
        else if (entry.size < -1)
            fault = "a negative size";
        if (fault) {
            std::fprintf(stderr, "%s: <%s> from <%s>, size %lld\n", fault, entry.name.toUtf8().constData(),
                         entry.rawLine.toUtf8().constData(), static_cast<long long>(entry.size));
            __builtin_trap();
        }
    }
    return 0;
}
