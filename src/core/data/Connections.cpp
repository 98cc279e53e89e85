/*
 * Looks FSDM up on each call; ConnectionOrMain dereferences the result, so passing it null
 * requires a data module.
 */
#include "core/data/Connections.h"

#include "core/data/SDM.h"

TKorvanaDB* MainConnection()
{
    return FSDM ? FSDM->DB : nullptr;
}

TKorvanaDB* SetupConnection()
{
    return FSDM ? FSDM->DBSetup : nullptr;
}

db::Connection& ConnectionOrMain(db::Connection* Connection)
{
    return Connection ? *Connection : *MainConnection();
}
