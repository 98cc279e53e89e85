/*
 * Evaluates parsed expressions by recursion over the node tree. Fields, variables, calls and
 * aggregates get their values from the EvalContext, while operators combine their operands through
 * the value helpers. walk visits a node before its operands, from left to right, so that callers
 * can search a tree without evaluating it.
 */
#include "platform/report/expressions/Ast.h"

#include "platform/report/expressions/EvalContext.h"
#include "platform/report/expressions/Value.h"

namespace report {

QVariant FieldNode::eval(EvalContext& context) const
{
    // Passes the whole node rather than its names, so the context can use the cache fields kept on
    // it.
    return context.fieldValue(*this);
}

QVariant VariableNode::eval(EvalContext& context) const
{
    return context.variableValue(m_name);
}

QVariant UnaryNode::eval(EvalContext& context) const
{
    QVariant v = m_operand->eval(context);
    switch (m_op) {
    case UnaryOp::Negate:
        return value::negate(v);
    case UnaryOp::Plus:
        return v;
    case UnaryOp::Not:
        return !value::toBool(v);
    }
    // Reached only by a value outside the enum.
    return {};
}

void UnaryNode::walk(const std::function<void(const Node&)>& visit) const
{
    visit(*this);
    m_operand->walk(visit);
}

namespace {

// Operands count as truth values (non-zero numbers are true).
QVariant logical(BinaryOp op, const QVariant& a, const QVariant& b)
{
    bool x = value::toBool(a), y = value::toBool(b);
    // Neither And nor Or leaves Xor, which is true when the two truth values differ.
    return op == BinaryOp::And ? (x && y) : op == BinaryOp::Or ? (x || y) : (x != y);
}

QVariant apply(BinaryOp op, const QVariant& a, const QVariant& b, const text::FormatSettings& fs)
{
    switch (op) {
    case BinaryOp::Add:
        return value::add(a, b, fs);
    case BinaryOp::Subtract:
        return value::subtract(a, b);
    case BinaryOp::Multiply:
        return value::multiply(a, b);
    case BinaryOp::Divide:
        return value::divide(a, b);
    case BinaryOp::IntDivide:
        return value::intDivide(a, b);
    case BinaryOp::Modulo:
        return value::modulo(a, b);
    case BinaryOp::Equal:
        return value::compare(a, b, fs) == 0;
    case BinaryOp::NotEqual:
        return value::compare(a, b, fs) != 0;
    case BinaryOp::Less:
        return value::compare(a, b, fs) < 0;
    case BinaryOp::Greater:
        return value::compare(a, b, fs) > 0;
    case BinaryOp::LessEqual:
        return value::compare(a, b, fs) <= 0;
    case BinaryOp::GreaterEqual:
        return value::compare(a, b, fs) >= 0;
    case BinaryOp::And:
    case BinaryOp::Or:
    case BinaryOp::Xor:
        return logical(op, a, b);
    }
    return {};
}

} // namespace

QVariant OperatorChainNode::eval(EvalContext& context) const
{
    // The running result is the left operand of each step, so 10 - 4 - 3 gives 6 and then 3.
    QVariant result = m_first->eval(context);
    for (const Step& step : m_rest) {
        // and/or skip their right operand once the left decides.
        if (step.op == BinaryOp::And && !value::toBool(result))
            result = false;
        else if (step.op == BinaryOp::Or && value::toBool(result))
            result = true;
        else
            result = apply(step.op, result, step.operand->eval(context), context.formatSettings());
    }
    return result;
}

void OperatorChainNode::walk(const std::function<void(const Node&)>& visit) const
{
    visit(*this);
    m_first->walk(visit);
    for (const Step& step : m_rest)
        step.operand->walk(visit);
}

QVariant CallNode::eval(EvalContext& context) const
{
    QVariantList args;
    args.reserve(static_cast<qsizetype>(m_args.size()));
    // All arguments are evaluated before the call, so IIF computes both of its branches and an
    // error in the one not chosen still surfaces.
    for (const auto& arg : m_args)
        args.append(arg->eval(context));
    return context.callFunction(m_name, args);
}

void CallNode::walk(const std::function<void(const Node&)>& visit) const
{
    visit(*this);
    for (const auto& arg : m_args)
        arg->walk(visit);
}

QVariant AggregateNode::eval(EvalContext& context) const
{
    return context.aggregateValue(*this);
}

// A visitor that needs the fields inside the operand has to walk operand() itself, after checking
// it for null, as COUNT has none.
void AggregateNode::walk(const std::function<void(const Node&)>& visit) const
{
    visit(*this);
    // The operand is evaluated per row by the engine, not as part of this node.
}

} // namespace report
