#pragma once

#include "reporting/textreport/TextReportContext.h"

#include <QStringList>

namespace db {
class Dataset;
}

// The two report lines above the last expanded band: the column header
// that raw output repeats on every page.
struct TBandHeadLines
{
    QString TitleLine;
    QString SeparatorLine;
};

// Expands the detail band line at Lines[Index] over DetailDataSet (may be
// null): one line per record, group and sub-group headers and totals, the
// separator, the grand total, padding up to the band's minimum line count
// and the listed count. The generated lines are inserted before the band
// line, which becomes a single blank; Index ends on it. Nothing happens for
// a line that is not a band line. The data set is walked from its first
// record with its controls disabled and left on its first record, also
// when the expansion fails.
void ExpandDetailBand(QStringList& Lines, int& Index, db::Dataset* DetailDataSet,
                      const TTextReportContext& Context, TBandHeadLines& HeadLines);
