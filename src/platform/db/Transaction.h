#pragma once

#include "platform/db/Connection.h"

namespace db {

// Runs statements in one transaction of connection: committed when they end,
// rolled back when they or the commit throw (the error goes on).
template <class Statements> void runInTransaction(Connection& connection, Statements&& statements)
{
    connection.beginTransaction();
    try {
        statements();
        connection.commit();
    } catch (...) {
        if (connection.inTransaction()) connection.rollback();
        throw;
    }
}

} // namespace db
