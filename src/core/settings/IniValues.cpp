/*
 * Reads and writes settings in INI files, filling in missing keys with their defaults while
 * reading. ReadIniValue asks the configuration cache first, except for connection files, and then
 * goes through withFile, which uses the reading an IniFileReading of the same thread holds or
 * opens the file for that one call. The database routines sit on top of this and choose the file
 * by ModuleId. Layout files share the step that writes defaults but not the cache.
 */
#include "core/settings/IniValues.h"

#include "core/settings/ConfigCache.h"
#include "core/settings/ConnectionParamsMessages.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "platform/ini/IniFile.h"
#include "platform/stop/UserError.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <stdexcept>

namespace {

constexpr int AccountingModuleId = 64;
const QString EmptyNamePlaceholder = QStringLiteral("XXX");

QString orPlaceholder(const QString& name)
{
    return name.isEmpty() ? EmptyNamePlaceholder : name;
}

QString iniFilePath(const QString& fileName)
{
    return FileInFolder(ProgramFolder(), fileName + QStringLiteral(".Ini"));
}

bool isConnectionFile(const QString& fileName)
{
    // Only the beginning counts, in either letter case, so "Database" and "DataMuh" both match and
    // bypass the cache.
    return fileName.startsWith(QStringLiteral("DATA"), Qt::CaseInsensitive);
}

// The files an IniFileReading of this thread holds, by path.
QHash<QString, ini::IniFile*>& heldFiles()
{
    // One table per thread, so a reading held by one thread is not used by another. The pointers
    // are not owned here; the IniFileReading that added an entry owns its file.
    thread_local QHash<QString, ini::IniFile*> files;
    return files;
}

// Use(file) on the reading of the file an IniFileReading holds, else on a reading of its own.
template <class Use> auto withFile(const QString& path, Use use)
{
    if (ini::IniFile* held = heldFiles().value(path)) return use(*held);
    ini::IniFile file(path);
    return use(file);
}

// The value of the file; a missing key gets the default, written at once.
QString readOrWriteDefault(const QString& path, const QString& section, const QString& key,
                           const QString& defaultValue, bool emptyCountsAsMissing)
{
    return withFile(path, [&](ini::IniFile& file) {
        if (file.valueExists(section, key)) {
            const QString value = file.readString(section, key, defaultValue);
            // An empty value in an INI file is a valid answer, but in a layout file it is replaced
            // by the default.
            if (!(emptyCountsAsMissing && value.isEmpty())) return value;
        }
        file.writeString(section, key, defaultValue);
        return defaultValue;
    });
}

} // namespace

void ReadIniValue(const QString& FileName, const QString& Section, const QString& Key, QString& Value,
                  const QString& Default)
{
    // Placeholders are set before both the cache and the file are asked, so the two agree on the
    // names: an empty section with key "A" is cached as "XXX A".
    const QString section = orPlaceholder(Section);
    const QString key = orPlaceholder(Key);
    const bool connectionFile = isConnectionFile(FileName);
    try {
        if (connectionFile || !GetCachedConfig(section, key, Value))
            Value = readOrWriteDefault(iniFilePath(FileName), section, key, Default, false);
        // After a cache hit this changes nothing, since CacheConfigValue keeps an existing entry.
        if (KeepParametersInMemory && !connectionFile) CacheConfigValue(section, key, Value);
    } catch (const std::exception&) {
        // Also reached when the default could not be written into the file; the caller still gets
        // it.
        Value = Default;
    }
}

void WriteIniValue(const QString& FileName, const QString& Section, const QString& Key, const QString& Value)
{
    // Errors are not caught here, unlike in ReadIniValue; WriteDatabaseIni depends on receiving
    // them.
    withFile(iniFilePath(FileName), [&](ini::IniFile& file) {
        file.writeString(orPlaceholder(Section), orPlaceholder(Key), Value);
    });
}

IniFileReading::IniFileReading(const QString& FileName) : m_path(iniFilePath(FileName))
{
    if (heldFiles().contains(m_path)) return; // an outer reading serves
    m_file = std::make_unique<ini::IniFile>(m_path);
    heldFiles().insert(m_path, m_file.get());
}

IniFileReading::~IniFileReading()
{
    // The entry goes before m_file is destroyed, so the table holds no pointer to a freed file. An
    // inner reading has no m_file and leaves the outer one's entry alone.
    if (m_file) heldFiles().remove(m_path);
}

QString DatabaseIniName()
{
    return ModuleId == AccountingModuleId ? QStringLiteral("DataMuh") : QStringLiteral("Database");
}

QString ReadDatabaseIni(const QString& Section, const QString& Key, const QString& Default)
{
    QString value;
    ReadIniValue(DatabaseIniName(), Section, Key, value, Default);
    return value;
}

void WriteDatabaseIni(const QString& Section, const QString& Key, const QString& Value)
{
    const QString path = iniFilePath(DatabaseIniName());
    try {
        WriteIniValue(DatabaseIniName(), Section, Key, Value);
    } catch (const ini::IniWriteError&) {
        if (QFileInfo(path).isSymLink()) throw; // the refusal names the file
        // A fresh reading is made only to find the cause: a fault means the file itself cannot be
        // read, otherwise the folder is named as not writable.
        const ini::IniFile file(path);
        if (file.fault() != ini::IniFault::None)
            throw stop::UserError(UnreadableIniFileMessage(file.path(), file.fault()));
        throw stop::UserError(UnwritableFolderMessage(QFileInfo(file.path()).absolutePath()));
    }
}

QString ReadTnmValue(const QString& Name, const QString& Section, const QString& Key, const QString& Default)
{
    const QString path =
        BareFileInFolder(FileInFolder(ProgramFolder(), QStringLiteral("Tnm")), Name + QStringLiteral(".Tnm"));
    try {
        return readOrWriteDefault(path, orPlaceholder(Section), orPlaceholder(Key), Default, true);
    } catch (const std::exception&) {
        return Default;
    }
}
