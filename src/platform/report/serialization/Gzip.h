#pragma once

#include <QByteArray>

namespace report {

// gzip (RFC 1952) over zlib.
QByteArray gzipCompress(const QByteArray& data);
// Throws DesignError when the data is not a valid gzip stream.
QByteArray gzipDecompress(const QByteArray& data);
bool isGzip(const QByteArray& data);

} // namespace report
