#include "platform/files/ProgramFolderRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace files {

namespace {

QString& rootOverride()
{
    static QString folder;
    return folder;
}

} // namespace

QString programFolderRoot()
{
    const QString folder = rootOverride().isEmpty() ? QCoreApplication::applicationDirPath() : rootOverride();
    return QDir::cleanPath(QDir(folder).absolutePath());
}

void setProgramFolderRoot(const QString& folder)
{
    rootOverride() = folder;
}

QStringList namesBelowProgramFolder(const QString& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The folder as set and as the system spells it without links: a path may
    // be built from either (a relative path reaches it through the latter).
    const QString root = programFolderRoot();
    for (const QString& spelling : {root, QFileInfo(root).canonicalFilePath()}) {
        const QString prefix = spelling.endsWith(u'/') ? spelling : spelling + u'/';
        if (!spelling.isEmpty() && absolute.startsWith(prefix))
            return absolute.mid(prefix.size()).split(u'/', Qt::SkipEmptyParts);
    }
    return {};
}

} // namespace files
