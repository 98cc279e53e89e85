/*
 * Packs and unpacks whole byte arrays as gzip through zlib, one fixed buffer of output at a time.
 * Both directions loop while zlib answers Z_OK and accept the result only if the last answer was
 * Z_STREAM_END.
 */
#include "platform/report/serialization/Gzip.h"

#include "platform/report/ReportError.h"

#include <zlib.h>

namespace report {

namespace {
// For zlib, 15 is the largest window (32 KiB) and the added 16 asks for the gzip wrapper.
constexpr int kGzipWindowBits = 15 + 16;
constexpr int kChunk = 64 * 1024;
} // namespace

bool isGzip(const QByteArray& data)
{
    // The size test comes first so that short data is not indexed. The casts matter where char is
    // signed: 0x8b would be negative there and never match.
    return data.size() >= 2 && static_cast<unsigned char>(data[0]) == 0x1f &&
           static_cast<unsigned char>(data[1]) == 0x8b;
}

QByteArray gzipCompress(const QByteArray& data)
{
    z_stream zs{};
    if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw ReportError(QStringLiteral("Compression cannot start"));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    zs.avail_in = static_cast<uInt>(data.size());
    QByteArray out;
    char buffer[kChunk];
    int rc;
    do {
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = kChunk;
        // With all input supplied and Z_FINISH set, Z_OK means only that the buffer filled up and
        // more output waits.
        rc = deflate(&zs, Z_FINISH);
        out.append(buffer, kChunk - static_cast<int>(zs.avail_out));
    } while (rc == Z_OK);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) throw ReportError(QStringLiteral("Compression failed"));
    return out;
}

QByteArray gzipDecompress(const QByteArray& data, qsizetype maxSize)
{
    z_stream zs{};
    if (inflateInit2(&zs, kGzipWindowBits) != Z_OK)
        throw DesignError(QStringLiteral("Decompression cannot start"));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    zs.avail_in = static_cast<uInt>(data.size());
    QByteArray out;
    char buffer[kChunk];
    int rc;
    do {
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = kChunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        const qsizetype produced = kChunk - static_cast<qsizetype>(zs.avail_out);
        // Tested before appending, so out never exceeds maxSize. The stream is ended by hand, as
        // z_stream has no destructor to do it during the throw.
        if (out.size() + produced > maxSize) {
            inflateEnd(&zs);
            throw DesignError(QStringLiteral("The compressed design expands to more than %1 MiB")
                                  .arg(maxSize / (1024 * 1024)));
        }
        out.append(buffer, produced);
    } while (rc == Z_OK);
    inflateEnd(&zs);
    // Data cut short ends here too: inflate runs out of input and stops with Z_BUF_ERROR.
    if (rc != Z_STREAM_END) throw DesignError(QStringLiteral("The compressed design is damaged"));
    return out;
}

} // namespace report
