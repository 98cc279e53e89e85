/*
 * Tests buffered rows of a dataset against a filter expression. The constructor binds the
 * expression with this object as the schema, so field names and kinds are looked up in the
 * dataset.
 */
#include "platform/db/dataset/DatasetFilter.h"

#include "platform/db/dataset/Dataset.h"

namespace db {

namespace {

// Borrows the row's values without copying them; matches() needs it only for one call.
class BufferedRecord : public FilterRecord
{
public:
    explicit BufferedRecord(const QVariant* values) : m_values(values) {}
    QVariant value(int fieldIndex) const override { return m_values[fieldIndex]; }

private:
    const QVariant* m_values;
};

} // namespace

DatasetFilter::DatasetFilter(const QString& expression, const Dataset& dataset)
    : m_dataset(dataset), m_filter(expression)
{
    m_filter.bind(*this);
}

bool DatasetFilter::matches(const QVariant* values, FilterOptions options) const
{
    return m_filter.matches(BufferedRecord(values), options);
}

int DatasetFilter::fieldIndex(const QString& name) const
{
    const Field* f = m_dataset.findField(name);
    return f ? f->index() : -1;
}

FieldKind DatasetFilter::fieldKind(int index) const
{
    return m_dataset.field(index).kind();
}

} // namespace db
