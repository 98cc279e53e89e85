#pragma once

#include "platform/db/backends/OdbcSession.h"

#include <QSqlError>

namespace qodbc {

// A Qt Sql error as the session interface hands it out.
inline DriverError driverError(const QSqlError& e)
{
    DriverError error;
    error.raised = e.isValid();
    error.text = e.text();
    error.databaseText = e.databaseText();
    error.nativeCode = e.nativeErrorCode();
    return error;
}

} // namespace qodbc
