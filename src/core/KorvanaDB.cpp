/*
 * Lets callers nest StartTrans: the inner call joins the open transaction.
 */
#include "core/KorvanaDB.h"

void TKorvanaDB::StartTrans()
{
    if (!inTransaction()) beginTransaction();
}
