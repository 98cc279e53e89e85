#pragma once

#include "reporting/tool/definition/ReportGridParts.h"

#include <QByteArray>
#include <QString>

namespace grid {
class GridTableView;
}

// The GRIDDESIGN text of a report definition: an INI text with one section
// per column, written from a grid view and applied back to one. Other
// programs of the suite read the same text.

// The text of View's columns with Parts' default values and summaries.
QByteArray WriteGridDesign(grid::GridTableView& View, const TKrvGridDesignParts& Parts);

// Applies Design to View and Parts section by section. The first section that
// cannot be read ends the reading: false, with its name in FailedSection; the
// sections before it stay applied.
bool ReadGridDesign(const QByteArray& Design, grid::GridTableView& View, TKrvGridDesignParts& Parts,
                    QString& FailedSection);
