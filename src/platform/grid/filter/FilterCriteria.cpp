/*
 * Keeps a grid's filter as a tree in which lists own their nodes, and converts that tree to text
 * and back. Text is built recursively from the root, while reading is left to parseFilterText,
 * whose result replaces the root. The column methods work on the root's direct children: some
 * handle plain items, others nested lists about a single field, and field names match without
 * regard to case. Pointers and references to nodes are valid only until the node is removed or the
 * root is replaced.
 */
#include "platform/grid/filter/FilterCriteria.h"

#include "platform/grid/filter/FilterTextParser_p.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>

namespace grid {

namespace {

struct OperatorName
{
    FilterOperator op;
    const char* text;
};

// Searched in both directions, by filterOperatorText and filterOperatorFromText, so an operator
// needs just one row; without it, its text is empty.
constexpr OperatorName operatorNames[] = {
    {FilterOperator::Equal, "="},         {FilterOperator::NotEqual, "<>"},
    {FilterOperator::Less, "<"},          {FilterOperator::LessEqual, "<="},
    {FilterOperator::Greater, ">"},       {FilterOperator::GreaterEqual, ">="},
    {FilterOperator::Like, "LIKE"},       {FilterOperator::NotLike, "NOT LIKE"},
    {FilterOperator::Between, "BETWEEN"}, {FilterOperator::NotBetween, "NOT BETWEEN"},
    {FilterOperator::InList, "IN"},       {FilterOperator::NotInList, "NOT IN"},
};

QString quoted(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

QString itemText(const FilterItem& item)
{
    QString text =
        QLatin1Char('[') + item.fieldName + QLatin1String("] ") + item.operatorText() + QLatin1Char(' ');
    // value(0) and value(1) give an empty QVariant when the list is too short, so a missing bound
    // is written as NULL.
    if (isRangeOperator(item.op))
        return text + filterValueText(item.values.value(0)) + QLatin1String(" AND ") +
               filterValueText(item.values.value(1));
    if (isListOperator(item.op)) {
        QStringList values;
        for (const QVariant& v : item.values)
            values << filterValueText(v);
        return text + QLatin1Char('(') + values.join(QLatin1String(", ")) + QLatin1Char(')');
    }
    return text + filterValueText(item.value());
}

// Writes only the inside of a list. NOT and the parentheses come from the caller: this function
// for a nested list, filterText for the root. NotOr still joins with OR, giving NOT ([A] = 1 OR
// [B] = 2).
QString listText(const FilterList& list)
{
    const bool orList =
        list.boolOperator == FilterBoolOperator::Or || list.boolOperator == FilterBoolOperator::NotOr;
    QStringList parts;
    for (int i = 0; i < list.count(); ++i) {
        const FilterNode* node = list.at(i);
        if (node->isList()) {
            const auto* nested = static_cast<const FilterList*>(node);
            if (nested->isEmpty()) continue;
            const bool negated = nested->boolOperator == FilterBoolOperator::NotAnd ||
                                 nested->boolOperator == FilterBoolOperator::NotOr;
            parts << (negated ? QLatin1String("NOT ") : QString()) + QLatin1Char('(') + listText(*nested) +
                         QLatin1Char(')');
        } else {
            parts << itemText(*static_cast<const FilterItem*>(node));
        }
    }
    return parts.join(orList ? QLatin1String(" OR ") : QLatin1String(" AND "));
}

// A list belongs to a field only if all items below it do, so the column methods leave a list that
// mixes two fields alone.
bool sameField(const FilterNode* node, const QString& fieldName)
{
    if (!node->isList())
        return static_cast<const FilterItem*>(node)->fieldName.compare(fieldName, Qt::CaseInsensitive) == 0;
    const auto* list = static_cast<const FilterList*>(node);
    // Without this, the loop below would let an empty list match whatever field is asked for.
    if (list->isEmpty()) return false;
    for (int i = 0; i < list->count(); ++i)
        if (!sameField(list->at(i), fieldName)) return false;
    return true;
}

void collectFields(const FilterList& list, QStringList& fields)
{
    for (int i = 0; i < list.count(); ++i) {
        const FilterNode* node = list.at(i);
        if (node->isList()) {
            collectFields(*static_cast<const FilterList*>(node), fields);
        } else {
            const QString& name = static_cast<const FilterItem*>(node)->fieldName;
            // The spelling met first is kept; a later "adi" adds nothing to "ADI".
            if (!fields.contains(name, Qt::CaseInsensitive)) fields << name;
        }
    }
}

} // namespace

QString filterOperatorText(FilterOperator op)
{
    for (const OperatorName& n : operatorNames)
        if (n.op == op) return QString::fromLatin1(n.text);
    return {};
}

bool filterOperatorFromText(const QString& text, FilterOperator& op)
{
    // Runs of blanks become one, so "not   like" finds NOT LIKE. When nothing matches, op stays
    // untouched.
    const QString normal = text.simplified();
    for (const OperatorName& n : operatorNames) {
        if (normal.compare(QLatin1String(n.text), Qt::CaseInsensitive) == 0) {
            op = n.op;
            return true;
        }
    }
    return false;
}

bool isRangeOperator(FilterOperator op)
{
    return op == FilterOperator::Between || op == FilterOperator::NotBetween;
}

bool isListOperator(FilterOperator op)
{
    return op == FilterOperator::InList || op == FilterOperator::NotInList;
}

bool FilterItem::isExpression() const
{
    switch (op) {
    case FilterOperator::Like:
    case FilterOperator::NotLike:
    case FilterOperator::InList:
    case FilterOperator::NotInList:
        return true;
    case FilterOperator::Equal:
    case FilterOperator::NotEqual:
        return value().isNull();
    default:
        return false;
    }
}

// The nodes are cloned and add makes this list their parent; the place of other in its own tree is
// not copied.
FilterList::FilterList(const FilterList& other) : FilterNode(), boolOperator(other.boolOperator)
{
    for (const auto& node : other.m_nodes)
        add(node->clone());
}

FilterList& FilterList::operator=(const FilterList& other)
{
    if (this == &other) return *this;
    // Copying first matters when other sits inside this list: clearing m_nodes would destroy it
    // before it was read. Going through add then points each node's parent at this list instead of
    // the local copy.
    FilterList copy(other);
    boolOperator = copy.boolOperator;
    m_nodes.clear();
    for (auto& node : copy.m_nodes)
        add(std::move(node));
    return *this;
}

void FilterList::add(std::unique_ptr<FilterNode> node)
{
    // node must not be null. Its parent is set first because the move leaves the pointer empty.
    node->m_parent = this;
    m_nodes.push_back(std::move(node));
}

FilterItem& FilterList::addItem(const QString& fieldName, FilterOperator op, const QVariantList& values,
                                const QString& displayText)
{
    auto item = std::make_unique<FilterItem>();
    item->fieldName = fieldName;
    item->op = op;
    item->values = values;
    item->displayText = displayText;
    // Taken before the move; the item stays where it is on the heap, so the reference survives
    // later growth of m_nodes.
    FilterItem& ref = *item;
    add(std::move(item));
    return ref;
}

FilterList& FilterList::addList(FilterBoolOperator op)
{
    auto list = std::make_unique<FilterList>(op);
    FilterList& ref = *list;
    add(std::move(list));
    return ref;
}

void FilterList::remove(const FilterNode* node)
{
    // Compares addresses among direct children only, so a node deeper down is not found. A match
    // is destroyed, and a list takes its nodes with it.
    std::erase_if(m_nodes, [node](const auto& n) { return n.get() == node; });
}

QString filterValueText(const QVariant& value)
{
    // Tested before the type, as a typed null would otherwise come out as a value such as 0.
    if (value.isNull()) return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // 17 digits bring a double back exactly, at the price of 0.1 being written as
        // 0.10000000000000001.
        return QString::number(value.toDouble(), 'g', 17);
    case QMetaType::QDate:
        return QLatin1Char('#') + value.toDate().toString(Qt::ISODate) + QLatin1Char('#');
    case QMetaType::QTime:
        return QLatin1Char('#') + value.toTime().toString(QStringLiteral("HH:mm:ss.zzz")) + QLatin1Char('#');
    case QMetaType::QDateTime:
        return QLatin1Char('#') + value.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
               QLatin1Char('#');
    default:
        return quoted(value.toString());
    }
}

QString FilterCriteria::filterText() const
{
    const QString body = listText(root);
    // Keeps an empty negated root from giving "NOT ()".
    if (body.isEmpty()) return {};
    const bool negated =
        root.boolOperator == FilterBoolOperator::NotAnd || root.boolOperator == FilterBoolOperator::NotOr;
    return negated ? QLatin1String("NOT (") + body + QLatin1Char(')') : body;
}

void FilterCriteria::setFilterText(const QString& text)
{
    root = parseFilterText(text);
}

FilterItem* FilterCriteria::columnItem(const QString& fieldName) const
{
    for (int i = 0; i < root.count(); ++i) {
        FilterNode* node = root.at(i);
        if (!node->isList() && sameField(node, fieldName)) return static_cast<FilterItem*>(node);
    }
    return nullptr;
}

void FilterCriteria::setColumnItem(const QString& fieldName, GridColumn* column, FilterOperator op,
                                   const QVariantList& values, const QString& displayText)
{
    // An existing item is changed in place and keeps its position and its spelling of the name; a
    // new one goes to the end of the root.
    if (FilterItem* item = columnItem(fieldName)) {
        item->op = op;
        item->values = values;
        item->displayText = displayText;
        item->column = column;
        return;
    }
    root.addItem(fieldName, op, values, displayText).column = column;
}

void FilterCriteria::removeColumnItem(const QString& fieldName)
{
    // Repeats because the root may hold several items on the field, while columnItem returns only
    // the first.
    while (FilterItem* item = columnItem(fieldName))
        root.remove(item);
}

void FilterCriteria::setColumnValueFilter(const QString& fieldName, GridColumn* column,
                                          const QVariantList& values, bool blanks)
{
    // Runs backwards so that a removal does not shift nodes still to be visited. A custom filter
    // on the field is a list too and is replaced here, while a direct item stays.
    for (int i = root.count() - 1; i >= 0; --i)
        if (root.at(i)->isList() && sameField(root.at(i), fieldName)) root.remove(root.at(i));
    if (values.isEmpty() && !blanks) return;
    // Values 1 and 2 with blanks on field SIRA give ([SIRA] = 1 OR [SIRA] = 2 OR [SIRA] = NULL).
    FilterList& list = root.addList(FilterBoolOperator::Or);
    for (const QVariant& v : values)
        list.addItem(fieldName, FilterOperator::Equal, {v}, v.toString()).column = column;
    if (blanks) list.addItem(fieldName, FilterOperator::Equal, {QVariant()}).column = column;
}

// list must not be one of the root's own lists on the field, because those are destroyed before
// the clone is made. An item on another field inside it would keep later calls from recognising it
// as this column's filter.
void FilterCriteria::setColumnCustomFilter(const QString& fieldName, const FilterList& list)
{
    for (int i = root.count() - 1; i >= 0; --i)
        if (root.at(i)->isList() && sameField(root.at(i), fieldName)) root.remove(root.at(i));
    if (!list.isEmpty()) root.add(list.clone());
}

void FilterCriteria::removeColumnFilters(const QString& fieldName)
{
    // Takes direct items and lists alike, but a list that also names another field stays, and
    // filteredFields goes on reporting the field.
    for (int i = root.count() - 1; i >= 0; --i)
        if (sameField(root.at(i), fieldName)) root.remove(root.at(i));
}

QStringList FilterCriteria::filteredFields() const
{
    QStringList fields;
    collectFields(root, fields);
    return fields;
}

} // namespace grid
