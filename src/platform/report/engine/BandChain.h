#pragma once

#include <QList>

namespace report {

class Band;
class ReportPage;

struct GroupLevel
{
    Band* header = nullptr;
    Band* footer = nullptr; // may be missing
};

// A data band with the bands that belong to it: the header above it, its
// group headers (outermost first) and footers, its detail chains and the
// footer below it.
struct DataChain
{
    Band* header = nullptr;
    QList<GroupLevel> groups;
    Band* data = nullptr;
    QList<DataChain> details;
    Band* footer = nullptr;
};

struct PageBands
{
    Band* title = nullptr;
    Band* pageHeader = nullptr;
    Band* pageFooter = nullptr;
    Band* summary = nullptr;
    QList<DataChain> chains;
};

// Orders a page's bands by their top and ties headers, groups and footers to
// the data band next to them: a group footer closes the innermost group still
// open, a footer belongs to the data band above. Throws ReportError for a
// detail band without a master band above it.
PageBands collectPageBands(const ReportPage& page);

} // namespace report
