#pragma once

namespace db {
class Connection;
}

// DB's before-connect work: the preset connection string, else the one
// Database.Ini gives, else the database selection dialog.
void ConnectDB(db::Connection& Connection);
