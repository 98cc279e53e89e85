/*
 * Runs unzip to print one part to its standard output, giving up with an empty result after ten
 * seconds.
 */
#include "support/ZipParts.h"

#include <QProcess>

namespace testsupport {

QByteArray readZipPart(const QString& archive, const QString& part)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, part});
    if (!unzip.waitForFinished(10000) || unzip.exitCode() != 0) return {};
    return unzip.readAllStandardOutput();
}

} // namespace testsupport
