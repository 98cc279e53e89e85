/*
 * Builds the pieces of the grid-mode result query and joins them. GridSortOrderText and
 * GridFilterSqlText turn the grid's state into text, which GridQuerySql takes as its order and
 * filter arguments and passes on to the grid layer.
 */
#include "reporting/tool/definition/ReportingGridSql.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/grid/columns/GridColumns.h"
#include "platform/grid/filter/CriteriaSql.h"
#include "platform/grid/filter/CriteriaSqlClauses.h"

#include <QRegularExpression>

QString GridQuerySql(const QString& FinalSql, const QString& GridFilter, const QString& GridOrder,
                     const db::SqlDialect& Dialect)
{
    return grid::previewSelectSql(Dialect, FinalSql, GridFilter, GridOrder);
}

QString GridSortOrderText(const grid::GridColumns& Columns, const QStringList& ResultFields,
                          const db::SqlDialect& Dialect)
{
    // Letters of any alphabet count as plain, so Tutar stays bare while Net Tutar or 2Ay goes
    // through quotedName.
    static const QRegularExpression Plain(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*$"));
    QStringList Parts;
    for (const grid::SortedColumn& Sorted : Columns.sortedColumns()) {
        const QString Name = Sorted.column->fieldName();
        // The ORDER BY stands outside the derived table, so it can name only fields the result
        // has.
        if (!ResultFields.contains(Name, Qt::CaseInsensitive)) continue;
        QString Part = Plain.match(Name).hasMatch() ? Name : Dialect.quotedName(Name);
        if (Sorted.order == grid::SortOrder::Descending) Part += QStringLiteral(" DESC");
        Parts << Part;
    }
    return Parts.join(QLatin1Char(','));
}

QString GridFilterSqlText(const grid::FilterCriteria& Criteria, const db::Dataset& Query,
                          const db::SqlDialect& Dialect)
{
    grid::CriteriaSql Writer(Dialect, grid::CriteriaSqlProfile::preview());
    // The fields must be set before condition() runs, since they decide how values are written.
    Writer.setFields(Query);
    return Writer.condition(Criteria);
}
