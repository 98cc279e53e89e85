#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace text {
struct FormatSettings;
}

namespace report {

class FieldNode;
class AggregateNode;

// What an expression asks of its surroundings while it is evaluated.
class EvalContext
{
public:
    virtual ~EvalContext() = default;

    virtual const text::FormatSettings& formatSettings() const = 0;
    // <DS."F"> and DS."F".
    virtual QVariant fieldValue(const FieldNode& node) = 0;
    // Plain and dotted names: system variables, report variables, host values.
    virtual QVariant variableValue(const QString& name) = 0;
    // SUM, MIN, MAX, AVG, COUNT over a band.
    virtual QVariant aggregateValue(const AggregateNode& node) = 0;
    // Any other function; name as written.
    virtual QVariant callFunction(const QString& name, const QVariantList& args) = 0;
};

} // namespace report
