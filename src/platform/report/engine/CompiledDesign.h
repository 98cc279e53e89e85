#pragma once

#include "platform/report/expressions/TextTemplate.h"

#include <QHash>
#include <QList>

namespace report {

class Band;
class MemoView;
class Report;
class ReportStyle;

struct CompiledMemo
{
    TextTemplate text;
    QList<std::shared_ptr<const Expression>> highlightConditions; // one per highlight, null when empty
    const ReportStyle* style = nullptr;                           // null when none or not found
};

// The expressions of a design parsed once per run: memo texts, highlight
// conditions and group conditions. Parse errors name the object.
class CompiledDesign
{
public:
    explicit CompiledDesign(const Report& report);

    const CompiledMemo& memo(const MemoView* memo) const { return m_memos.find(memo).value(); }
    // Null for a group header without a condition.
    const Expression* groupCondition(const Band* band) const { return m_conditions.value(band).get(); }
    // The aggregates of the memos of a band.
    QList<const AggregateNode*> aggregatesOf(const Band* band) const { return m_aggregates.value(band); }
    bool usesTotalPages() const { return m_usesTotalPages; }

private:
    void compileMemo(const Report& report, const MemoView* memo, const Band* band);

    QHash<const MemoView*, CompiledMemo> m_memos;
    QHash<const Band*, std::shared_ptr<const Expression>> m_conditions;
    QHash<const Band*, QList<const AggregateNode*>> m_aggregates;
    bool m_usesTotalPages = false;
};

} // namespace report
