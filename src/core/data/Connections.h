#pragma once

#include "core/data/KorvanaDB.h"

// The data module's connections for units that need nothing else of it;
// nullptr while no data module exists.

// The main database (FSDM->DB).
TKorvanaDB* MainConnection();
// The setup database DIVEROVIVI (FSDM->DBSetup).
TKorvanaDB* SetupConnection();
// The connection given, else the main database.
db::Connection& ConnectionOrMain(db::Connection* Connection);
