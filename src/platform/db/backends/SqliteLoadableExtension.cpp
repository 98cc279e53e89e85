// The program's SQLite additions as a loadable extension, so that other SQLite
// tools can read the program's database files (".load korvana_sqlite" in the
// sqlite3 shell).
#include "platform/db/backends/SqliteExtensions.h"

#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

extern "C" __attribute__((visibility("default"))) int
sqlite3_extension_init(sqlite3* handle, char** errorMessage, const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    if (db::registerSqliteExtensions(handle)) return SQLITE_OK;
    if (errorMessage) *errorMessage = sqlite3_mprintf("korvana_sqlite: %s", sqlite3_errmsg(handle));
    return SQLITE_ERROR;
}
