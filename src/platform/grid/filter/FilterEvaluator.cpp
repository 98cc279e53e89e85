#include "platform/grid/filter/FilterEvaluator.h"

#include "platform/db/Dataset.h"
#include "platform/db/ValueComparison.h"

#include <vector>

namespace grid {

namespace cmp = db::comparison;

struct FilterEvaluator::Node
{
    // A list.
    bool isList = false;
    FilterBoolOperator boolOperator = FilterBoolOperator::And;
    std::vector<std::unique_ptr<Node>> children;
    // An item.
    const db::Field* field = nullptr;
    cmp::Domain domain = cmp::Domain::Text;
    bool dateOnly = false;
    FilterOperator op = FilterOperator::Equal;
    QVariantList values; // converted to the domain
};

namespace {

bool isDateKind(db::FieldKind kind)
{
    return kind == db::FieldKind::Date || kind == db::FieldKind::DateTime;
}

QVariant inDomain(const QVariant& v, cmp::Domain domain, bool dateOnly)
{
    QVariant c = cmp::convert(v, domain);
    if (dateOnly && !c.isNull()) {
        QDateTime dt = c.toDateTime();
        dt.setTime(QTime(0, 0));
        c = dt;
    }
    return c;
}

} // namespace

namespace {

std::unique_ptr<FilterEvaluator::Node> compile(const FilterNode& source, const db::Dataset& dataset,
                                               const FilterEvaluationOptions& options)
{
    auto node = std::make_unique<FilterEvaluator::Node>();
    if (source.isList()) {
        const auto& list = static_cast<const FilterList&>(source);
        node->isList = true;
        node->boolOperator = list.boolOperator;
        for (int i = 0; i < list.count(); ++i)
            node->children.push_back(compile(*list.at(i), dataset, options));
        return node;
    }
    const auto& item = static_cast<const FilterItem&>(source);
    node->field = dataset.findField(item.fieldName);
    node->op = item.op;
    if (!node->field) return node;
    node->domain = cmp::domainOf(node->field->kind());
    node->dateOnly = options.ignoreTimeOfDates && isDateKind(node->field->kind());
    const bool pattern = item.op == FilterOperator::Like || item.op == FilterOperator::NotLike;
    for (const QVariant& v : item.values)
        node->values << (pattern || v.isNull() ? v : inDomain(v, node->domain, node->dateOnly));
    return node;
}

bool itemMatches(const FilterEvaluator::Node& n, const QVariant& raw, bool caseInsensitive)
{
    const bool pattern = n.op == FilterOperator::Like || n.op == FilterOperator::NotLike;
    if (pattern) {
        const bool like =
            !raw.isNull() && cmp::likeMatches(raw.toString(), n.values.value(0).toString(), caseInsensitive);
        return n.op == FilterOperator::Like ? like : !raw.isNull() && !like;
    }
    const QVariant v = raw.isNull() ? QVariant() : inDomain(raw, n.domain, n.dateOnly);
    const QVariant& first = n.values.value(0);
    auto compareTo = [&](const QVariant& other) { return cmp::compare(v, other, n.domain, caseInsensitive); };
    switch (n.op) {
    case FilterOperator::Equal:
        return first.isNull() ? v.isNull() : !v.isNull() && compareTo(first) == 0;
    case FilterOperator::NotEqual:
        return first.isNull() ? !v.isNull() : v.isNull() || compareTo(first) != 0;
    default:
        break;
    }
    if (v.isNull()) return false; // nulls fail every ordering, range and list test
    switch (n.op) {
    case FilterOperator::Less:
        return compareTo(first) < 0;
    case FilterOperator::LessEqual:
        return compareTo(first) <= 0;
    case FilterOperator::Greater:
        return compareTo(first) > 0;
    case FilterOperator::GreaterEqual:
        return compareTo(first) >= 0;
    case FilterOperator::Between:
    case FilterOperator::NotBetween: {
        const bool inside = compareTo(first) >= 0 && compareTo(n.values.value(1)) <= 0;
        return n.op == FilterOperator::Between ? inside : !inside;
    }
    case FilterOperator::InList:
    case FilterOperator::NotInList: {
        bool found = false;
        for (const QVariant& candidate : n.values)
            found = found || (!candidate.isNull() && compareTo(candidate) == 0);
        return n.op == FilterOperator::InList ? found : !found;
    }
    default:
        return false;
    }
}

bool nodeMatches(const FilterEvaluator::Node& n, int row, bool caseInsensitive)
{
    if (!n.isList) return n.field && itemMatches(n, n.field->valueAt(row), caseInsensitive);
    const bool any = n.boolOperator == FilterBoolOperator::Or || n.boolOperator == FilterBoolOperator::NotOr;
    bool result = !any;
    for (const auto& child : n.children) {
        const bool m = nodeMatches(*child, row, caseInsensitive);
        if (any && m) {
            result = true;
            break;
        }
        if (!any && !m) {
            result = false;
            break;
        }
    }
    if (n.children.empty()) result = true;
    const bool negated =
        n.boolOperator == FilterBoolOperator::NotAnd || n.boolOperator == FilterBoolOperator::NotOr;
    return negated ? !result : result;
}

} // namespace

FilterEvaluator::FilterEvaluator(const FilterCriteria& criteria, const db::Dataset& dataset,
                                 FilterEvaluationOptions options)
    : m_dataset(dataset), m_options(options)
{
    if (criteria.active && !criteria.isEmpty()) m_root = compile(criteria.root, dataset, options);
}

FilterEvaluator::~FilterEvaluator() = default;

bool FilterEvaluator::matches(int row) const
{
    return !m_root || nodeMatches(*m_root, row, m_options.caseInsensitive);
}

} // namespace grid
