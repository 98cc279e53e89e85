/*
 * Builds the SQL text that duplicates a report row inside its own table, without running it. The
 * column list comes from the framework's definition of RT_REPORTS, so a column added there is
 * copied too. Both halves of the statement use that one list.
 */
#include "reporting/tool/definition/ReportClone.h"

#include "core/data/SQLLiterals.h"
#include "core/schema/FrameworkTables.h"
#include "platform/db/sql/TableDefinition.h"

#include <QStringList>

namespace {

// The columns a copy takes from its original: all but its key, identity, title and layout name.
QString ClonedColumnList()
{
    // Built on the first call and reused afterwards; a table with GUID, TITLE and X would give
    // "[X]".
    static const QString List = [] {
        QStringList Names;
        const db::TableDefinition* Table =
            FindFrameworkTable(TFrameworkTableSet::Setup, QStringLiteral("RT_REPORTS"));
        for (const db::ColumnDefinition& Column : Table->columns)
            if (!QStringList{QStringLiteral("GUID"), QStringLiteral("REPORTID"), QStringLiteral("TITLE"),
                             QStringLiteral("RPRNAME")}
                     .contains(Column.name, Qt::CaseInsensitive))
                Names << QLatin1Char('[') + Column.name + QLatin1Char(']');
        return Names.join(QStringLiteral(", "));
    }();
    return List;
}

} // namespace

QString CloneReportStatement(const QString& Table, const QString& NewGuid, const QString& Title,
                             const QString& SourceGuid)
{
    const QString List = ClonedColumnList();
    // INSERT and SELECT must name their columns in the same order, since values are matched by
    // position. An unknown SourceGuid selects nothing and inserts no row.
    return QStringLiteral("INSERT INTO ") + Table + QStringLiteral(" ([GUID], TITLE, RPRNAME, ") + List +
           QStringLiteral(")\r\nSELECT ") + QuotedSQL(NewGuid) + QStringLiteral(", ") + QuotedSQL(Title) +
           QStringLiteral(", NULL, ") + List + QStringLiteral("\r\nFROM ") + Table +
           QStringLiteral(" WHERE [GUID] = ") + QuotedSQL(SourceGuid);
}
