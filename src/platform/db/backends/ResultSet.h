#pragma once

#include "platform/db/dataset/FieldKind.h"
#include "platform/db/dataset/RowStore.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

namespace db {

// What the driver tells about one result column.
struct ColumnInfo
{
    QString name;
    FieldKind kind = FieldKind::Unknown;
    int size = 0; // characters of a String, 0 when not limited
    int precision = 0;
    int scale = 0;
    bool autoIncrement = false;
};

// A fully fetched result: the statement is freed once it is built.
struct ResultSet
{
    QList<ColumnInfo> columns;
    RowStore rows; // values held as fieldKindMetaType(kind); null as QVariant()
    qint64 rowsAffected = -1;

    bool hasColumns() const { return !columns.isEmpty(); }

    // A result made of plain values, each column's kind taken from its first
    // non-null value (for scripted answers in tests).
    static ResultSet fromValues(const QStringList& names, const std::vector<QVariantList>& rows);
};

} // namespace db
