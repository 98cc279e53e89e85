#pragma once

#include "platform/report/expressions/Ast.h"

#include <QString>
#include <memory>
#include <vector>

namespace report {

// A parsed expression: arithmetic (+ - * / div mod), comparison (= <> < > <=
// >=), and/or/xor/not, 'text' literals, <DS."F"> and DS."F" fields, variables
// (Date, Page#, <Line#>, MasterData1.Dataset.RecordCount, report variables,
// host values), function calls and the band aggregates SUM/MIN/MAX/AVG/COUNT.
class Expression
{
public:
    // Throws ExpressionError naming the position of the fault.
    static std::shared_ptr<const Expression> parse(const QString& text);

    QVariant evaluate(EvalContext& context) const;
    const QString& text() const { return m_text; }
    const Node& root() const { return *m_root; }
    std::vector<const AggregateNode*> aggregates() const;
    // True when some variable of the expression has one of these names
    // (case-insensitive).
    bool usesVariable(const QStringList& names) const;

private:
    Expression(QString text, NodePtr root) : m_text(std::move(text)), m_root(std::move(root)) {}

    QString m_text;
    NodePtr m_root;
};

} // namespace report
