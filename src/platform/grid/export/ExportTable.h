#pragma once

#include "platform/db/dataset/FieldKind.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

namespace grid {

class GridTableView;

struct ExportColumn
{
    QString caption;
    db::FieldKind kind = db::FieldKind::String;
    QString displayFormat;
    bool rightAligned = false;
    int textWidth = 0; // characters of the longest text, caption included
};

struct ExportCell
{
    QVariant value;
    QString text;
    db::FieldKind kind = db::FieldKind::String;
};

// A row of the table: a record, a group row (its text in groupText) or a
// group footer (the group-footer summaries in the cells).
struct ExportRow
{
    enum Kind
    {
        Data,
        Group,
        GroupFooter
    };
    Kind kind = Data;
    int level = 0; // grouping level of group and footer rows
    QString groupText;
    std::vector<ExportCell> cells;
};

// What a view shows, taken once: visible columns in their order, every
// record in the view's order, groups expanded with their group rows and
// (unless the view never shows them) group footers.
struct ExportTable
{
    QString title;
    QList<ExportColumn> columns;
    std::vector<ExportRow> rows;
};

ExportTable exportTableOf(GridTableView& view, const QString& title);

} // namespace grid
