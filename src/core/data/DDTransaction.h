#pragma once

#include <QList>
#include <QObject>
#include <QString>

class TDDSet;
namespace db {
class Connection;
}

// A unit of work over several suite datasets that edit related tables (a
// master and its details). With cached updates their changes stay in memory
// and Post writes them together, in one database transaction, as DELETE,
// INSERT and UPDATE statements with bound values; a failure rolls everything
// back and leaves the changes pending so the user can retry.
class TDDTransaction : public QObject
{
    Q_OBJECT
public:
    explicit TDDTransaction(QObject* Owner = nullptr);
    ~TDDTransaction() override;

    // The member datasets, in the order they joined.
    QList<TDDSet*> FDataSets;

    int DatasetCount() const { return int(FDataSets.size()); }
    bool CachedUpdates() const { return FCachedUpdates; }
    // Switches every member to batch-optimistic locking (on) or back to optimistic (off).
    void SetCachedUpdates(bool Value);
    // Members refuse edit, insert and delete; Post and Cancel do nothing.
    bool ReadOnly = false;

    // Adds a dataset once (a dataset's SeteTransaction calls these).
    void AddDataSet(TDDSet* DataSet);
    void RemoveDataSet(TDDSet* DataSet);
    // The member of that name, or null.
    TDDSet* FindDataSet(const QString& Name) const;

    // Opens every member that has something to open, masters first; errors are ignored.
    void Open();
    // Closes every member, masters first.
    void Close();
    // Writes all pending changes; errors reach the caller with the changes kept.
    bool Post();
    // Discards all pending changes; a member being edited is closed.
    bool Cancel();

    bool HasChanges() const;
    bool HasUncommittedChanges() const;

    bool Committing() const { return FCommitting; }
    bool Cancelling() const { return FCancelling; }

private:
    void OpenMember(TDDSet& DataSet);
    void PostPending(TDDSet& DataSet);
    void Apply(TDDSet& DataSet, QList<TDDSet*>& Applied);
    void ApplyDeletes(TDDSet& DataSet, const QString& Table);
    void ApplyInserts(TDDSet& DataSet, const QString& Table);
    void ApplyUpdates(TDDSet& DataSet, const QString& Table);
    void RestoreChangeLists();
    void ReadBack(TDDSet& DataSet);
    void ReadBackRow(TDDSet& DataSet, const QString& Table);
    void ClearModifiedFlags();
    db::Connection* BeginOnFirstMember();
    void Commit(db::Connection& Connection);
    void Rollback(db::Connection& Connection);

    bool FCachedUpdates = false;
    bool FCommitting = false;
    bool FCancelling = false;
};
