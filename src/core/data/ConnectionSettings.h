#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace db {
class Connection;
}
namespace ini {
class IniFile;
}

// Connection parameters of Database.Ini and the connection strings built
// from them.

void ReadConnectionParams();
QString BuildSQLServerConnectionString(const QString& DatabaseName = QString());
bool SetupConnectionString(db::Connection& Connection, const QString& DatabaseName);
QString DefaultServerName();
void ListSQLServerInstances(QStringList& List);
QString ReadStoredPassword();
bool SQLServerDatabaseExists(const QString& Name);
QString ServerNameOfMainConnection();
// Database.Ini beside the executable.
QString DatabaseIniPath();
// The key of the embedded database file in Database.Ini's program section.
QString DatabaseFileKey();
// The installation settings beside the executable (Installation.Ini, owner-only):
// the suite instance's default password and the central server's parameters.
QString InstallationSetting(const QString& Section, const QString& Key);
// The keys of a section of Installation.Ini, in file order; none when it is missing.
QStringList InstallationSettingKeys(const QString& Section);

// Installation.Ini read once, for many settings in a row; a missing or
// unreadable file has none.
class InstallationSettings
{
public:
    InstallationSettings();
    ~InstallationSettings();
    InstallationSettings(const InstallationSettings&) = delete;
    InstallationSettings& operator=(const InstallationSettings&) = delete;

    QString value(const QString& Section, const QString& Key) const;
    QStringList keys(const QString& Section) const;

private:
    std::unique_ptr<ini::IniFile> m_file;
};

// "DB\KORVANA.db": the embedded database a first start creates.
QString DefaultEmbeddedDatabase();
// The file of an embedded database as configured: an absolute path as it is,
// else under the program folder.
QString EmbeddedDatabasePath(const QString& Database);
// The file of a side database beside the main embedded database ("DIVEROVIVI.db").
QString SiblingDatabaseFileName(const QString& Name);
// dbKORVANA's connection string from the installation settings; empty when incomplete.
QString CentralServerConnectionString();
