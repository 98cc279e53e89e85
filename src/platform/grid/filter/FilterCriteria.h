#pragma once

#include "platform/grid/columns/GridColumn.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>
#include <stdexcept>
#include <vector>

namespace grid {

class FilterList;

enum class FilterBoolOperator
{
    And,
    Or,
    NotAnd,
    NotOr
};

// Operators with their filter texts ("=", "<>", "<", "<=", ">", ">=",
// "LIKE", "NOT LIKE", "BETWEEN", "NOT BETWEEN", "IN", "NOT IN").
enum class FilterOperator
{
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Like,
    NotLike,
    Between,
    NotBetween,
    InList,
    NotInList
};

QString filterOperatorText(FilterOperator op);
// Case-insensitive; false when the text names no operator.
bool filterOperatorFromText(const QString& text, FilterOperator& op);
// BETWEEN and NOT BETWEEN take two values.
bool isRangeOperator(FilterOperator op);
// IN and NOT IN take a value list.
bool isListOperator(FilterOperator op);

// A malformed filter text.
struct FilterTextError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// A node of the criteria tree: a list or an item.
class FilterNode
{
public:
    virtual ~FilterNode() = default;
    virtual bool isList() const = 0;
    virtual std::unique_ptr<FilterNode> clone() const = 0;
    FilterList* parent() const { return m_parent; }

private:
    friend class FilterList;
    FilterList* m_parent = nullptr;
};

// One condition on a column's field. Values are typed (a QDate for a date,
// a double for a number); range operators hold two, list operators any number.
class FilterItem : public FilterNode
{
public:
    bool isList() const override { return false; }
    std::unique_ptr<FilterNode> clone() const override { return std::make_unique<FilterItem>(*this); }

    QString fieldName;
    QPointer<GridColumn> column; // the column the item came from, when any
    FilterOperator op = FilterOperator::Equal;
    QVariantList values;
    QString displayText; // the value as the user saw it

    QVariant value() const { return values.value(0); }
    QString operatorText() const { return filterOperatorText(op); }
    // Expression operators: LIKE, NOT LIKE, IN, NOT IN, and "=" or "<>"
    // against a blank (null) value.
    bool isExpression() const;
};

// A list of nodes joined by its operator; the NOT kinds negate the whole list.
class FilterList : public FilterNode
{
public:
    FilterList() = default;
    explicit FilterList(FilterBoolOperator op) : boolOperator(op) {}
    FilterList(const FilterList& other);
    FilterList& operator=(const FilterList& other);
    bool isList() const override { return true; }
    std::unique_ptr<FilterNode> clone() const override { return std::make_unique<FilterList>(*this); }

    FilterBoolOperator boolOperator = FilterBoolOperator::And;

    int count() const { return int(m_nodes.size()); }
    bool isEmpty() const { return m_nodes.empty(); }
    FilterNode* at(int index) const { return m_nodes.at(size_t(index)).get(); }
    FilterItem& addItem(const QString& fieldName, FilterOperator op, const QVariantList& values,
                        const QString& displayText = {});
    FilterList& addList(FilterBoolOperator op);
    void add(std::unique_ptr<FilterNode> node);
    void remove(const FilterNode* node);
    void clear() { m_nodes.clear(); }

private:
    std::vector<std::unique_ptr<FilterNode>> m_nodes;
};

// The filter of a view: a tree of lists and items, switched on and off as a
// whole. The text form ("([KODU] = 'ABC' AND [TUTAR] > 12.5)") keeps the
// values' types: texts quoted, numbers with ".", dates as #yyyy-mm-dd#,
// date-times as #yyyy-mm-ddThh:nn:ss.zzz#, True/False, NULL, IN lists in
// parentheses, ranges as "low AND high".
class FilterCriteria
{
public:
    FilterList root;
    bool active = true;

    bool isEmpty() const { return root.isEmpty(); }
    QString filterText() const;
    // Throws FilterTextError; the criteria stay as they were on failure.
    void setFilterText(const QString& text);

    // The plain top-level items of the field (the filter row's condition).
    FilterItem* columnItem(const QString& fieldName) const;
    // Replaces the field's filter-row item; none removes it.
    void setColumnItem(const QString& fieldName, GridColumn* column, FilterOperator op,
                       const QVariantList& values, const QString& displayText);
    void removeColumnItem(const QString& fieldName);
    // A column filter list: the chosen values (and blanks) of one field as a
    // nested OR list replacing the field's earlier one; no values and no
    // blanks removes it.
    void setColumnValueFilter(const QString& fieldName, GridColumn* column, const QVariantList& values,
                              bool blanks);
    // A custom condition of one field (a nested list) replacing its earlier one.
    void setColumnCustomFilter(const QString& fieldName, const FilterList& list);
    // Removes every condition on the field.
    void removeColumnFilters(const QString& fieldName);
    // The fields with a condition.
    QStringList filteredFields() const;
};

// Text form of one value as the filter text writes it.
QString filterValueText(const QVariant& value);

} // namespace grid
