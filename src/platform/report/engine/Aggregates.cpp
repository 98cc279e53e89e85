/*
 * Keeps the running values behind the aggregates of a report run. The constructor makes one
 * accumulator per site; accumulate() then feeds those over a data band, the reset methods clear
 * those whose scope begins again, and value() reads the current result. A value must be read
 * before its scope is reset, since a reset discards it.
 */
#include "platform/report/engine/Aggregates.h"

#include "platform/report/ReportError.h"
#include "platform/report/expressions/Ast.h"
#include "platform/report/expressions/EvalContext.h"
#include "platform/report/expressions/Value.h"

namespace report {

struct AggregateTable::Accumulator
{
    AggregateSite site;
    qlonglong count = 0;
    qlonglong integerSum = 0;
    double sum = 0;
    // True until the first non-integer value. From then on integerSum is no longer kept up and
    // sum, which took in each value, gives the result.
    bool integral = true;
    QVariant min;
    QVariant max;

    void clear()
    {
        count = 0;
        integerSum = 0;
        sum = 0;
        integral = true;
        min = max = QVariant();
    }

    void add(EvalContext& context)
    {
        if (site.node->kind() == AggregateKind::Count) {
            ++count;
            return;
        }
        QVariant v = site.node->operand()->eval(context);
        // Nulls are left out before counting, so Avg divides by the non-null values. Count
        // returned above without looking at its operand, so it counts rows.
        if (value::isNull(v)) return;
        ++count;
        const auto& fs = context.formatSettings();
        switch (site.node->kind()) {
        case AggregateKind::Sum:
        case AggregateKind::Avg:
            if (integral && value::isInteger(v))
                integerSum = qlonglong(quint64(integerSum) + quint64(v.toLongLong())); // wraps as integers do
            else
                integral = false;
            // Added for integers too, so a late fraction loses nothing: 2, 3, 0.5 leaves
            // integerSum at 5 but sum at 5.5.
            sum += value::toDouble(v);
            break;
        case AggregateKind::Min:
            if (value::isNull(min) || value::compare(v, min, fs) < 0) min = v;
            break;
        case AggregateKind::Max:
            if (value::isNull(max) || value::compare(v, max, fs) > 0) max = v;
            break;
        case AggregateKind::Count:
            break;
        }
    }

    // With no values since the last reset, Sum gives integer 0, Avg gives 0.0, and Min and Max
    // give a null QVariant.
    QVariant result() const
    {
        switch (site.node->kind()) {
        case AggregateKind::Count:
            return count;
        case AggregateKind::Sum:
            return integral ? QVariant(integerSum) : QVariant(sum);
        case AggregateKind::Avg:
            return count ? (integral ? double(integerSum) : sum) / double(count) : 0.0;
        case AggregateKind::Min:
            return min;
        case AggregateKind::Max:
            return max;
        }
        return {};
    }
};

AggregateTable::AggregateTable(const QList<AggregateSite>& sites)
{
    for (const AggregateSite& site : sites) {
        auto acc = std::make_unique<Accumulator>();
        acc->site = site;
        // Flag 2 overrides the site's own reset, so none of the reset methods match and the total
        // runs on.
        if (site.node->flags() & 2) acc->site.reset = AggregateReset::Never;
        // Both indexes hold plain pointers to objects owned by m_all. The objects live on the
        // heap, so the pointers stay valid while the vector grows.
        m_byNode.insert(site.node, acc.get());
        m_byBand[site.dataBand].append(acc.get());
        m_all.push_back(std::move(acc));
    }
}

AggregateTable::~AggregateTable() = default;

void AggregateTable::accumulate(const Band* dataBand, EvalContext& context)
{
    auto it = m_byBand.constFind(dataBand);
    if (it == m_byBand.constEnd()) return;
    for (Accumulator* acc : *it)
        acc->add(context);
}

void AggregateTable::resetDataRun(const Band* dataBand)
{
    for (auto& acc : m_all)
        if (acc->site.reset == AggregateReset::DataRun && acc->site.dataBand == dataBand) acc->clear();
}

void AggregateTable::resetGroup(const Band* groupHeader)
{
    for (auto& acc : m_all)
        if (acc->site.reset == AggregateReset::Group && acc->site.groupHeader == groupHeader) acc->clear();
}

void AggregateTable::resetPage()
{
    for (auto& acc : m_all)
        if (acc->site.reset == AggregateReset::Page) acc->clear();
}

QVariant AggregateTable::value(const AggregateNode& node) const
{
    Accumulator* acc = m_byNode.value(&node);
    if (!acc) throw ExpressionError(QStringLiteral("Aggregate outside a report band"));
    return acc->result();
}

} // namespace report
