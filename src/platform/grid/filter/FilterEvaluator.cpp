/*
 * Tests dataset rows against a filter tree. The constructor walks the criteria once and builds a
 * matching tree of compiled nodes, with fields looked up and values converted, so that the work
 * per row is reading a value and comparing it. For each row, matches descends that tree: lists
 * combine the answers of their children and stop early, items compare one value. Items that hold
 * just plain numbers take a short path that must agree with the general one, so a change to the
 * rules of one path belongs in the other too.
 */
#include "platform/grid/filter/FilterEvaluator.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/ValueComparison.h"

#include <algorithm>
#include <vector>

namespace grid {

namespace cmp = db::comparison;

// List members and item members share one struct, and isList tells which half counts. Nothing here
// points back to the criteria, so later edits to them do not reach an evaluator that already
// exists.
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
    // The values as plain numbers when the item compares numbers with
    // nothing but non-null numbers (the common case, tested without QVariant work).
    struct Number
    {
        // Tells which of the two members below holds the number. Whole numbers keep their own
        // member because a double would round some of them beyond 2^53.
        bool real = false;
        qlonglong whole = 0;
        double value = 0;
    };
    std::vector<Number> numbers;
    // Must be checked before numbers is read: that vector can be partly filled while this is
    // false.
    bool numbersOnly = false;
};

namespace {

bool isDateKind(db::FieldKind kind)
{
    return kind == db::FieldKind::Date || kind == db::FieldKind::DateTime;
}

// Row values and filter values both pass through here, so they meet in the same form. With
// dateOnly a moment is cut to midnight: 15.03.2024 14:30 becomes 15.03.2024 00:00 and then equals
// a filter value of that day.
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

using Number = FilterEvaluator::Node::Number;

// A stored type that compares in the number domain as it is.
bool isPlainNumberType(int type)
{
    return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double;
}

bool isPlainNumber(const QVariant& v)
{
    return isPlainNumberType(cmp::storedTypeId(v));
}

// A plain number read in place.
Number numberOf(const QVariant& v, int type)
{
    // The type must be one that isPlainNumberType accepts, since the stored data is read as that
    // type without a check and the default branch takes the rest as double.
    switch (type) {
    case QMetaType::Int:
        return {false, *static_cast<const int*>(v.constData()), 0};
    case QMetaType::LongLong:
        return {false, *static_cast<const qlonglong*>(v.constData()), 0};
    default:
        return {true, 0, *static_cast<const double*>(v.constData())};
    }
}

// Two plain numbers compared as the number domain does (whole numbers
// exactly), without the general conversion.
int compareNumbers(const Number& a, const Number& b)
{
    // Two whole numbers do not go through double: 9007199254740993 and 9007199254740992 differ
    // here but would be equal as doubles. A mix such as 3 and 2.5 is compared as 3.0 and 2.5.
    if (!a.real && !b.real) return a.whole < b.whole ? -1 : (a.whole > b.whole ? 1 : 0);
    const double x = a.real ? a.value : double(a.whole);
    const double y = b.real ? b.value : double(b.whole);
    return x < y ? -1 : (x > y ? 1 : 0);
}

int compareNumbers(const QVariant& a, const QVariant& b)
{
    return compareNumbers(numberOf(a, cmp::storedTypeId(a)), numberOf(b, cmp::storedTypeId(b)));
}

// How many values the operator reads.
int valuesNeeded(FilterOperator op)
{
    switch (op) {
    case FilterOperator::Between:
    case FilterOperator::NotBetween:
        return 2;
    case FilterOperator::InList:
    case FilterOperator::NotInList:
        // A list has no minimum: on the number path an empty IN finds nothing, and an empty NOT IN
        // accepts each number.
        return 0;
    default:
        return 1;
    }
}

void compileNumbers(FilterEvaluator::Node& node)
{
    // numberMatches indexes numbers without a check, so an item with too few values has to stay on
    // the general path, which reads a missing value as null.
    if (node.domain != cmp::Domain::Number || node.values.size() < valuesNeeded(node.op)) return;
    for (const QVariant& v : std::as_const(node.values)) {
        const int type = cmp::storedTypeId(v);
        // One value of another type sends the whole item to the general path. Numbers already
        // pushed stay behind unused, because numbersOnly is still false.
        if (!isPlainNumberType(type)) return;
        node.numbers.push_back(numberOf(v, type));
    }
    node.numbersOnly = true;
}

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
    // An unresolved field leaves the pointer null, and nodeMatches answers such an item with false
    // before it reads a value.
    if (!node->field) return node;
    if (node->field->isDataField()) node->dataColumn = node->field->index();
    node->domain = cmp::domainOf(node->field->kind());
    node->dateOnly = options.ignoreTimeOfDates && isDateKind(node->field->kind());
    // A LIKE pattern is matched as text, so it must not be converted to the field's domain. Nulls
    // are also kept as they are, because "=" and "<>" read them as a test for blank.
    const bool pattern = item.op == FilterOperator::Like || item.op == FilterOperator::NotLike;
    for (const QVariant& v : item.values)
        node->values << (pattern || v.isNull() ? v : inDomain(v, node->domain, node->dateOnly));
    if (!pattern) compileNumbers(*node);
    return node;
}

