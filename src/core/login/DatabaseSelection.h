#pragma once

#include <QString>
#include <QStringList>

// Widget-free parts of the database selection: the company files of the
// embedded database, the server's database list and its connection.

// The company database files of Folder: SQLite files holding the tables
// CONFIG and USER (so neither the setup nor the auto-log file), by name.
// Files are only read.
QStringList CompanyDatabaseFiles(const QString& Folder);

// The master database of a server for the given login; Password may be empty.
QString MasterConnectionString(const QString& Server, const QString& User, const QString& Password);

// The server's user databases holding the running module's key table.
QString ServerDatabaseListSQL();
// Every user database of the server (the name check of a new database).
QString AllServerDatabasesSQL();

// A name a new database may get: ASCII letters and digits only.
bool IsNewDatabaseName(const QString& Name);
