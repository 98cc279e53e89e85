#pragma once

// GRIDDESIGN texts read into fresh views over the small table and saved again.
#include "SmallGridView.h"
#include "reporting/tool/definition/GridDesignText.h"

#include <QRegularExpression>

namespace fuzz {

// What a report definition keeps beside its view.
struct GridDefinition
{
    TKrvDefaultValues DefaultValues;
    TKrvDefaultValues DefaultValues2;
    QList<TKrvGridSumItem> SummaryItems;
    TKrvGridDesignParts parts() { return {DefaultValues, DefaultValues2, SummaryItems}; }
};

// The text of a fresh view after Design is read into it; a refusal fails the run.
inline QByteArray readIntoFreshViewAndSave(const QByteArray& Design)
{
    const auto view = freshGridView();
    GridDefinition definition;
    TKrvGridDesignParts parts = definition.parts();
    QString failed;
    if (!ReadGridDesign(Design, *view, parts, failed)) fail("a design is refused", Design, failed.toUtf8());
    return WriteGridDesign(*view, parts);
}

// A saved text without its "ID=" lines: a column's ID is the number its view
// gave it when it was made, written for other programs and never read back.
inline QByteArray withoutColumnIds(const QByteArray& Text)
{
    static const QRegularExpression idLine(QStringLiteral("^ID=[^\\r\\n]*\\r\\n"),
                                           QRegularExpression::MultilineOption);
    return QString::fromUtf8(Text).remove(idLine).toUtf8();
}

} // namespace fuzz
