#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace report {

class EvalContext;

// A node of a parsed expression.
class Node
{
public:
    virtual ~Node() = default;
    virtual QVariant eval(EvalContext& context) const = 0;
    // Calls visit on this node and every node below it.
    virtual void walk(const std::function<void(const Node&)>& visit) const { visit(*this); }
};

using NodePtr = std::unique_ptr<Node>;

class LiteralNode : public Node
{
public:
    explicit LiteralNode(QVariant value) : m_value(std::move(value)) {}
    QVariant eval(EvalContext&) const override { return m_value; }
    const QVariant& value() const { return m_value; }

private:
    QVariant m_value;
};

// A data field; the context may keep its lookup in the cache fields.
class FieldNode : public Node
{
public:
    FieldNode(QString dataSet, QString field) : m_dataSet(std::move(dataSet)), m_field(std::move(field)) {}
    QVariant eval(EvalContext& context) const override;
    const QString& dataSetName() const { return m_dataSet; }
    const QString& fieldName() const { return m_field; }

    mutable quint64 cacheToken = 0;
    mutable void* cachedDataSet = nullptr;
    mutable int cachedIndex = -1;

private:
    QString m_dataSet;
    QString m_field;
};

class VariableNode : public Node
{
public:
    explicit VariableNode(QString name) : m_name(std::move(name)) {}
    QVariant eval(EvalContext& context) const override;
    const QString& name() const { return m_name; }

private:
    QString m_name;
};

enum class UnaryOp
{
    Negate,
    Plus,
    Not
};

class UnaryNode : public Node
{
public:
    UnaryNode(UnaryOp op, NodePtr operand) : m_op(op), m_operand(std::move(operand)) {}
    QVariant eval(EvalContext& context) const override;
    void walk(const std::function<void(const Node&)>& visit) const override;

private:
    UnaryOp m_op;
    NodePtr m_operand;
};

enum class BinaryOp
{
    Add,
    Subtract,
    Multiply,
    Divide,
    IntDivide,
    Modulo,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    And,
    Or,
    Xor
};

// Operands of one precedence level joined left to right: first op1 second
// op2 third ... A long chain is one node, evaluated and walked in a loop.
class OperatorChainNode : public Node
{
public:
    explicit OperatorChainNode(NodePtr first) : m_first(std::move(first)) {}
    void append(BinaryOp op, NodePtr operand) { m_rest.push_back({op, std::move(operand)}); }
    bool isSingle() const { return m_rest.empty(); }
    NodePtr takeFirst() { return std::move(m_first); }

    QVariant eval(EvalContext& context) const override;
    void walk(const std::function<void(const Node&)>& visit) const override;

private:
    struct Step
    {
        BinaryOp op;
        NodePtr operand;
    };
    NodePtr m_first;
    std::vector<Step> m_rest;
};

class CallNode : public Node
{
public:
    CallNode(QString name, std::vector<NodePtr> args) : m_name(std::move(name)), m_args(std::move(args)) {}
    QVariant eval(EvalContext& context) const override;
    void walk(const std::function<void(const Node&)>& visit) const override;

private:
    QString m_name;
    std::vector<NodePtr> m_args;
};

enum class AggregateKind
{
    Sum,
    Min,
    Max,
    Avg,
    Count
};

// SUM(expr, Band[, flags]) and its kin; COUNT(Band[, flags]). The engine
// accumulates the operand for every row the band prints.
class AggregateNode : public Node
{
public:
    AggregateNode(AggregateKind kind, NodePtr operand, QString bandName, int flags)
        : m_kind(kind), m_operand(std::move(operand)), m_bandName(std::move(bandName)), m_flags(flags)
    {
    }
    QVariant eval(EvalContext& context) const override;
    void walk(const std::function<void(const Node&)>& visit) const override;

    AggregateKind kind() const { return m_kind; }
    // Null for COUNT.
    const Node* operand() const { return m_operand.get(); }
    // Empty when the expression names no band.
    const QString& bandName() const { return m_bandName; }
    // 1: count invisible rows too, 2: running total (no reset); as stored.
    int flags() const { return m_flags; }

private:
    AggregateKind m_kind;
    NodePtr m_operand;
    QString m_bandName;
    int m_flags;
};

} // namespace report
