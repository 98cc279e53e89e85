/*
 * Opens, closes, posts and cancels a group of datasets together. A post settles the rows being
 * edited, writes the pending deletes, inserts and updates of the members as SQL, commits, and then
 * reads the written rows back. Each entry moves from a pending list, such as FInsertedRecords, to
 * its finished counterpart, FInsRecords, once handled; after a failure the two are joined again,
 * after success the finished lists tell which rows to re-read. Masters are handled before their
 * details, and the first field of a dataset serves as its key throughout.
 */
#include "core/data/DDTransaction.h"

#include "core/data/DDSet.h"
#include "core/data/KorvanaDB.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/sql/DdlBuilder.h"
#include "platform/db/sql/SqlDialect.h"

#include <QScopeGuard>
#include <exception>

namespace {

bool IsSqlServer(const db::Connection& Connection)
{
    return Connection.dialect().kind() == db::SqlDialect::Kind::SqlServer;
}

// A plain table name gets brackets; a qualified or bracketed one stays as it is.
QString TableText(const QString& Table)
{
    if (Table.contains(QLatin1Char('[')) || Table.contains(QLatin1Char('.'))) return Table;
    return db::DdlBuilder::bracketed(Table);
}

QString Column(const QString& Name)
{
    return db::DdlBuilder::bracketed(Name);
}

// Null when there is no master source or when it is not a TDDSet; callers then treat the dataset
// as having no master.
TDDSet* MasterOf(const TDDSet& DataSet)
{
    return dynamic_cast<TDDSet*>(DataSet.masterSource());
}

// Reads the current row, so the dataset must already stand on the right one. The values follow the
// order of Fields, which has to match the order of the question marks in the statement.
QVariantList RowValues(const TDDSet& DataSet, const QStringList& Fields)
{
    QVariantList values;
    for (const QString& name : Fields)
        values.append(DataSet.fieldByName(name).value());
    return values;
}

// Inserts a row; the new identity value when the table's first field is one.
QVariant InsertRow(db::Connection& Connection, const QString& Sql, const QVariantList& Values, bool Identity)
{
    if (!Identity) {
        Connection.execute(Sql, Values);
        return {};
    }
    db::ResultSet id;
    if (IsSqlServer(Connection)) {
        // The insert and the identity query go out as one text. SQLite instead asks in a second
        // call, which must use the same connection because last_insert_rowid() is kept per
        // connection.
        id = Connection.query(Sql + QStringLiteral("\rSELECT @@IDENTITY"), Values);
    } else {
        Connection.execute(Sql, Values);
        id = Connection.query(QStringLiteral("SELECT last_insert_rowid()"));
    }
    return id.rows.empty() ? QVariant() : id.rows[0][0];
}

// Writes values into the current row without the posting steps of the dataset.
template <class Write> void WriteBack(TDDSet& DataSet, bool& Flag, Write&& write)
{
    // The flag is up from before edit() until after post(), and the guard lowers it even when one
    // of them throws, so later edits by the user are not taken for a write-back.
    Flag = true;
    const auto reset = qScopeGuard([&Flag] { Flag = false; });
    if (!DataSet.isEditing()) DataSet.edit();
    write();
    DataSet.post();
}

} // namespace

TDDTransaction::TDDTransaction(QObject* Owner) : QObject(Owner) {}

TDDTransaction::~TDDTransaction()
{
    // The loop depends on SeteTransaction(nullptr) taking the member out of FDataSets. Taking the
    // first one each time avoids iterating over a list that shrinks meanwhile.
    while (!FDataSets.isEmpty())
        FDataSets.first()->SeteTransaction(nullptr);
}

void TDDTransaction::SetCachedUpdates(bool Value)
{
    FCachedUpdates = Value;
    for (TDDSet* member : FDataSets)
        if (Value)
            member->setLockType(db::LockType::BatchOptimistic);
        else if (member->lockType() == db::LockType::BatchOptimistic)
            member->setLockType(db::LockType::Optimistic);
}

void TDDTransaction::AddDataSet(TDDSet* DataSet)
{
    if (!DataSet || FDataSets.contains(DataSet)) return;
    FDataSets.append(DataSet);
    if (FCachedUpdates) DataSet->setLockType(db::LockType::BatchOptimistic);
    // The member is in the list before this call, so if SeteTransaction calls AddDataSet again,
    // the check at the top ends it.
    if (DataSet->eTransaction() != this) DataSet->SeteTransaction(this);
}

