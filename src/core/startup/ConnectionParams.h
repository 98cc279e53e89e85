#pragma once

namespace db {
class Connection;
}

// DB's before-connect work: the preset connection string, else the one
// Database.Ini gives, else the database selection dialog.
void ConnectDB(db::Connection& Connection);
// Refuses Connection's SQL Server connection string while the program runs
// on files (a central server, a branch's integration database, the master), as a
// before-connect: such a connection exists only on SQL Server.
void RefuseServerConnectionInFileMode(const db::Connection& Connection);
