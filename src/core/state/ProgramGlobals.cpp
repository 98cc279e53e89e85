/*
 * Defines the program globals and puts them back to their start values by expanding
 * ProgramGlobals.def twice, so a row added there gets both its definition and its reset. The
 * program folder override and the list of other layers' resets live here as well.
 */
#include "core/state/ProgramGlobals.h"

#include "core/state/BranchItem.h"
#include "platform/files/ProgramFolderRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <vector>

#define KORVANA_PROGRAM_GLOBAL(Type, Name, StartValue) Type Name{StartValue};
#include "core/state/ProgramGlobals.def"

namespace {

QString& programFolderOverride()
{
    static QString folder;
    return folder;
}

// A function-local static is built on first use, so a layer may register during static
// initialisation, whatever the order of the units.
std::vector<TLayerGlobalsReset>& layerResets()
{
    static std::vector<TLayerGlobalsReset> resets;
    return resets;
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
    programFolderOverride() = Folder;
    // The file layer keeps its own root, so both must change together, as they also do in
    // ResetProgramGlobals.
    files::setProgramFolderRoot(Folder);
}

void ResetProgramGlobals()
{
#define KORVANA_PROGRAM_GLOBAL(Type, Name, StartValue) Name = decltype(Name){StartValue};
#include "core/state/ProgramGlobals.def"
    programFolderOverride().clear();
    files::setProgramFolderRoot({});
    for (const TLayerGlobalsReset reset : layerResets())
        reset();
}

void RegisterLayerGlobalsReset(TLayerGlobalsReset Reset)
{
    auto& resets = layerResets();
    // Registering the same function again has no effect, so each reset runs once.
    if (std::find(resets.begin(), resets.end(), Reset) == resets.end()) resets.push_back(Reset);
}