void TDDTransaction::RemoveDataSet(TDDSet* DataSet)
{
    FDataSets.removeAll(DataSet);
}

TDDSet* TDDTransaction::FindDataSet(const QString& Name) const
{
    for (TDDSet* member : FDataSets)
        if (member->name() == Name) return member;
    return nullptr;
}

bool TDDTransaction::HasChanges() const
{
    if (ReadOnly) return false;
    for (const TDDSet* member : FDataSets)
        if (member->HasChanges()) return true;
    return false;
}

bool TDDTransaction::HasUncommittedChanges() const
{
    if (ReadOnly) return false;
    for (const TDDSet* member : FDataSets)
        if (member->HasUncommittedChanges()) return true;
    return false;
}

// ---- open and close
// -------------------------------------------------------------------------------------------

void TDDTransaction::OpenMember(TDDSet& DataSet)
{
    // A closed master is opened first, up the whole chain, whether or not it is a member.
    if (TDDSet* master = MasterOf(DataSet); master && !master->isActive()) OpenMember(*master);
    try {
        DataSet.open();
    } catch (const std::exception&) {
        // A member that does not open stays closed; the others go on.
    }
}

void TDDTransaction::Open()
{
    for (TDDSet* member : FDataSets) {
        if (member->eNotClrCT && member->sql().isEmpty() && member->FBuiltCommandText.isEmpty()) continue;
        if (member->TableNameFind().isEmpty()) continue;
        OpenMember(*member);
    }
}

void TDDTransaction::Close()
{
    for (TDDSet* member : FDataSets) {
        // The master is closed even when it is not a member of this transaction.
        if (TDDSet* master = MasterOf(*member)) master->close();
        member->close();
    }
}

// ---- post
// -----------------------------------------------------------------------------------------------------

void TDDTransaction::PostPending(TDDSet& DataSet)
{
    // Masters are settled first, up the whole chain, before the detail's own row.
    if (TDDSet* master = MasterOf(DataSet)) PostPending(*master);
    if (DataSet.isActive()) DataSet.checkBrowseMode();
}

db::Connection* TDDTransaction::BeginOnFirstMember()
{
    // A null result means that no transaction is used, and Post then neither commits nor rolls
    // back. Only the first member's connection is considered.
    if (!FCachedUpdates || FDataSets.isEmpty() || !FDataSets.first()->connection()) return nullptr;
    db::Connection* connection = FDataSets.first()->connection();
    // A transaction that is already running is joined, and Post later commits it or rolls it back
    // just like one begun here.
    if (connection->inTransaction()) return connection;
    // TKorvanaDB has its own transaction calls, so starting, committing and rolling back must all
    // make the same distinction.
    if (auto* korvana = dynamic_cast<TKorvanaDB*>(connection))
        korvana->StartTrans();
    else
        connection->beginTransaction();
    return connection;
}

void TDDTransaction::Commit(db::Connection& Connection)
{
    if (!Connection.inTransaction()) return;
    if (auto* korvana = dynamic_cast<TKorvanaDB*>(&Connection))
        korvana->CommitTrans();
    else
        Connection.commit();
}

void TDDTransaction::Rollback(db::Connection& Connection)
{
    if (!Connection.inTransaction()) return;
    try {
        if (auto* korvana = dynamic_cast<TKorvanaDB*>(&Connection))
            korvana->RollbackTrans();
        else
            Connection.rollback();
    } catch (const db::DbError&) {
        // The error that caused the rollback is the one the caller needs.
    }
}

bool TDDTransaction::Post()
{
    if (ReadOnly) return false;
    FCommitting = true;
    const auto done = qScopeGuard([this] { FCommitting = false; });
    // Rows still being edited must be settled before the change lists are read. An error here
    // leaves before a transaction has begun and before an entry has moved.
    for (TDDSet* member : FDataSets)
        PostPending(*member);
    db::Connection* connection = BeginOnFirstMember();
    try {
        QList<TDDSet*> applied;
        for (TDDSet* member : FDataSets)
            if (member->HasUncommittedChanges()) Apply(*member, applied);
    } catch (...) {
        if (connection) Rollback(*connection);
        // Runs after the rollback: the statements are undone, so the entries already moved to the
        // finished lists must become pending again for a retry.
        RestoreChangeLists();
        ClearModifiedFlags();
        throw;
    }
    if (connection) Commit(*connection);
    // Every member is read back even when one fails; the first error is reported.
    std::exception_ptr readBackError;
    for (TDDSet* member : FDataSets) {
        try {
            ReadBack(*member);
        } catch (...) {
            if (!readBackError) readBackError = std::current_exception();
        }
    }
    ClearModifiedFlags();
    // An error thrown here comes after the changes were written, so it concerns only the display
    // of the rows and does not mean that the post has to be repeated.
    if (readBackError) std::rethrow_exception(readBackError);
    return true;
}

