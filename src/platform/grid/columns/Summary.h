#pragma once

#include <QString>

namespace grid {

// Summary kinds with their stored codes.
enum class SummaryKind
{
    None = 0,
    Sum = 1,
    Min = 2,
    Max = 3,
    Count = 4,
    Average = 5
};

// Where a summary shows, with its stored position code.
enum class SummaryPosition
{
    Footer = 0,
    GroupFooter = 1,
    GroupRow = 2
};
inline constexpr int SummaryPositionCount = 3;

struct SummarySetting
{
    SummaryKind kind = SummaryKind::None;
    QString format; // FormatFloat/FormatDateTime text; empty: the column's display

    bool operator==(const SummarySetting&) const = default;
};

// A stored code as a kind; None for codes out of range.
SummaryKind summaryKindFromCode(int code);

} // namespace grid
