#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <utility>

namespace ini {

// A key or a value without the blanks (spaces and tabs) around it, as INI
// files read them; other white space stays.
QString blankTrimmed(const QString& text);

// Why an existing file cannot be read as an INI file.
enum class IniFault
{
    None,
    NotAFile,    // a folder or another kind of entry
    NotReadable, // no permission, or a read error
    Utf16Text,   // saved as UTF-16 (or UTF-32)
    BinaryData,  // not text
    TooLarge     // larger than any settings file (IniFile::LargestFile)
};

// A Windows-style INI file: case-insensitive sections and keys, order kept,
// blanks around keys and values dropped as the Windows profile functions
// do, values not escaped, the first "=" splits
// key from value, CRLF/LF and a UTF-8 BOM accepted, legacy CP1254 read when the
// file is not valid UTF-8. Every write reaches the disk at once, atomically
// (temporary file and rename), after re-reading the file so changes made by
// others are kept. Unreadable lines are kept as they are; the line-ending
// style and BOM of the file are kept, a legacy CP1254 file stays CP1254 while
// its text fits. A missing file reads as empty; writing creates it. A file
// that cannot be read (fault()) reads as empty and is never written: every
// write throws and leaves it as it was. Windows paths (backslashes, other
// letter case) are resolved on the file system.
class IniFile
{
public:
    // Larger files are not read: every read would parse them again.
    static constexpr qint64 LargestFile = 512 * 1024;

    explicit IniFile(const QString& path);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    QString path() const;
    // Why the file could not be read when it was last loaded; None when it was, or is missing.
    IniFault fault() const;

    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    bool valueExists(const QString& section, const QString& key) const;
    bool sectionExists(const QString& section) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;
    // Each key of the section as keys() gives it, with the value readString gives.
    QList<std::pair<QString, QString>> sectionValues(const QString& section) const;

    // Throws IniWriteError when the file cannot be written.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void deleteKey(const QString& section, const QString& key);
    void eraseSection(const QString& section);

    // Re-reads the file from disk (another program may have changed it).
    void reload();

private:
    struct Data;
    std::unique_ptr<Data> d;
};

struct IniWriteError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

} // namespace ini