void TDDTransaction::Apply(TDDSet& DataSet, QList<TDDSet*>& Applied)
{
    // A master may be reached through its detail before its own turn in Post; the list keeps it
    // from being applied twice.
    if (Applied.contains(&DataSet)) return;
    // A changed master that belongs to this transaction goes first, so that its rows exist before
    // detail rows that refer to them.
    if (TDDSet* master = MasterOf(DataSet);
        master && master->HasUncommittedChanges() && FDataSets.contains(master))
        Apply(*master, Applied);
    Applied.append(&DataSet);
    if (!DataSet.isActive()) return;
    const db::Bookmark position = DataSet.bookmark();
    DataSet.disableControls();
    // Applying moves the cursor from row to row; the guard restores the position and the controls
    // even when a statement fails.
    const auto restore = qScopeGuard([&DataSet, position] {
        DataSet.gotoBookmark(position);
        DataSet.enableControls();
    });
    const QString table = TableText(DataSet.TableNameFind());
    // Deletes come first, so a unique value held by a deleted row is free again when an inserted
    // row uses it.
    ApplyDeletes(DataSet, table);
    ApplyInserts(DataSet, table);
    ApplyUpdates(DataSet, table);
    // The audit rows go with the changes: rolled back with them, written again on a retry.
    for (const TDDSetLogRow& row : DataSet.FCachedLogRows)
        DataSet.WriteLog(row);
}

void TDDTransaction::ApplyDeletes(TDDSet& DataSet, const QString& Table)
{
    if (DataSet.fieldCount() == 0) return;
    const QString sql =
        QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(Table, Column(DataSet.field(0).name()));
    while (!DataSet.FDeletedRecords.isEmpty()) {
        // The list holds key values rather than bookmarks, as the deleted rows can no longer be
        // visited. The entry moves only after the statement succeeds, so a failing one is still
        // pending.
        DataSet.connection()->execute(sql, {DataSet.FDeletedRecords.first()});
        DataSet.FDelRecords.append(DataSet.FDeletedRecords.takeFirst());
    }
}

