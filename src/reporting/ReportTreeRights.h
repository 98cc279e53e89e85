#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace db {
class Connection;
} // namespace db

// Which rows of the reporting tool's RT_REPORTS a user group sees: a row is
// hidden when it or any ancestor (through MASTERGUID, at any depth) has an
// RT_USERRIGHTS row with RIGHTS below 1 for the group. A row whose parent
// does not exist counts as a top-level row; a loop of parents ends the walk.
class TReportTreeRights
{
public:
    // Reads every row's GUID and MASTERGUID and the rows hidden for UserGroup.
    static TReportTreeRights Read(db::Connection& Connection, const QString& DatabaseName,
                                  const QString& UserGroup);
    // GUIDs compare without regard to case; a GUID the table lacks is visible.
    bool IsVisible(const QString& Guid) const;
    // The statement Read runs (its one parameter is the user group).
    static QString Sql(const db::Connection& Connection, const QString& DatabaseName);

private:
    QHash<QString, QString> FParent; // GUID -> MASTERGUID, upper case
    QSet<QString> FHidden;           // GUIDs hidden by their own rights row
};

// A reporting-tool table as statements name it on Connection: "<database>..<table>"
// on SQL Server; on SQLite the connection is that database and the name stands alone.
QString TreeTableName(const db::Connection& Connection, const QString& DatabaseName, const QString& Table);
