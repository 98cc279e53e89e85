#pragma once

#include <QByteArray>

namespace report {

// gzip (RFC 1952) over zlib.
QByteArray gzipCompress(const QByteArray& data);
// Largest expanded design accepted.
constexpr qsizetype kMaxExpandedDesign = 32 * 1024 * 1024;
// Throws DesignError when the data is not a valid gzip stream or expands to
// more than maxSize bytes.
QByteArray gzipDecompress(const QByteArray& data, qsizetype maxSize = kMaxExpandedDesign);
bool isGzip(const QByteArray& data);

} // namespace report
