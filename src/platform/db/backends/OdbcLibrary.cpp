// The ODBC driver manager, loaded on the first SQL Server statement (the Qt
// ODBC driver that opens the connection loads it as well).
#include "platform/dynload/LazyLibrary.h"

#include <sql.h>
#include <sqlext.h>

namespace {
dynload::LazyLibrary odbc("libodbc.so.2");
} // namespace

extern "C" {

SQLRETURN SQL_API SQLGetDiagRecW(SQLSMALLINT fHandleType, SQLHANDLE handle, SQLSMALLINT iRecord,
                                 SQLWCHAR* szSqlState, SQLINTEGER* pfNativeError, SQLWCHAR* szErrorMsg,
                                 SQLSMALLINT cbErrorMsgMax, SQLSMALLINT* pcbErrorMsg)
{
    DYNLOAD_FORWARD(odbc, SQLGetDiagRecW, fHandleType, handle, iRecord, szSqlState, pfNativeError, szErrorMsg,
                    cbErrorMsgMax, pcbErrorMsg);
}

SQLRETURN SQL_API SQLSetStmtAttr(SQLHSTMT StatementHandle, SQLINTEGER Attribute, SQLPOINTER Value,
                                 SQLINTEGER StringLength)
{
    DYNLOAD_FORWARD(odbc, SQLSetStmtAttr, StatementHandle, Attribute, Value, StringLength);
}

} // extern "C"
