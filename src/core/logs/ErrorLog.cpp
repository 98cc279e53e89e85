#include "core/logs/ErrorLog.h"

#include "core/logs/SecretRedaction.h"
#include "core/state/DataModuleUser.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "core/util/TextUtils.h"
#include "platform/files/ProgramFolderFiles.h"
#include "platform/ini/IniFile.h"
#include "platform/text/DelphiFormat.h"
#include "platform/text/FormatSettings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

// Throws when the file cannot be written.
void WriteEntry(const QString& Path, const QString& Section, const QString& Key, const QString& Value)
{
    ini::IniFile log(Path);
    QString key = Key;
    for (int n = 2; log.valueExists(Section, key); ++n)
        key = Key + QStringLiteral(" (%1)").arg(n);
    log.writeString(Section, key, Value);
}

// The user code as part of an entry's key: one line, and "=" (which would end
// the key) shown as "-".
QString KeyUserCode(const QString& UserCode)
{
    return SingleLineIniValue(UserCode).replace(u'=', u'-');
}

// Renames the full log to "<date>ErrorLog.Txt", or "<date>ErrorLog (n).Txt"
// when that day already has one, never replacing a kept log.
void KeepFullLog(const QString& Folder, const QString& Path, const QString& Date)
{
    const QString name = FileInFolder(Folder, Date + QStringLiteral("ErrorLog.Txt"));
    if (files::moveFileUnlessTaken(Path, name)) return;
    for (int n = 2; n < 10000; ++n)
        if (files::moveFileUnlessTaken(
                Path, FileInFolder(Folder, Date + QStringLiteral("ErrorLog (%1).Txt").arg(n))))
            return;
}

} // namespace

void WriteErrorLogFile(const QString& Text)
{
    try {
        const QString folder = FileInFolder(ProgramFolder(), QStringLiteral("Errors"));
        files::createFolders(folder);
        const QDateTime now = QDateTime::currentDateTime();
        const text::FormatSettings& settings = text::FormatSettings::turkish();
        const QString date = text::formatDateTime(settings.shortDateFormat, now, settings);
        const QString key = text::formatDateTime(settings.longTimeFormat, now, settings) +
                            QStringLiteral(" : ") + KeyUserCode(DataModuleUserCode());
        const QString value = SingleLineIniValue(RedactSecrets(Text));
        const QString path = FileInFolder(folder, QStringLiteral("ErrorLog.Txt"));
        try {
            WriteEntry(path, date, key, value);
        } catch (const std::exception&) {
            // The next entry starts a new file; this one is the first in it.
            KeepFullLog(folder, path, date);
            WriteEntry(path, date, key, value);
        }
    } catch (const std::exception&) {
        // The error log never stops its caller.
    }
}
