/*
 * Range-checks stored summary codes; Average must stay the highest kind.
 */
#include "platform/grid/columns/Summary.h"

namespace grid {

SummaryKind summaryKindFromCode(int code)
{
    return code >= 0 && code <= int(SummaryKind::Average) ? SummaryKind(code) : SummaryKind::None;
}

} // namespace grid
