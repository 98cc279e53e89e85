#pragma once

#include "platform/grid/filter/FilterCriteria.h"

#include <memory>

namespace db {
class Dataset;
}

namespace grid {

struct FilterEvaluationOptions
{
    // Texts compare with Turkish case folding.
    bool caseInsensitive = false;
    // Date and date-time fields compare by their day only.
    bool ignoreTimeOfDates = false;
};

// Evaluates criteria on the visible rows of a dataset without moving its
// cursor. Fields are resolved once; an item on a field the dataset lacks
// matches no row. Inactive or empty criteria match every row.
class FilterEvaluator
{
public:
    FilterEvaluator(const FilterCriteria& criteria, const db::Dataset& dataset,
                    FilterEvaluationOptions options = {});
    ~FilterEvaluator();
    FilterEvaluator(const FilterEvaluator&) = delete;
    FilterEvaluator& operator=(const FilterEvaluator&) = delete;

    bool matches(int row) const;

    // The compiled tree (internal).
    struct Node;

private:
    std::unique_ptr<Node> m_root;
    const db::Dataset& m_dataset;
    FilterEvaluationOptions m_options;
};

} // namespace grid