void TDDTransaction::ApplyInserts(TDDSet& DataSet, const QString& Table)
{
    while (!DataSet.FInsertedRecords.isEmpty()) {
        const db::Bookmark row = DataSet.FInsertedRecords.first();
        const QString entry = DataSet.FModifiedFields.value(row);
        // An entry without changed fields, or whose row cannot be reached, produces no statement
        // but still moves on, which lets the loop end.
        if (!entry.isEmpty() && DataSet.gotoBookmark(row)) {
            // The entry is a comma-separated list of field names: "A,B" gives two columns and the
            // marks "?,?", with the values bound in the same order.
            const QStringList fields = entry.split(QLatin1Char(','));
            QStringList columns, marks;
            for (const QString& name : fields) {
                columns.append(Column(name));
                marks.append(QStringLiteral("?"));
            }
            const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(Table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
            db::Field& first = DataSet.field(0);
            const QVariant id =
                InsertRow(*DataSet.connection(), sql, RowValues(DataSet, fields), first.isAutoIncrement());
            // The row takes over the key the database assigned; ReadBackRow needs it later to find
            // the row. A null id means that the first field is not an identity or that none was
            // returned.
            if (!id.isNull()) WriteBack(DataSet, DataSet.FWritingBack, [&first, &id] { first.setValue(id); });
        }
        DataSet.FInsRecords.append(DataSet.FInsertedRecords.takeFirst());
    }
}

void TDDTransaction::ApplyUpdates(TDDSet& DataSet, const QString& Table)
{
    while (!DataSet.FUpdatedRecords.isEmpty()) {
        const db::Bookmark row = DataSet.FUpdatedRecords.first();
        const QString entry = DataSet.FModifiedFields.value(row);
        if (!entry.isEmpty() && DataSet.gotoBookmark(row)) {
            const QStringList fields = entry.split(QLatin1Char(','));
            QStringList assignments;
            for (const QString& name : fields)
                assignments.append(Column(name) + QStringLiteral(" = ?"));
            const db::Field& first = DataSet.field(0);
            const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3=?")
                                    .arg(Table, assignments.join(QLatin1Char(',')), Column(first.name()));
            // The key is bound last, after the values of the SET list: for "A,B" the order is A,
            // B, key.
            DataSet.connection()->execute(sql, RowValues(DataSet, fields) << first.value());
        }
        DataSet.FUpdRecords.append(DataSet.FUpdatedRecords.takeFirst());
    }
}

// After a failed post every change is pending again.
void TDDTransaction::RestoreChangeLists()
{
    for (TDDSet* member : FDataSets) {
        // Finished entries go in front to keep the original order: if 5 and 7 were deleted and 9
        // failed, {5,7} and {9} become {5,7,9}.
        member->FDeletedRecords = member->FDelRecords + member->FDeletedRecords;
        member->FInsertedRecords = member->FInsRecords + member->FInsertedRecords;
        member->FUpdatedRecords = member->FUpdRecords + member->FUpdatedRecords;
        member->FDelRecords.clear();
        member->FInsRecords.clear();
        member->FUpdRecords.clear();
    }
}

void TDDTransaction::ClearModifiedFlags()
{
    for (TDDSet* member : FDataSets)
        member->setModified(false);
}

// The written rows show what the database holds; the cache of the member is then clean.
void TDDTransaction::ReadBack(TDDSet& DataSet)
{
    // The rows are committed: whatever happens while they are re-read, nothing of them stays pending.
    const auto committed = qScopeGuard([&DataSet] {
        // This also runs on the early return for a closed member and when a re-read throws. Only
        // batch mode has cached updates to confirm.
        if (DataSet.isActive() && DataSet.lockType() == db::LockType::BatchOptimistic)
            DataSet.commitUpdates();
        DataSet.ClearChangeLists();
    });
    if (!DataSet.isActive()) return;
    const db::Bookmark position = DataSet.bookmark();
    const QString table = TableText(DataSet.TableNameFind());
    // Details do not follow while the rows are visited.
    DataSet.disableControls();
    const auto enable = qScopeGuard([&DataSet] { DataSet.enableControls(); });
    // The sum is a separate list, so the loop does not depend on the members' own lists staying
    // unchanged during the write-back.
    for (const db::Bookmark row : DataSet.FInsRecords + DataSet.FUpdRecords)
        if (DataSet.gotoBookmark(row)) ReadBackRow(DataSet, table);
    DataSet.gotoBookmark(position);
}

void TDDTransaction::ReadBackRow(TDDSet& DataSet, const QString& Table)
{
    const db::Field& first = DataSet.field(0);
    const QString columns = DataSet.eColumns.trimmed().isEmpty() ? QStringLiteral("*") : DataSet.eColumns;
    const db::ResultSet row = DataSet.connection()->query(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3=?").arg(columns, Table, Column(first.name())),
        {first.value()});
    // A row that is no longer in the table keeps the values it has in the dataset.
    if (row.rows.empty()) return;
    WriteBack(DataSet, DataSet.FWritingBack, [&DataSet, &row] {
        // Columns are matched by name, so their order does not matter; those without a field or
        // with a read-only one are skipped.
        for (int c = 0; c < row.columns.size(); ++c)
            if (db::Field* f = DataSet.findField(row.columns[c].name); f && !f->isReadOnly())
                f->setValue(row.rows[0][c]);
    });
}

// ---- cancel
// ---------------------------------------------------------------------------------------------------

bool TDDTransaction::Cancel()
{
    if (ReadOnly) return false;
    FCancelling = true;
    const auto done = qScopeGuard([this] { FCancelling = false; });
    for (TDDSet* member : FDataSets) {
        if (!member->isActive()) continue;
        member->disableControls();
        // A member caught in the middle of an edit is closed and stays closed, so the second loop
        // passes it over; the others stay open and have their cached updates cancelled there.
        if (member->isEditing()) member->close();
        member->ClearChangeLists();
        member->enableControls();
    }
    for (TDDSet* member : FDataSets)
        if (member->isActive()) member->cancelUpdates();
    return true;
}
