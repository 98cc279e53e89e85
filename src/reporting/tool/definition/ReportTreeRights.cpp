#include "reporting/tool/definition/ReportTreeRights.h"

#include "platform/db/Connection.h"
#include "platform/db/GuidText.h"
#include "platform/db/backends/ResultSet.h"
#include "platform/db/sql/SqlDialect.h"
#include "reporting/tool/definition/Report.Designer.h"

#include <algorithm>

QString ReportToolTable(const db::Connection& Cnn, const QString& ADatabaseName, const QString& Table)
{
    if (Cnn.dialect().kind() == db::SqlDialect::Kind::SqlServer)
        return ADatabaseName + QStringLiteral("..") + Table;
    return Table;
}

TReportTreeRights TReportTreeRights::Load(db::Connection& Cnn, const QString& ADatabaseName,
                                          const QString& AUserG)
{
    const QString Reports = ReportToolTable(Cnn, ADatabaseName, QStringLiteral("RT_REPORTS"));
    const QString Rights = ReportToolTable(Cnn, ADatabaseName, QStringLiteral("RT_USERRIGHTS"));
    const db::ResultSet Result = Cnn.query(
        QStringLiteral("SELECT R.[GUID], R.MASTERGUID, CASE WHEN R.REPORTID IN (SELECT UR.REPORTID FROM ") +
            Rights +
            QStringLiteral(" UR WHERE UR.USERCODE = ? AND UR.RIGHTS < 1) THEN 1 ELSE 0 END AS HIDDEN FROM ") +
            Reports + QStringLiteral(" R"),
        {AUserG});
    TReportTreeRights TreeRights;
    TreeRights.FRows.reserve(Result.rows.size());
    for (const db::RowStore::RowRef Row : Result.rows)
        TreeRights.AddRow(Row[0].toString(), Row[1].toString(), Row[2].toInt() > 0);
    return TreeRights;
}

QString TReportTreeRights::GuidKey(const QString& Text)
{
    // The stored form (braced, upper case) is its own key: no parsing per row.
    const bool Stored = Text.size() == 38 && Text.front() == u'{' && Text.back() == u'}' &&
                        std::none_of(Text.cbegin(), Text.cend(), [](QChar C) { return C.isLower(); });
    if (Stored) return Text;
    const QUuid Guid = db::parseGuidText(Text);
    return Guid.isNull() ? Text.trimmed().toUpper() : db::guidText(Guid);
}

void TReportTreeRights::AddRow(const QString& Guid, const QString& MasterGuid, bool Hidden)
{
    TRow& Row = FRows[GuidKey(Guid)];
    Row.Parent = GuidKey(MasterGuid);
    Row.Hidden = Row.Hidden || Hidden;
}

bool TReportTreeRights::IsVisible(const QString& Guid) const
{
    // A walk longer than the table has rows has met every row of a loop of parents.
    auto It = FRows.constFind(GuidKey(Guid));
    for (qsizetype Steps = 0; It != FRows.constEnd() && Steps <= FRows.size(); ++Steps) {
        if (It->Hidden) return false;
        It = FRows.constFind(It->Parent);
    }
    return true;
}

bool ReportVisibleForGroup(db::Connection& Cnn, const QString& ADatabaseName, const QString& AUserG,
                           const QString& ReportGuid)
{
    return TReportTreeRights::Load(Cnn, ADatabaseName, AUserG).IsVisible(ReportGuid);
}
