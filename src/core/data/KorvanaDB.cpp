#include "core/data/KorvanaDB.h"

#include "platform/db/DbError.h"

namespace {

// Runs a commit or rollback and reports its end, with the error when it failed.
template <class End> void EndTransaction(End&& end, const std::function<void(const db::DbError*)>& Complete)
{
    try {
        end();
    } catch (const db::DbError& e) {
        if (Complete) Complete(&e);
        throw;
    }
    if (Complete) Complete(nullptr);
}

} // namespace

void TKorvanaDB::BeginTrans()
{
    beginTransaction();
    if (OnBeginTransComplete) OnBeginTransComplete();
}

void TKorvanaDB::CommitTrans()
{
    EndTransaction([this] { commit(); }, OnCommitTransComplete);
}

void TKorvanaDB::RollbackTrans()
{
    EndTransaction([this] { rollback(); }, OnRollbackTransComplete);
}

void TKorvanaDB::StartTrans()
{
    if (!inTransaction()) BeginTrans();
}
