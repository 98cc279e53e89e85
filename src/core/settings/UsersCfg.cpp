/*
 * Keeps a growing list of captions in a text file. AddToUsersCfg loads the whole file, looks for
 * the caption and, when it is new, writes everything back with it at the end.
 */
#include "core/settings/UsersCfg.h"

#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "platform/text/TurkishText.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

void AddToUsersCfg(const QString& Caption)
{
    if (!CaptionRecording) return;
    const QString path = FileInFolder(ProgramFolder(), QStringLiteral("Users.Cfg"));
    QStringList lines;
    // A missing file is no error: the list stays empty and the save creates it.
    if (QFileInfo::exists(path) && !LoadTextLines(path, lines))
        return; // an unreadable file is never overwritten
    const bool known = std::any_of(lines.cbegin(), lines.cend(), [&](const QString& line) {
        return text::turkishCompareCaseInsensitive(line, Caption) == 0;
    });
    if (known) return;
    lines << Caption;
    SaveTextLines(path, lines);
}

void AddFormCaptionToUsersCfg(const QString& Caption)
{
    AddToUsersCfg(Caption);
}
