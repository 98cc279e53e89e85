#pragma once

#include "platform/db/FieldKind.h"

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

// What a view shows, taken once: visible columns in their order, every
// record in the view's order.
struct ExportTable
{
    QString title;
    QList<ExportColumn> columns;
    std::vector<std::vector<ExportCell>> rows;
};

ExportTable exportTableOf(GridTableView& view, const QString& title);

} // namespace grid
