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
    int dataColumn = -1; // the dataset column of a data field: read in place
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
    if (node->field->isDataField()) node->dataColumn = node->field->index();
    node->domain = cmp::domainOf(node->field->kind());
    node->dateOnly = options.ignoreTimeOfDates && isDateKind(node->field->kind());
    const bool pattern = item.op == FilterOperator::Like || item.op == FilterOperator::NotLike;
    for (const QVariant& v : item.values)
        node->values << (pattern || v.isNull() ? v : inDomain(v, node->domain, node->dateOnly));
    return node;
}

// A stored number that compares in the number domain as it is.
bool isPlainNumber(const QVariant& v)
{
    const int type = v.typeId();
    return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double;
}

// Two plain numbers compared as the number domain does (whole numbers
// exactly), without the general conversion.
int compareNumbers(const QVariant& a, const QVariant& b)
{
    const auto whole = [](const QVariant& v) {
        return v.typeId() == QMetaType::Int ? qlonglong(*static_cast<const int*>(v.constData()))
                                            : *static_cast<const qlonglong*>(v.constData());
    };
    const auto real = [&](const QVariant& v) {
        return v.typeId() == QMetaType::Double ? *static_cast<const double*>(v.constData())
                                               : double(whole(v));
    };
    if (a.typeId() != QMetaType::Double && b.typeId() != QMetaType::Double) {
        const qlonglong x = whole(a), y = whole(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const double x = real(a), y = real(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

bool itemMatches(const FilterEvaluator::Node& n, const QVariant& raw, bool caseInsensitive)
{
    const bool pattern = n.op == FilterOperator::Like || n.op == FilterOperator::NotLike;
    if (pattern) {
        const bool like =
            !raw.isNull() && cmp::likeMatches(raw.toString(), n.values.value(0).toString(), caseInsensitive);
        return n.op == FilterOperator::Like ? like : !raw.isNull() && !like;
    }
    QVariant converted;
    const bool asStored = raw.isNull() || (n.domain == cmp::Domain::Number && isPlainNumber(raw));
    if (!asStored) converted = inDomain(raw, n.domain, n.dateOnly);
    const QVariant& v = asStored ? raw : converted;
    static const QVariant none;
    const QVariant& first = n.values.isEmpty() ? none : n.values.first();
    auto compareTo = [&](const QVariant& other) {
        if (n.domain == cmp::Domain::Number && isPlainNumber(v) && isPlainNumber(other))
            return compareNumbers(v, other);
        return cmp::compare(v, other, n.domain, caseInsensitive);
    };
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

bool nodeMatches(const FilterEvaluator::Node& n, const db::Dataset& dataset, int row, bool caseInsensitive)
{
    if (!n.isList) {
        if (!n.field) return false;
        if (n.dataColumn >= 0) return itemMatches(n, dataset.value(row, n.dataColumn), caseInsensitive);
        return itemMatches(n, n.field->valueAt(row), caseInsensitive);
    }
    const bool any = n.boolOperator == FilterBoolOperator::Or || n.boolOperator == FilterBoolOperator::NotOr;
    bool result = !any;
    for (const auto& child : n.children) {
        const bool m = nodeMatches(*child, dataset, row, caseInsensitive);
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
    return !m_root || nodeMatches(*m_root, m_dataset, row, m_options.caseInsensitive);
}

} // namespace grid
