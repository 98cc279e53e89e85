#pragma once

#include "platform/db/dataset/LocalFilter.h"

#include <QVariant>

namespace db {

class Dataset;

// A dataset's local filter: the expression bound to the dataset's fields and
// tested against a buffered row.
class DatasetFilter : private FilterSchema
{
public:
    // Throws DbError on a bad expression or an unknown field.
    DatasetFilter(const QString& expression, const Dataset& dataset);

    bool isEmpty() const { return m_filter.isEmpty(); }
    bool matches(const QVariant* values, FilterOptions options = {}) const;

private:
    int fieldIndex(const QString& name) const override;
    FieldKind fieldKind(int index) const override;

    const Dataset& m_dataset;
    LocalFilter m_filter;
};

} // namespace db
