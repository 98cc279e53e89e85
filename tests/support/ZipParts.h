#pragma once

#include <QByteArray>
#include <QString>

namespace testsupport {

// One part of a zip archive (an XLSX workbook's "xl/worksheets/sheet1.xml"),
// read with unzip; empty when the archive or the part is missing.
QByteArray readZipPart(const QString& archive, const QString& part);

} // namespace testsupport
