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
