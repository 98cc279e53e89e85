#pragma once

#include <QString>

namespace db {
class Connection;
}

// Internals shared by the data module and the connection routines.

// DB's after-connect statements.
void MainConnectionAfterConnect(db::Connection& Connection);
// The before-connect work of DBSetup and DBAutoLog: the named database on SQL
// Server, the sibling file beside the main database otherwise.
void SetupSideConnection(db::Connection& Connection, const QString& Name);
// Refuses Connection's SQL Server connection string while the program runs
// on files (a central server, a branch's integration database, the master).
void RefuseServerConnectionInFileMode(const db::Connection& Connection);
