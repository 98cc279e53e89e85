#pragma once

#include "platform/db/dataset/DatasetObserver.h"

#include <QStringList>
#include <QVariantList>

namespace db {

class Dataset;

// Keeps a detail dataset on the master's current record: the detail's
// ":name" parameters take the master's fields of those names; the detail
// re-opens when the master moves, opens or posts a changed value, and closes
// when the master closes. A detail holding cached updates is not re-opened
// (that would lose them); it follows once they are applied or cancelled.
// Either side may go away first.
class MasterLink : public DatasetObserver
{
public:
    MasterLink(Dataset& detail, Dataset& master);
    ~MasterLink() override;

    Dataset* master() const { return m_master; }
    // The value the master gives a parameter; false when it has no such field.
    bool masterValue(const QString& name, QVariant& value) const;
    // The detail opened with these parameters: their master values are remembered.
    void opened(const QStringList& names);

    // Re-opens the detail when the master's values of its parameters changed.
    void follow();

    void datasetChanged(Dataset& dataset, const DatasetChange& change) override;
    void datasetDestroyed(Dataset& dataset) override;

private:
    QVariantList masterValues() const;

    Dataset& m_detail;
    Dataset* m_master;
    QStringList m_names;
    QVariantList m_lastValues;
    bool m_closedByMaster = false;
};

} // namespace db