// The item on a non-null plain number, every value a plain number: as the
// general test below decides, without QVariant work.
bool numberMatches(const FilterEvaluator::Node& n, const Number& v)
{
    const auto compareTo = [&v](const Number& other) { return compareNumbers(v, other); };
    switch (n.op) {
    case FilterOperator::Equal:
        return compareTo(n.numbers[0]) == 0;
    case FilterOperator::NotEqual:
        return compareTo(n.numbers[0]) != 0;
    case FilterOperator::Less:
        return compareTo(n.numbers[0]) < 0;
    case FilterOperator::LessEqual:
        return compareTo(n.numbers[0]) <= 0;
    case FilterOperator::Greater:
        return compareTo(n.numbers[0]) > 0;
    case FilterOperator::GreaterEqual:
        return compareTo(n.numbers[0]) >= 0;
    case FilterOperator::Between:
    case FilterOperator::NotBetween: {
        // Both bounds belong to the range: 5 and 10 are inside BETWEEN 5 AND 10. Reversed bounds
        // such as BETWEEN 10 AND 5 hold no number, so every number is then outside.
        const bool inside = compareTo(n.numbers[0]) >= 0 && compareTo(n.numbers[1]) <= 0;
        return n.op == FilterOperator::Between ? inside : !inside;
    }
    case FilterOperator::InList:
    case FilterOperator::NotInList: {
        const bool found = std::any_of(n.numbers.begin(), n.numbers.end(),
                                       [&](const Number& candidate) { return compareTo(candidate) == 0; });
        return n.op == FilterOperator::InList ? found : !found;
    }
    default:
        return false;
    }
}

bool itemMatches(const FilterEvaluator::Node& n, const QVariant& raw, bool caseInsensitive)
{
    const int rawType = cmp::storedTypeId(raw);
    if (n.numbersOnly && isPlainNumberType(rawType)) return numberMatches(n, numberOf(raw, rawType));
    const bool rawNull = rawType == QMetaType::UnknownType;
    const bool pattern = n.op == FilterOperator::Like || n.op == FilterOperator::NotLike;
    if (pattern) {
        const bool like =
            !rawNull && cmp::likeMatches(raw.toString(), n.values.value(0).toString(), caseInsensitive);
        // A null row value fails NOT LIKE as well as LIKE; negating the match alone would let
        // nulls through.
        return n.op == FilterOperator::Like ? like : !rawNull && !like;
    }
    QVariant converted;
    // Nulls and plain numbers are compared as stored, which saves a conversion for each row.
    const bool asStored = rawNull || (n.domain == cmp::Domain::Number && isPlainNumberType(rawType));
    if (!asStored) converted = inDomain(raw, n.domain, n.dateOnly);
    const QVariant& v = asStored ? raw : converted;
    static const QVariant none;
    // An item without values acts as if its value were null. The static gives the reference
    // something lasting to bind to.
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
        // A blank row counts as different from a real value, so "<> 5" accepts null, while "<>"
        // against null accepts just the rows that have a value.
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
        // Null candidates are passed over, so a NULL in the list changes neither operator: 2
        // passes NOT IN (1, NULL).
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
    // AND starts true and falls at the first failing child; OR starts false and rises at the first
    // match. The NOT kinds run the same loop and are turned round at the end.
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
    // An empty OR list would otherwise keep its starting false. Without children both kinds count
    // as true before negation.
    if (n.children.empty()) result = true;
    const bool negated =
        n.boolOperator == FilterBoolOperator::NotAnd || n.boolOperator == FilterBoolOperator::NotOr;
    return negated ? !result : result;
}

} // namespace

// The evaluator keeps a reference to the dataset and pointers to its fields, so these must outlive
// it.
FilterEvaluator::FilterEvaluator(const FilterCriteria& criteria, const db::Dataset& dataset,
                                 FilterEvaluationOptions options)
    : m_dataset(dataset), m_options(options)
{
    if (criteria.active && !criteria.isEmpty()) m_root = compile(criteria.root, dataset, options);
}

// Defined here because destroying the unique_ptr needs the complete Node, which the header just
// declares.
FilterEvaluator::~FilterEvaluator() = default;

bool FilterEvaluator::matches(int row) const
{
    return !m_root || nodeMatches(*m_root, m_dataset, row, m_options.caseInsensitive);
}

} // namespace grid
