/*
 * Turns a stored path into one that can be opened on a case-sensitive file system, walking it part
 * by part from the root or the current directory.
 */
#include "platform/db/backends/LocalPath.h"

#include <QDir>
#include <QFileInfo>

namespace db {

QString localFilePath(const QString& stored)
{
    QString path = QDir::fromNativeSeparators(QString(stored).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (QFileInfo::exists(path)) return path;
    const QStringList parts = path.split(QLatin1Char('/'));
    QString resolved = path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        if (part.isEmpty()) continue;
        QDir dir(resolved.isEmpty() ? QStringLiteral(".") : resolved);
        QString match = part;
        // A part with no match in any case stays as written, so the path of a file yet to be
        // created still comes back whole.
        if (!dir.exists(part))
            for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    match = entry;
                    break;
                }
        resolved +=
            (resolved.isEmpty() || resolved.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) +
            match;
    }
    return resolved;
}

} // namespace db
