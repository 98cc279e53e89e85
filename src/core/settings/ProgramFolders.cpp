/*
 * Gives the paths of folders beside the executable and makes per-language copies of files. The
 * named folder routines go through ProgramSubFolder, so merely asking for a path can create the
 * folder on disk.
 */
#include "core/settings/ProgramFolders.h"

#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "platform/files/ProgramFolderFiles.h"

#include <QDir>
#include <QFile>

QString ProgramSubFolder(const QString& Name)
{
    if (Name.isEmpty()) return ProgramFolder();
    const QString folder = ProgramFolder() + NormalizePath(Name) + QLatin1Char('/');
    files::createFolders(folder);
    return folder;
}

QString FR3Folder()
{
    return ProgramSubFolder(FR3FolderName);
}
QString FRFFolder()
{
    return ProgramSubFolder(FRFFolderName);
}
QString RPRFolder()
{
    return ProgramSubFolder(RPRFolderName);
}
QString RPRTSRFolder()
{
    return ProgramSubFolder(QStringLiteral("RPRTSR"));
}
QString TSRFolder()
{
    return ProgramSubFolder(QStringLiteral("TSR"));
}
QString DBSQLFolder()
{
    return ProgramSubFolder(QStringLiteral("DBSQL"));
}
QString OPTFolder()
{
    return ProgramSubFolder(QStringLiteral("OPT"));
}
QString ExportFolder()
{
    return ProgramSubFolder(QStringLiteral("EXPORT"));
}

void EnsureLanguageFileCopy(const QString& FileName, const QString& Folder)
{
    if (!MultiLanguage) return;
    const QString language = LanguageCode.toLower();
    QString base = NormalizePath(Folder);
    // Trailing slashes would keep the suffix out of the folder's name: with language "tr",
    // "x/FR3/" must give "x/FR3_tr", not "x/FR3/_tr".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QString target = base + QLatin1Char('_') + language;
    if (QFile::exists(FileInFolder(target, FileName))) return;
    QString source = base;
    // For English the "_en" folder is the target itself, already found to lack the file.
    if (language != QLatin1String("en") &&
        QFile::exists(FileInFolder(base + QStringLiteral("_en"), FileName)))
        source = base + QStringLiteral("_en");
    if (!QFile::exists(FileInFolder(source, FileName))) return;
    // Created only once a source is certain, so a file found nowhere leaves no empty language
    // folder.
    files::createFolders(target);
    CopyFileTo(FileInFolder(source, FileName), target + QLatin1Char('/') + FileName);
}
