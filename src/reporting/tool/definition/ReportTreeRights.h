#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QUuid>
#include <optional>

namespace db {
class Connection;
}

// The reporting tool's table Table ("RT_REPORTS", "RT_USERRIGHTS") of the
// database ADatabaseName as a statement on Cnn names it: "<db>..<Table>" on
// SQL Server; on SQLite the connection holds (or has attached) the table.
QString ReportToolTable(const db::Connection& Cnn, const QString& ADatabaseName, const QString& Table);

// Which rows of RT_REPORTS a user group may see. A row is hidden when it or
// any ancestor (by MASTERGUID, at any depth) has an RT_USERRIGHTS row of the
// group with RIGHTS below 1. A row whose parent is not in the table counts as
// a top-level row; a loop of parents ends the walk.
class TReportTreeRights
{
public:
    // Every row's GUID and MASTERGUID and the group's hidden rows, read from
    // ADatabaseName's tables on Cnn (the group code is bound).
    static TReportTreeRights Load(db::Connection& Cnn, const QString& ADatabaseName, const QString& AUserG);

    void AddRow(const QString& Guid, const QString& MasterGuid, bool Hidden);
    // False when the row or an ancestor is hidden; true for a GUID not in the table.
    bool IsVisible(const QString& Guid) const;
    int RowCount() const { return int(FRows.size()); }

    // The one key form of a GUID text: braced upper case, or the trimmed upper-cased text.
    static QString GuidKey(const QString& Text);

private:
    // A row's key in the walk: the GUID of a GUID text, else the text as GuidKey makes it.
    struct TKey
    {
        QUuid Guid;
        QString Text; // empty for a GUID
        friend bool operator==(const TKey&, const TKey&) = default;
        friend size_t qHash(const TKey& Key, size_t Seed)
        {
            return Key.Text.isEmpty() ? qHash(Key.Guid, Seed) : qHash(Key.Text, Seed);
        }
    };
    static TKey KeyOf(const QString& Text);

    enum class TState : char
    {
        Unknown,
        Walking,
        Shown,
        Hidden
    };
    struct TRow
    {
        TKey Parent;
        bool Hidden = false;
        TState State = TState::Unknown; // of the walk that finds the hidden keys
    };
    // The keys of the rows that are hidden themselves or below a hidden row,
    // found by one walk over the rows at the first question after a change.
    const QSet<TKey>& HiddenKeys() const;

    mutable QHash<TKey, TRow> FRows;
    bool FAnyHidden = false;
    mutable std::optional<QSet<TKey>> FHiddenKeys;
};

// Whether the group may see the report ReportGuid of ADatabaseName's table on Cnn.
bool ReportVisibleForGroup(db::Connection& Cnn, const QString& ADatabaseName, const QString& AUserG,
                           const QString& ReportGuid);
