#pragma once

#include "platform/text/FormatSettings.h"

#include <QHash>
#include <QList>
#include <QVariant>
#include <memory>

namespace report {

class AggregateNode;
class Band;
class EvalContext;

// When an aggregate starts again from nothing, by where it is printed.
enum class AggregateReset
{
    DataRun, // footer, header or the data band itself: each run of the data band
    Group,   // group header or footer: each new group
    Page,    // page header or footer: each page
    Never,   // title or summary, or the running-total flag
};

struct AggregateSite
{
    const AggregateNode* node = nullptr;
    Band* dataBand = nullptr;
    AggregateReset reset = AggregateReset::DataRun;
    Band* groupHeader = nullptr; // for AggregateReset::Group
};

// Running values of the aggregates of one pass: every printed row of a data
// band adds to the aggregates over it.
class AggregateTable
{
public:
    explicit AggregateTable(const QList<AggregateSite>& sites);
    ~AggregateTable();

    void accumulate(const Band* dataBand, EvalContext& context);
    void resetDataRun(const Band* dataBand);
    void resetGroup(const Band* groupHeader);
    void resetPage();

    // Throws ExpressionError for a node that was not registered.
    QVariant value(const AggregateNode& node) const;

private:
    struct Accumulator;
    std::vector<std::unique_ptr<Accumulator>> m_all;
    QHash<const AggregateNode*, Accumulator*> m_byNode;
    QHash<const Band*, QList<Accumulator*>> m_byBand;
};

} // namespace report
