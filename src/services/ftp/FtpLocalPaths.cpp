/*
 * Decides by text alone, without looking at the disk, whether a name, a relative folder or a full
 * path stays below the program folder.
 */
#include "services/ftp/FtpLocalPaths.h"

#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"

#include <QDir>

namespace stdFtp {

bool IsSafeName(const QString& Name)
{
    return !Name.isEmpty() && Name != u"." && Name != u".." && !Name.contains(u'/') &&
           !Name.contains(u'\\') && !Name.contains(u':') && !Name.contains(QChar(u'\0'));
}

bool IsSafeRelativeFolder(const QString& Folder)
{
    QString folder = NormalizePath(Folder);
    if (folder.endsWith(u'/')) folder.chop(1);
    // When nothing is left, the original text decides: "" passes, "/" is refused.
    if (folder.isEmpty()) return !Folder.startsWith(u'/') && !Folder.startsWith(u'\\');
    const QStringList parts = folder.split(u'/');
    for (const QString& part : parts)
        if (!IsSafeName(part)) return false;
    return true;
}

bool InsideProgramFolder(const QString& Path)
{
    const QString root = QDir::cleanPath(NormalizePath(ProgramFolder()));
    const QString path = QDir::cleanPath(NormalizePath(Path));
    // The added "/" keeps "/app2/x" from matching the root "/app"; the length test refuses the
    // root itself.
    return !root.isEmpty() && path.startsWith(root + u'/') && path.length() > root.length() + 1;
}

QString UnsafeNameReason()
{
    return QStringLiteral("Geçersiz dosya adı (program klasörünün dışı)");
}

} // namespace stdFtp
