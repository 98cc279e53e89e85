// Report expressions and texts with [..] parts, parsed and evaluated.
#include "FuzzInput.h"
#include "platform/report/ReportError.h"
#include "platform/report/expressions/Expression.h"
#include "platform/report/expressions/ExpressionContext.h"
#include "platform/report/expressions/TextTemplate.h"
#include "platform/report/expressions/Value.h"

#include <QDateTime>

// The same text is tried twice, as a single expression and as a text template, against one context
// with a fixed clock and three known variables. A ReportError is an ordinary refusal in both.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzz::text(data, size);
    report::ExpressionContext context;
    context.setNow(QDateTime(QDate(2024, 2, 28), QTime(9, 30)));
    context.setVariableCallback([](const QString& name) -> std::optional<QVariant> {
        if (name == QLatin1String("X")) return 21;
        if (name == QLatin1String("D")) return QDate(2024, 2, 28);
        // A known variable without a value gives an invalid variant; an unknown name gives
        // nullopt.
        if (name == QLatin1String("Empty")) return QVariant();
        return std::nullopt;
    });
    try {
        const auto expression = report::Expression::parse(text);
        expression->aggregates();
        expression->usesVariable({QStringLiteral("Page#")});
        report::value::toText(expression->evaluate(context), context.formatSettings());
    } catch (const report::ReportError&) {
    }
    // A separate try block lets text refused as an expression still reach the template parser.
    try {
        const report::TextTemplate parts = report::TextTemplate::parse(text);
        parts.render(context,
                     [&](const QVariant& v) { return report::value::toText(v, context.formatSettings()); });
    } catch (const report::ReportError&) {
    }
    return 0;
}
