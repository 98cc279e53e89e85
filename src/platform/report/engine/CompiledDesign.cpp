/*
 * Parses the expressions of memos and group headers up front, so a syntax error surfaces in the
 * constructor and not while rows are printed. From the memo texts it also gathers which aggregates
 * each band uses and whether the total page count is needed. Results are keyed by pointers to
 * design objects, so the report must outlive this object.
 */
#include "platform/report/engine/CompiledDesign.h"

#include "platform/report/ReportError.h"
#include "platform/report/model/MemoView.h"
#include "platform/report/model/Report.h"

namespace report {

CompiledDesign::CompiledDesign(const Report& report)
{
    for (const ReportPage* page : report.pages()) {
        for (const Band* band : page->bands()) {
            // A blank condition gets no entry, which groupCondition() reports as null.
            if (band->type() == BandType::GroupHeader && !band->condition().trimmed().isEmpty()) {
                try {
                    m_conditions.insert(band, Expression::parse(band->condition()));
                } catch (const ExpressionError& e) {
                    throw ReportError(QStringLiteral("%1: %2").arg(band->name(), e.message()));
                }
            }
            for (const ReportObject* object : band->objects())
                if (auto* memo = qobject_cast<const MemoView*>(object)) compileMemo(report, memo, band);
        }
    }
}

// Each memo gets an entry, even one of plain text, since memo() expects to find one.
void CompiledDesign::compileMemo(const Report& report, const MemoView* memo, const Band* band)
{
    static const QStringList totalPages = {QStringLiteral("TotalPages#"), QStringLiteral("TotalPages")};
    CompiledMemo compiled;
    if (!memo->style().isEmpty()) compiled.style = report.style(memo->style());
    try {
        compiled.text = TextTemplate::parse(memo->text());
        for (const Highlight* highlight : memo->highlights()) {
            QString condition = highlight->condition().trimmed();
            // The null placeholder keeps each condition at the same index as its highlight.
            compiled.highlightConditions.append(condition.isEmpty() ? nullptr : Expression::parse(condition));
        }
    } catch (const ExpressionError& e) {
        throw ReportError(QStringLiteral("%1: %2").arg(memo->name(), e.message()));
    }
    for (const auto& part : compiled.text.parts()) {
        if (!part.expression) continue;
        if (part.expression->usesVariable(totalPages)) m_usesTotalPages = true;
        for (const AggregateNode* node : part.expression->aggregates())
            m_aggregates[band].append(node);
    }
    // Comes last because the move leaves compiled unfit for further use.
    m_memos.insert(memo, std::move(compiled));
}

} // namespace report
