/*
 * Answers what an expression asks when no report is running, and supplies defaults a derived
 * context can override. Names are looked up in the system values, then the declared variables,
 * then the host callback; functions in the host registry, then the system values, then the
 * built-ins. Evaluating a declared variable re-enters the same context, so variables may refer to
 * each other. A name nobody knows ends in ExpressionError.
 */
#include "platform/report/expressions/ExpressionContext.h"

#include "platform/report/ReportError.h"
#include "platform/report/expressions/Ast.h"
#include "platform/report/expressions/BuiltinFunctions.h"
#include "platform/report/expressions/Expression.h"
#include "platform/text/WallClock.h"

#include <QScopeGuard>

namespace report {

// The clock is read once, so Date, Time and Now agree with each other across evaluations until
// setNow() is called.
ExpressionContext::ExpressionContext(const text::FormatSettings& fs)
    : m_fs(fs), m_now(text::currentWallClock())
{
}

// Both maps are cleared together, or a redefined name would keep running its old parsed
// expression. If two names differ only in case, the later one wins.
void ExpressionContext::setVariables(const QList<QPair<QString, QString>>& variables)
{
    m_variables.clear();
    m_parsedVariables.clear();
    for (const auto& [name, expression] : variables)
        m_variables.insert(name.toUpper(), expression);
}

QVariant ExpressionContext::fieldValue(const FieldNode& node)
{
    throw ExpressionError(QStringLiteral("Data set '%1' is not available").arg(node.dataSetName()));
}

QVariant ExpressionContext::aggregateValue(const AggregateNode&)
{
    throw ExpressionError(QStringLiteral("Aggregates can be used only in a report band"));
}

std::optional<QVariant> ExpressionContext::systemVariable(const QString& name)
{
    if (name.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0) return m_now.date();
    if (name.compare(QLatin1String("Time"), Qt::CaseInsensitive) == 0) return m_now.time();
    if (name.compare(QLatin1String("Now"), Qt::CaseInsensitive) == 0) return m_now;
    return std::nullopt;
}

QVariant ExpressionContext::variableValue(const QString& name)
{
    // System names come first, so a declared variable called Date is not reached.
    if (auto v = systemVariable(name)) return *v;
    const QString key = name.toUpper();
    auto declared = m_variables.constFind(key);
    if (declared != m_variables.constEnd()) {
        // With A = "B + 1" and B = "A", the list holds A and B when A is asked for again, and this
        // throws instead of recursing without end.
        if (m_evaluating.contains(key))
            throw ExpressionError(QStringLiteral("Variable '%1' refers to itself").arg(name));
        // Only the parsed form is cached; the value is computed anew on each use. If parsing
        // throws, the entry stays null and the next use tries again.
        auto& parsed = m_parsedVariables[key];
        if (!parsed) {
            if (declared->trimmed().isEmpty()) return QString();
            parsed = Expression::parse(*declared);
        }
        m_evaluating.append(key);
        // Pops the name even when evaluation throws; otherwise the next use would be reported as a
        // self-reference.
        const auto pop = qScopeGuard([this] { m_evaluating.removeLast(); });
        return parsed->evaluate(*this);
    }
    if (m_callback)
        if (auto v = m_callback(name)) return *v;
    throw ExpressionError(QStringLiteral("Unknown variable '%1'").arg(name));
}

// The qualified call to systemVariable() bypasses overrides, so names added by a derived context
// do not become callable as functions.
QVariant ExpressionContext::callFunction(const QString& name, const QVariantList& args)
{
    if (m_functions)
        if (const auto* entry = m_functions->find(name)) return FunctionRegistry::invoke(*entry, args);
    // Date(), Time() and Now() are the system values called as functions.
    if (args.isEmpty())
        if (auto v = ExpressionContext::systemVariable(name)) return *v;
    const BuiltinFunction* builtin = findBuiltinFunction(name);
    if (!builtin) throw ExpressionError(QStringLiteral("Unknown function '%1'").arg(name));
    const int count = static_cast<int>(args.size());
    // A negative maxArgs means no upper limit, so only minArgs is tested then.
    if (count < builtin->minArgs || (builtin->maxArgs >= 0 && count > builtin->maxArgs))
        throw ExpressionError(QStringLiteral("Wrong number of arguments to %1").arg(name));
    return builtin->call(args, m_fs);
}

QVariant ExpressionContext::evaluate(const QString& expression)
{
    return Expression::parse(expression)->evaluate(*this);
}

} // namespace report
