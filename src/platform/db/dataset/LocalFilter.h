#pragma once

#include "platform/db/dataset/FieldKind.h"

#include <QFlags>
#include <QString>
#include <QVariant>
#include <memory>

namespace db {

struct FilterNode;

// The fields a filter may name.
class FilterSchema
{
public:
    virtual ~FilterSchema() = default;
    // Index of the field with the name (case-insensitive), -1 when there is none.
    virtual int fieldIndex(const QString& name) const = 0;
    virtual FieldKind fieldKind(int index) const = 0;
};

// The record a filter tests.
class FilterRecord
{
public:
    virtual ~FilterRecord() = default;
    virtual QVariant value(int fieldIndex) const = 0;
};

enum class FilterOption
{
    CaseInsensitive = 0x1, // texts compare with Turkish case folding
};
Q_DECLARE_FLAGS(FilterOptions, FilterOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(FilterOptions)

// A local filter expression over the fields of a dataset's records:
//
//   F = 'x' AND (G >= 1 OR NOT H IS NULL) AND [ADI SOYADI] LIKE 'A%'
//
// Comparisons = <> < > <= >=, IS [NOT] NULL, [NOT] LIKE with % and _, AND, OR,
// NOT and parentheses. Operands are field names (plain or in brackets), texts
// in quotes ('' for a quote), numbers with '.', NULL, TRUE and FALSE. A text
// ending in '*' compared with = or <> matches by prefix. Numbers compare
// numerically, dates and times as points in time (texts such as
// '31.12.2024', '2024-12-31 10:00'), everything else as text. A comparison
// with a null value is false, as in SQL.
//
// The text is parsed once by the constructor (DbError with the position on a
// bad expression); bind() resolves the field names against a schema (DbError
// naming an unknown field) and must be called before matches().
class LocalFilter
{
public:
    explicit LocalFilter(const QString& expression = {});
    ~LocalFilter();
    LocalFilter(LocalFilter&&) noexcept;
    LocalFilter& operator=(LocalFilter&&) noexcept;

    const QString& expression() const { return m_expression; }
    // A blank expression lets every record through.
    bool isEmpty() const;

    void bind(const FilterSchema& schema);
    bool isBound() const { return m_bound; }

    bool matches(const FilterRecord& record, FilterOptions options = {}) const;

private:
    QString m_expression;
    std::unique_ptr<FilterNode> m_root;
    bool m_bound = false;
};

} // namespace db
