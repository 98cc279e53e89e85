/*
 * Defines the program globals by expanding ProgramGlobals.def twice, once as definitions and once
 * as assignments, so a new row there is also reset. The program folder is kept apart, as an
 * override.
 */
#include "core/ProgramGlobals.h"

#include "platform/files/ProgramFolderRoot.h"

#include <QCoreApplication>
#include <QDir>

#define KORVANA_PROGRAM_GLOBAL(Type, Name, StartValue) Type Name{StartValue};
#include "core/ProgramGlobals.def"

namespace {

QString& programFolderOverride()
{
    static QString folder;
    return folder;
}

} // namespace

QString ProgramFolder()
{
    const QString folder =
        programFolderOverride().isEmpty() ? QCoreApplication::applicationDirPath() : programFolderOverride();
    return QDir(folder).absolutePath() + QLatin1Char('/');
}

void SetProgramFolder(const QString& Folder)
{
    // The folder is held in two places, here and in platform/files; both must change together.
    programFolderOverride() = Folder;
    files::setProgramFolderRoot(Folder);
}

void ResetProgramGlobals()
{
#define KORVANA_PROGRAM_GLOBAL(Type, Name, StartValue) Name = Type{StartValue};
#include "core/ProgramGlobals.def"
    programFolderOverride().clear();
    files::setProgramFolderRoot({});
}
