/*
 * Works out which report rows a user group may see. Read runs one query and fills a parent map and
 * a set of directly hidden GUIDs; IsVisible then climbs from a row through its parents without
 * touching the database. GUIDs are upper-cased on both sides so that lookups ignore case.
 */
#include "reporting/ReportTreeRights.h"

#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"

QString TreeTableName(const db::Connection& Connection, const QString& DatabaseName, const QString& Table)
{
    return Connection.dialect().kind() == db::SqlDialect::Kind::SqlServer
               ? DatabaseName + QStringLiteral("..") + Table
               : Table;
}

QString TReportTreeRights::Sql(const db::Connection& Connection, const QString& DatabaseName)
{
    // Read takes the columns by position, so their order here must stay GUID, MASTERGUID, HIDDEN.
    return QStringLiteral("SELECT R.GUID, R.MASTERGUID, CASE WHEN R.REPORTID IN (SELECT UR.REPORTID FROM ") +
           TreeTableName(Connection, DatabaseName, QStringLiteral("RT_USERRIGHTS")) +
           QStringLiteral(" UR WHERE UR.USERCODE = ? AND UR.RIGHTS < 1) THEN 1 ELSE 0 END AS HIDDEN FROM ") +
           TreeTableName(Connection, DatabaseName, QStringLiteral("RT_REPORTS")) + QStringLiteral(" R");
}

TReportTreeRights TReportTreeRights::Read(db::Connection& Connection, const QString& DatabaseName,
                                          const QString& UserGroup)
{
    TReportTreeRights Rights;
    const db::ResultSet Rows = Connection.query(Sql(Connection, DatabaseName), {UserGroup});
    for (const QVariantList& Row : Rows.rows) {
        if (Row.size() < 3) continue;
        const QString Guid = Row[0].toString().toUpper();
        // A null MASTERGUID becomes an empty string, which ends the climb in IsVisible.
        Rights.FParent.insert(Guid, Row[1].toString().toUpper());
        if (Row[2].toInt() != 0) Rights.FHidden.insert(Guid);
    }
    return Rights;
}

bool TReportTreeRights::IsVisible(const QString& Guid) const
{
    QSet<QString> Seen;
    for (QString Current = Guid.toUpper(); !Current.isEmpty() && !Seen.contains(Current);) {
        // With C under B under A and only A hidden, C and B pass this test and A makes the result
        // false.
        if (FHidden.contains(Current)) return false;
        Seen.insert(Current);
        const auto Parent = FParent.constFind(Current);
        if (Parent == FParent.constEnd()) break;
        Current = *Parent;
    }
    return true;
}
