#pragma once

#include "platform/grid/filter/FilterCriteria.h"

namespace grid {

// Reads the text form of FilterCriteria::filterText(); throws FilterTextError.
FilterList parseFilterText(const QString& text);

} // namespace grid
