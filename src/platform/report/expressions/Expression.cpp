/*
 * Turns expression text into a node tree and runs it against an EvalContext. The text is tokenized
 * whole when the parser is built, then a set of mutually recursive methods walks the token list
 * with one shared position, each calling the next tighter level for its operands. Errors surface
 * as ExpressionError carrying a position, so a caller gets either a complete tree or an exception.
 * The finished tree is owned by an immutable Expression, which can be evaluated repeatedly with
 * different contexts and searched for aggregates or variable names.
 */
#include "platform/report/expressions/Expression.h"

#include "platform/report/ReportError.h"
#include "platform/report/expressions/Lexer.h"

#include <QStringList>

namespace report {

namespace {

// Operator words arrive from the lexer as plain identifiers, so and, or, xor, not, div and mod are
// recognised here by spelling, in either case.
bool isWord(const Token& t, const char* word)
{
    return t.kind == TokenKind::Identifier && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool isSymbol(const Token& t, const char* symbol)
{
    return t.kind == TokenKind::Symbol && t.text == QLatin1String(symbol);
}

// Gives nullopt for a name that is not an aggregate, which call() takes to mean an ordinary
// function.
std::optional<AggregateKind> aggregateKind(const QString& name)
{
    static const struct
    {
        const char* name;
        AggregateKind kind;
    } rows[] = {{"SUM", AggregateKind::Sum},
                {"MIN", AggregateKind::Min},
                {"MAX", AggregateKind::Max},
                {"AVG", AggregateKind::Avg},
                {"COUNT", AggregateKind::Count}};
    for (const auto& row : rows)
        if (name.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0) return row.kind;
    return std::nullopt;
}

// Recursive descent, loosest first: or/xor, and, not, comparison, + -, * / div mod, unary.
class Parser
{
public:
    Parser(const QString& text) : m_text(text), m_tokens(tokenize(text)) {}

    // A leftover token after a full expression is an error. For "1 2" orExpr() stops after 1, and
    // the 2 is reported as unexpected.
    NodePtr parseAll()
    {
        if (peek().kind == TokenKind::End) fail(QStringLiteral("Empty expression"));
        NodePtr node = orExpr();
        if (peek().kind != TokenKind::End) fail(QStringLiteral("Unexpected '%1'").arg(peek().text));
        return node;
    }

private:
    // Needs no bounds check because the token list ends with an End token and the parser takes a
    // token only after seeing that it is of another kind.
    const Token& peek() const { return m_tokens.at(m_pos); }
    const Token& take() { return m_tokens.at(m_pos++); }

    // Positions are shown counting from 1 and refer to the token not yet taken. For "1 +" the End
    // token sits at offset 3, so the message says position 4.
    [[noreturn]] void fail(const QString& what) const
    {
        throw ExpressionError(
            QStringLiteral("%1 at position %2 in \"%3\"").arg(what).arg(peek().position + 1).arg(m_text));
    }

    // Bounds the recursion of parentheses, calls and unary operators.
    struct NestingGuard
    {
        // Each parenthesis, argument list and unary operator being parsed holds one level, so
        // "((1))" reaches 2 and a 201st level throws. Long chains such as 1+1+1 are read by loops
        // and cost no depth.
        static constexpr int kMaxDepth = 200;
        explicit NestingGuard(Parser& parser) : m_parser(parser)
        {
            // When this throws, the destructor does not run and m_depth stays raised. That does no
            // harm as the exception also ends the parse and the Parser with it.
            if (++m_parser.m_depth > kMaxDepth)
                m_parser.fail(QStringLiteral("Expression nested deeper than %1 levels").arg(kMaxDepth));
        }
        ~NestingGuard() { --m_parser.m_depth; }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;
        Parser& m_parser;
    };

    void expectSymbol(const char* symbol)
    {
        if (!isSymbol(peek(), symbol)) fail(QStringLiteral("'%1' expected").arg(QLatin1String(symbol)));
        ++m_pos;
    }

    // Operands of one level gathered in one chain node; a lone operand stays itself.
    static NodePtr finish(std::unique_ptr<OperatorChainNode> chain)
    {
        // Without this step a plain "5" would come out wrapped in a chain node from each level it
        // passed through. Code that casts nodes relies on the unwrapping: aggregate() finds a band
        // name only if the argument is itself a VariableNode.
        if (chain->isSingle()) return chain->takeFirst();
        return chain;
    }

    NodePtr orExpr()
    {
        auto chain = std::make_unique<OperatorChainNode>(andExpr());
        while (isWord(peek(), "or") || isWord(peek(), "xor")) {
            // Or and xor share one level, so "a or b xor c" becomes a single chain in written
            // order. The token is taken once and its word tested, since a second take() would skip
            // an operand.
            BinaryOp op = isWord(take(), "or") ? BinaryOp::Or : BinaryOp::Xor;
            chain->append(op, andExpr());
        }
        return finish(std::move(chain));
    }

    NodePtr andExpr()
    {
        auto chain = std::make_unique<OperatorChainNode>(notExpr());
        while (isWord(peek(), "and")) {
            take();
            chain->append(BinaryOp::And, notExpr());
        }
        return finish(std::move(chain));
    }

    // Sits above comparison, so "not a = b" negates the whole comparison, while "not a and b"
    // negates only a. The recursion accepts repeated words, as in "not not a".
    NodePtr notExpr()
    {
        if (isWord(peek(), "not")) {
            const NestingGuard guard(*this);
            take();
            return std::make_unique<UnaryNode>(UnaryOp::Not, notExpr());
        }
        return comparison();
    }

    // Accepts at most one comparison per level. In "a = b = c" the second "=" is left over and
    // parseAll() rejects it; "(a = b) = c" is accepted because the parentheses start a new level.
    NodePtr comparison()
    {
        static const struct
        {
            const char* symbol;
            BinaryOp op;
        } rows[] = {{"=", BinaryOp::Equal},   {"<>", BinaryOp::NotEqual},  {"<", BinaryOp::Less},
                    {">", BinaryOp::Greater}, {"<=", BinaryOp::LessEqual}, {">=", BinaryOp::GreaterEqual}};
        NodePtr left = additive();
        // The order of the rows does not matter: the lexer has already made "<=" one token, so it
        // cannot match the "<" row.
        for (const auto& row : rows) {
            if (isSymbol(peek(), row.symbol)) {
                take();
                auto chain = std::make_unique<OperatorChainNode>(std::move(left));
                chain->append(row.op, additive());
                return chain;
            }
        }
        return left;
    }

    // Collects operands from left to right: "10 - 3 + 2" becomes 10, then Subtract 3, then Add 2,
    // in one chain. Grouping it from the right would give 5 instead of 9.
    NodePtr additive()
    {
        auto chain = std::make_unique<OperatorChainNode>(multiplicative());
        while (isSymbol(peek(), "+") || isSymbol(peek(), "-")) {
            BinaryOp op = take().text == QLatin1String("+") ? BinaryOp::Add : BinaryOp::Subtract;
            chain->append(op, multiplicative());
        }
        return finish(std::move(chain));
    }

    NodePtr multiplicative()
    {
        auto chain = std::make_unique<OperatorChainNode>(unary());
        // The operator is identified before it is taken, so the token that ends the chain stays in
        // place for the looser level above.
        while (true) {
            BinaryOp op;
            if (isSymbol(peek(), "*"))
                op = BinaryOp::Multiply;
            else if (isSymbol(peek(), "/"))
                op = BinaryOp::Divide;
            else if (isWord(peek(), "div"))
                op = BinaryOp::IntDivide;
            else if (isWord(peek(), "mod"))
                op = BinaryOp::Modulo;
            else
                return finish(std::move(chain));
            take();
            chain->append(op, unary());
        }
    }

    // Handles a "not" that follows another operator, where it binds tightly: in "a = not b" it
    // covers b alone. In "-2 * 3" the minus likewise applies to 2 before the multiplication.
    NodePtr unary()
    {
        static const struct
        {
            const char* symbol;
            const char* word;
            UnaryOp op;
        } rows[] = {
            {"-", nullptr, UnaryOp::Negate}, {"+", nullptr, UnaryOp::Plus}, {nullptr, "not", UnaryOp::Not}};
        for (const auto& row : rows) {
            if (row.symbol ? isSymbol(peek(), row.symbol) : isWord(peek(), row.word)) {
                const NestingGuard guard(*this);
                take();
                return std::make_unique<UnaryNode>(row.op, unary());
            }
        }
        return primary();
    }

    NodePtr primary()
    {
        // The reference stays valid after take(), which only moves the position; the token list is
        // not changed during parsing.
        const Token& t = peek();
        switch (t.kind) {
        case TokenKind::Number:
            take();
            return number(t.text);
        case TokenKind::String:
        case TokenKind::Quoted:
            take();
            return std::make_unique<LiteralNode>(t.text);
        case TokenKind::Reference:
            take();
            // A bracketed name without a field becomes a variable directly and skips the constant
            // check in identifierChain(), so <Null> is a variable while Null is a literal.
            if (t.hasField) return std::make_unique<FieldNode>(t.text, t.field);
            return std::make_unique<VariableNode>(t.text);
        case TokenKind::Identifier:
            return identifierChain();
        case TokenKind::Symbol:
            if (t.text == QLatin1String("(")) {
                const NestingGuard guard(*this);
                take();
                // Restarts at the loosest level, and no node records the parentheses: "(a)" yields
                // the same node as "a".
                NodePtr inner = orExpr();
                expectSymbol(")");
                return inner;
            }
            break;
        case TokenKind::End:
            fail(QStringLiteral("Unexpected end of expression"));
        }
        fail(QStringLiteral("Unexpected '%1'").arg(t.text));
    }

    // Whole numbers stay integers when they fit in 64 bits. "12" becomes an integer, while "1.5",
    // "1e3" and 9223372036854775808 fail the integer conversion and become doubles.
    static NodePtr number(const QString& text)
    {
        bool ok = false;
        qlonglong integer = text.toLongLong(&ok);
        if (ok) return std::make_unique<LiteralNode>(integer);
        return std::make_unique<LiteralNode>(text.toDouble());
    }

    // Name, Name.Part.Part, DS."Field", Name(args), True/False/Null.
    NodePtr identifierChain()
    {
        QString name = take().text;
        // The lexer splits names at dots, so the parts are joined again here and blanks around a
        // dot disappear. A quoted part ends the chain: A.B."F" gives data set "A.B" and field "F".
        while (isSymbol(peek(), ".")) {
            take();
            if (peek().kind == TokenKind::Quoted) return std::make_unique<FieldNode>(name, take().text);
            if (peek().kind != TokenKind::Identifier) fail(QStringLiteral("Name expected after '.'"));
            name += QLatin1Char('.') + take().text;
        }
        // Tested before the constants, so a name followed by "(" is a call even if it is spelled
        // True or Null.
        if (isSymbol(peek(), "(")) return call(name);
        if (name.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return std::make_unique<LiteralNode>(true);
        if (name.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return std::make_unique<LiteralNode>(false);
        if (name.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0)
            return std::make_unique<LiteralNode>(QVariant());
        return std::make_unique<VariableNode>(name);
    }

    std::vector<NodePtr> arguments()
    {
        const NestingGuard guard(*this);
        std::vector<NodePtr> args;
        expectSymbol("(");
        // An empty list is settled before the loop, because orExpr() would reject ")" as an
        // operand. For the same reason "f(1,)" fails.
        if (isSymbol(peek(), ")")) {
            take();
            return args;
        }
        while (true) {
            args.push_back(orExpr());
            if (isSymbol(peek(), ")")) break;
            expectSymbol(",");
        }
        take();
        return args;
    }

    NodePtr call(const QString& name)
    {
        // Aggregate names are claimed here, before a CallNode can be made, so a registered
        // function called Sum is not reached from parsed text.
        if (auto kind = aggregateKind(name)) return aggregate(*kind, name);
        return std::make_unique<CallNode>(name, arguments());
    }

    // SUM(expr[, Band[, flags]]), COUNT(Band[, flags]).
    NodePtr aggregate(AggregateKind kind, const QString& name)
    {
        std::vector<NodePtr> args = arguments();
        // COUNT has no operand, so its band is argument 0 rather than 1. The limit of bandIndex +
        // 2 therefore allows up to two arguments for COUNT and three for the others. SUM(x, Band1,
        // 2) yields operand x, band "Band1" and flags 2.
        size_t bandIndex = kind == AggregateKind::Count ? 0 : 1;
        if ((kind != AggregateKind::Count && args.empty()) || args.size() > bandIndex + 2)
            fail(QStringLiteral("Wrong number of arguments to %1").arg(name));
        QString band;
        if (args.size() > bandIndex) {
            // The band must parse as a bare name; a quoted 'Band1' is a literal and is refused.
            // Only its name is kept, and the variable node is dropped with the argument list.
            auto* bandNode = dynamic_cast<VariableNode*>(args[bandIndex].get());
            if (!bandNode) fail(QStringLiteral("%1 expects a band name").arg(name));
            band = bandNode->name();
        }
        int flags = 0;
        if (args.size() > bandIndex + 1) {
            // Requires a literal because flags are fixed at parse time. "-1" is refused, since it
            // parses as a unary node around 1.
            auto* flagsNode = dynamic_cast<LiteralNode*>(args[bandIndex + 1].get());
            if (!flagsNode) fail(QStringLiteral("%1 expects a number as flags").arg(name));
            flags = flagsNode->value().toInt();
        }
        // The operand stays null for COUNT, so code reading an AggregateNode has to allow for
        // that.
        NodePtr operand = kind == AggregateKind::Count ? nullptr : std::move(args[0]);
        return std::make_unique<AggregateNode>(kind, std::move(operand), band, flags);
    }

    // Held by reference, so the parsed text must outlive the Parser.
    const QString& m_text;
    QList<Token> m_tokens;
    int m_pos = 0;
    int m_depth = 0;
};

} // namespace

std::shared_ptr<const Expression> Expression::parse(const QString& text)
{
    NodePtr root = Parser(text).parseAll();
    // Uses new because the constructor is private and std::make_shared could not call it.
    return std::shared_ptr<const Expression>(new Expression(text, std::move(root)));
}

QVariant Expression::evaluate(EvalContext& context) const
{
    return m_root->eval(context);
}

// The returned pointers refer to nodes owned by this expression, so they must not be used after it
// is destroyed.
std::vector<const AggregateNode*> Expression::aggregates() const
{
    std::vector<const AggregateNode*> found;
    m_root->walk([&](const Node& node) {
        if (auto* aggregate = dynamic_cast<const AggregateNode*>(&node)) found.push_back(aggregate);
    });
    return found;
}

// Band names do not count as variables: in SUM(x, Band1), "Band1" is stored as a string in the
// aggregate node.
bool Expression::usesVariable(const QStringList& names) const
{
    bool used = false;
    m_root->walk([&](const Node& node) {
        if (auto* variable = dynamic_cast<const VariableNode*>(&node))
            if (names.contains(variable->name(), Qt::CaseInsensitive)) used = true;
    });
    return used;
}

} // namespace report
