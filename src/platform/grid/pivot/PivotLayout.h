#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace grid {

// What a data field's cells show.
enum class PivotSummary
{
    Sum,
    Count, // values that are not null
    Average
};

struct PivotDataField
{
    QString fieldName;
    PivotSummary summary = PivotSummary::Sum;

    bool operator==(const PivotDataField&) const = default;
};

// Which fields of a dataset stand in the row, column and data areas, in
// their order. A field stands in one area at most.
struct PivotLayout
{
    QStringList rowFields;
    QStringList columnFields;
    QList<PivotDataField> dataFields;

    bool isEmpty() const { return rowFields.isEmpty() && columnFields.isEmpty() && dataFields.isEmpty(); }
    bool contains(const QString& fieldName) const;
    // Takes the field out of whichever area holds it.
    void remove(const QString& fieldName);
    bool operator==(const PivotLayout&) const = default;

    // The layout as a small versioned XML text (UTF-8); a field name XML 1.0
    // cannot hold throws GridLayoutError naming it.
    QByteArray toText() const;
    // A text written by toText() of this or an older version; nullopt for
    // anything else (a stream of another program, a newer version, garbage).
    static std::optional<PivotLayout> fromText(const QByteArray& text);
};

QString pivotSummaryKey(PivotSummary summary);
std::optional<PivotSummary> pivotSummaryFromKey(const QString& key);

} // namespace grid
