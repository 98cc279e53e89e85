/*
 * Gathers the section names of FreeTDS configuration files into one list, in the order found. The
 * overload without arguments picks the files, and the other reads them line by line.
 */
#include "platform/db/backends/FreeTdsConfig.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace db {

QStringList freeTdsServerEntries(const QStringList& files)
{
    QStringList entries;
    for (const QString& path : files) {
        QFile file(path);
        // A file that cannot be opened, a missing one included, adds nothing.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (!line.startsWith(QLatin1Char('[')) || !line.endsWith(QLatin1Char(']'))) continue;
            const QString name = line.mid(1, line.size() - 2).trimmed();
            // Names are compared without case and the first spelling stays: [Main] followed by
            // [MAIN] gives only Main.
            if (!name.isEmpty() && name.compare(QLatin1String("global"), Qt::CaseInsensitive) != 0 &&
                !entries.contains(name, Qt::CaseInsensitive))
                entries.append(name);
        }
    }
    return entries;
}

QStringList freeTdsServerEntries()
{
    const QString configured = qEnvironmentVariable("FREETDSCONF");
    if (!configured.isEmpty()) return freeTdsServerEntries({configured});
    return freeTdsServerEntries(
        {QDir::homePath() + QStringLiteral("/.freetds.conf"), QStringLiteral("/etc/freetds/freetds.conf")});
}

} // namespace db
