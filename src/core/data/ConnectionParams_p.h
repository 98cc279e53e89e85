#pragma once

#include <QString>

namespace db {
class Connection;
}

// Internals shared by the data module and the connection routines.

// The file of a side database beside the main embedded database ("DIVEROVIVI.db").
QString SiblingDatabaseFileName(const QString& Name);
// DB's after-connect statements.
void MainConnectionAfterConnect(db::Connection& Connection);
// The before-connect work of DBSetup and DBAutoLog: the named database on SQL
// Server, the sibling file beside the main database otherwise.
void SetupSideConnection(db::Connection& Connection, const QString& Name);
// dbKORVANA's connection string from the installation settings; empty when incomplete.
QString CentralServerConnectionString();
// "DB\KORVANA.db": the embedded database a first start creates.
QString DefaultEmbeddedDatabase();
// The file of an embedded database as configured: an absolute path as it is,
// else under the program folder.
QString EmbeddedDatabasePath(const QString& Database);
