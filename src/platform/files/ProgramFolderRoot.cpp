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
    const QString root = programFolderRoot() + u'/';
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!absolute.startsWith(root)) return {};
    return absolute.mid(root.size()).split(u'/', Qt::SkipEmptyParts);
}

} // namespace files
