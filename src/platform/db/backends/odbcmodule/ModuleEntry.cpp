// The ODBC module's one exported function.
#include "platform/db/backends/odbcmodule/QtOdbcSession.h"

#include <type_traits>

// With C linkage the exported name is the plain function name, with no parameter types in it.
extern "C" __attribute__((visibility("default"))) qodbc::Session*
korvana_create_odbc_session(const QString& connectionName)
{
    return new qodbc::QtOdbcSession(connectionName);
}

// Compilation stops here when the signature departs from CreateOdbcSessionFunction, since the
// exported name would not show it.
static_assert(std::is_same_v<decltype(korvana_create_odbc_session), CreateOdbcSessionFunction>);
