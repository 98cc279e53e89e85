#pragma once

#include <QString>

#include <memory>

namespace ini {
class IniFile;
}

// INI files beside the executable: "<exe dir><FileName>.Ini". An empty section
// or key becomes "XXX"; a missing key gets Default, which is written into the
// file at once. Values of other files than the connection files ("DATA...")
// share the configuration cache while KeepParametersInMemory. Errors give the
// default.
void ReadIniValue(const QString& FileName, const QString& Section, const QString& Key, QString& Value,
                  const QString& Default);
void WriteIniValue(const QString& FileName, const QString& Section, const QString& Key, const QString& Value);

// While one lives, ReadIniValue and WriteIniValue of this thread read the file
// FileName from one reading of it instead of one each (a write still re-reads
// the file before it writes). Nothing else may write the file meanwhile. A
// reading inside another of the same file leaves the outer one in charge.
class IniFileReading
{
public:
    explicit IniFileReading(const QString& FileName);
    ~IniFileReading();
    IniFileReading(const IniFileReading&) = delete;
    IniFileReading& operator=(const IniFileReading&) = delete;

private:
    QString m_path;
    std::unique_ptr<ini::IniFile> m_file; // none while an outer reading holds the file
};

// The connection file: "DataMuh.Ini" when ModuleId is 64, else "Database.Ini".
QString DatabaseIniName();
QString ReadDatabaseIni(const QString& Section, const QString& Key, const QString& Default);
// A file that cannot be written throws std::runtime_error with the message
// for the operator: the file cannot be read, or its folder cannot be written.
void WriteDatabaseIni(const QString& Section, const QString& Key, const QString& Value);

// A value of the layout file "<exe dir>Tnm/<Name>.Tnm". An empty or missing
// value gives Default, which is then written into the file.
QString ReadTnmValue(const QString& Name, const QString& Section, const QString& Key, const QString& Default);
