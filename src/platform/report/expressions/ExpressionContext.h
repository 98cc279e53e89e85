#pragma once

#include "platform/report/expressions/EvalContext.h"
#include "platform/report/expressions/FunctionRegistry.h"
#include "platform/text/FormatSettings.h"

#include <QDateTime>
#include <QHash>
#include <functional>
#include <memory>
#include <optional>

namespace report {

class Expression;

// A host's answer for a variable name; nullopt when it does not know it.
using VariableCallback = std::function<std::optional<QVariant>(const QString& name)>;

// Evaluation outside a running report (the filter frame's defaults) and the
// base of the engine's context: [Date] and [Time], declared variables (each
// an expression), the host's variable callback, host functions, built-ins.
class ExpressionContext : public EvalContext
{
public:
    explicit ExpressionContext(const text::FormatSettings& fs = text::FormatSettings::turkish());

    void setFormatSettings(const text::FormatSettings& fs) { m_fs = fs; }
    const text::FormatSettings& formatSettings() const override { return m_fs; }

    // Declared variables: name -> expression text (case-insensitive names).
    void setVariables(const QList<QPair<QString, QString>>& variables);
    void setVariableCallback(VariableCallback callback) { m_callback = std::move(callback); }
    void setFunctions(const FunctionRegistry* functions) { m_functions = functions; }
    // The moment [Date], [Time] and Now stand for; the current time by default.
    void setNow(const QDateTime& now) { m_now = now; }

    QVariant fieldValue(const FieldNode& node) override;
    QVariant variableValue(const QString& name) override;
    QVariant aggregateValue(const AggregateNode& node) override;
    QVariant callFunction(const QString& name, const QVariantList& args) override;

    // Parses and evaluates text; throws ExpressionError.
    QVariant evaluate(const QString& expression);

protected:
    // Variables known without the declared list or the host.
    virtual std::optional<QVariant> systemVariable(const QString& name);

private:
    text::FormatSettings m_fs;
    QHash<QString, QString> m_variables;
    QHash<QString, std::shared_ptr<const Expression>> m_parsedVariables;
    QStringList m_evaluating;
    VariableCallback m_callback;
    const FunctionRegistry* m_functions = nullptr;
    QDateTime m_now;
};

} // namespace report
