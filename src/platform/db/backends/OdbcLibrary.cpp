// The ODBC driver manager, loaded on the first SQL Server statement (the Qt
// ODBC driver that opens the connection loads it as well).
#include "platform/dynload/LazyLibrary.h"

#include <sql.h>
#include <sqlext.h>

namespace {
// One library object serves the four functions below, so they share a single loaded driver
// manager.
dynload::LazyLibrary odbc("libodbc.so.2");
} // namespace

extern "C" {

// Defined with the C name and signature that sql.h declares, so the backend's ordinary ODBC calls
// link to these functions and the program needs no driver manager at link time. A signature must
// stay identical to its declaration.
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

SQLRETURN SQL_API SQLFetch(SQLHSTMT StatementHandle)
{
    // An ODBC function newly called by the backend needs a forwarder like this one, unless the
    // program links the driver manager itself.
    DYNLOAD_FORWARD(odbc, SQLFetch, StatementHandle);
}

SQLRETURN SQL_API SQLGetData(SQLHSTMT StatementHandle, SQLUSMALLINT ColumnNumber, SQLSMALLINT TargetType,
                             SQLPOINTER TargetValue, SQLLEN BufferLength, SQLLEN* StrLen_or_Ind)
{
    DYNLOAD_FORWARD(odbc, SQLGetData, StatementHandle, ColumnNumber, TargetType, TargetValue, BufferLength,
                    StrLen_or_Ind);
}

} // extern "C"
