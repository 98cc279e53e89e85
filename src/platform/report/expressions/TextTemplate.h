#pragma once

#include "platform/report/expressions/Expression.h"

#include <QList>
#include <functional>

namespace report {

// A memo text split into literal runs and [expression] parts. Brackets nest
// ("[SUM(<DS."F">,MasterData1)]"); brackets inside quotes do not count; a "["
// without its "]" is literal text.
class TextTemplate
{
public:
    struct Part
    {
        QString literal;
        std::shared_ptr<const Expression> expression; // null for a literal run
    };

    // Throws ExpressionError when a bracketed part does not parse.
    static TextTemplate parse(const QString& text);

    bool hasExpressions() const { return m_hasExpressions; }
    const QList<Part>& parts() const { return m_parts; }

    // The text with every expression replaced by format(its value).
    QString render(EvalContext& context, const std::function<QString(const QVariant&)>& format) const;

private:
    QList<Part> m_parts;
    bool m_hasExpressions = false;
};

} // namespace report
