/*
 * Turns a filter text into a tree of conditions and tests records against it. The constructor runs
 * the lexer and the parser, which build the tree. Binding then walks the tree, looks up the
 * fields, picks the domain in which each comparison works and converts literals ahead of
 * evaluation. These results are stored in the nodes themselves, so evaluation needs a finished
 * bind. Conditions yield true, false or unknown, and a record passes only when the root yields
 * true. Errors in the text or its field names are thrown as DbError.
 */
#include "platform/db/dataset/LocalFilter.h"

#include "platform/db/DbError.h"
#include "platform/db/dataset/ValueComparison.h"
#include "platform/db/sql/SqlTokenizer.h"

#include <QScopeGuard>
#include <algorithm>
#include <vector>

// Besides the forms the header lists, [NOT] IN with a list of values and
// [NOT] BETWEEN .. AND .. compare like =.

namespace db {

namespace {

using comparison::Domain;

// Unknown has to stay apart from False up to the root. NOT turns False into True but leaves
// Unknown alone, so NOT (F = 1) does not let a record with a null F through.
enum class Truth
{
    False,
    True,
    Unknown, // a null took part, as in SQL
};

Truth truthOf(bool value)
{
    return value ? Truth::True : Truth::False;
}

Truth negate(Truth t)
{
    return t == Truth::Unknown ? t : truthOf(t == Truth::False);
}

enum class CompareOp
{
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
};

struct OperatorName
{
    const char* text;
    CompareOp op;
};

// An operator token is compared with the whole text of an entry, so the order of entries does not
// matter: "<" is no match for the token "<=".
constexpr OperatorName kOperators[] = {
    {"=", CompareOp::Equal},         {"<>", CompareOp::NotEqual}, {"!=", CompareOp::NotEqual},
    {"<", CompareOp::Less},          {">", CompareOp::Greater},   {"<=", CompareOp::LessEqual},
    {">=", CompareOp::GreaterEqual},
};

// Only the sign of order counts, negative meaning that the left side comes first. An order of -1
// satisfies <, <= and <>, an order of 0 satisfies =, <= and >=.
bool holds(CompareOp op, int order)
{
    switch (op) {
    case CompareOp::Equal:
        return order == 0;
    case CompareOp::NotEqual:
        return order != 0;
    case CompareOp::Less:
        return order < 0;
    case CompareOp::Greater:
        return order > 0;
    case CompareOp::LessEqual:
        return order <= 0;
    case CompareOp::GreaterEqual:
        return order >= 0;
    }
    return false;
}

} // namespace

// One side of a condition. The parser fills in the kind, the position and either the name or the
// literal; bind adds the index and kind of a field. A default operand is the literal NULL, and the
// parser returns it unchanged for that keyword.
struct FilterOperand
{
    enum Kind
    {
        Field,
        Literal,
    };
    Kind kind = Literal;
    QString fieldName;
    qsizetype position = 0;
    QVariant literal;   // QString, qlonglong, double or bool; null for NULL
    QVariant converted; // the literal in the comparison's domain, set by bind
    // Stays -1 until resolve() finds the field. A failed lookup throws, so evaluation after a
    // finished bind sees 0 or more.
    int fieldIndex = -1;
    FieldKind fieldKind = FieldKind::Unknown;
};

// One condition, or a combination of conditions. The kind decides which other members carry
// meaning. Each node owns its operands, and bind writes into the nodes in place.
struct FilterNode
{
    enum Kind
    {
        And,
        Or,
        Not,
        Compare,
        IsNull,
        Like,
        In,
        Between,
    };
    Kind kind;
    // And and Or hold their whole chain (a AND b AND c) flat; Not holds one.
    std::vector<std::unique_ptr<FilterNode>> operands;
    CompareOp op = CompareOp::Equal;
    FilterOperand a, b;                // IsNull uses a
    FilterOperand c;                   // Between: a BETWEEN b AND c
    std::vector<FilterOperand> values; // In: a IN (values)
    bool negated = false;              // IS NOT NULL, NOT LIKE, NOT IN, NOT BETWEEN
    // Set by bind; the values of both sides are brought to this domain before they are compared.
    // IsNull and the combining kinds do not use it.
    Domain domain = Domain::Text;
    bool prefixMatch = false; // a = 'text*': b's converted value is the prefix
};

namespace {

// ---------------------------------------------------------------- tokens

struct Token
{
    enum Kind
    {
        Word,       // bare name or keyword
        QuotedName, // [name] or "name", brackets removed
        Text,       // 'text', quotes removed
        Number,
        Symbol, // operators and parentheses
        End,
    };
    Kind kind;
    QString text;
    qsizetype position; // 1-based

    // Only bare words can be keywords. A quoted name has another kind, so [NOT] or "LIKE" can
    // still name a field.
    bool isKeyword(const char* word) const
    {
        return kind == Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(const char* symbol) const { return kind == Symbol && text == QLatin1String(symbol); }
};

[[noreturn]] void fail(const QString& expression, qsizetype position, const QString& message)
{
    throw DbError(
        DbErrorKind::Other,
        QStringLiteral("Filter expression \"%1\": %2 at position %3").arg(expression, message).arg(position));
}

// The text between an opening and a closing character, doubled closers
// standing for one; false when the closer is missing.
bool unquote(const QString& literal, QChar close, QString& value)
{
    value.clear();
    // Index 0 is the opening character and is skipped.
    for (qsizetype i = 1; i < literal.size(); ++i) {
        if (literal[i] != close) {
            value += literal[i];
        } else if (i + 1 < literal.size() && literal[i + 1] == close) {
            value += close;
            // Steps over the second closer of a pair, so 'it''s' gives it's.
            ++i;
        } else {
            // A single closer ends the value and must be the last character; text after it makes
            // the whole literal fail.
            return i + 1 == literal.size();
        }
    }
    return false;
}

// Reworks the pieces of the SQL tokenizer into filter tokens: blanks are dropped, quotes removed
// and two-character operators joined.
class Lexer
{
public:
    explicit Lexer(const QString& expression) : m_expression(expression) {}

    std::vector<Token> tokens()
    {
        std::vector<Token> result;
        qsizetype position = 1;
        for (const SqlToken& piece : tokenizeSql(m_expression)) {
            if (!piece.isBlank()) append(result, piece, position);
            // Blank pieces advance the position too, so that errors point into the text as it was
            // written. In "F = 1" the tokens stand at 1, 3 and 5.
            position += piece.text.size();
        }
        // The End token lets peek() work without a bounds check. Only parseOperand() can step past
        // it, and that call then throws.
        result.push_back({Token::End, QString(), position});
        return result;
    }

private:
    void append(std::vector<Token>& tokens, const SqlToken& piece, qsizetype position)
    {
        switch (piece.kind) {
        case SqlToken::Word:
            tokens.push_back({Token::Word, piece.text, position});
            return;
        case SqlToken::Number:
            tokens.push_back({Token::Number, piece.text, position});
            return;
        case SqlToken::String:
            tokens.push_back({Token::Text, textValue(piece.text, position), position});
            return;
        case SqlToken::QuotedName:
            tokens.push_back({Token::QuotedName, nameValue(piece.text, position), position});
            return;
        case SqlToken::Symbol:
            appendSymbol(tokens, piece.text, position);
            return;
        // A piece that is neither blank nor of a kind listed above is refused instead of being
        // skipped, as skipping would change the meaning of the filter unnoticed.
        default:
            fail(m_expression, position, QStringLiteral("unexpected '%1'").arg(piece.text));
        }
    }

    QString textValue(const QString& literal, qsizetype position) const
    {
        // The value starts at the first quote; characters of the piece in front of it are dropped.
        const qsizetype quote = literal.indexOf(QLatin1Char('\''));
        QString value;
        if (!unquote(literal.mid(quote), QLatin1Char('\''), value))
            fail(m_expression, position, QStringLiteral("unterminated text"));
        return value;
    }

    QString nameValue(const QString& literal, qsizetype position) const
    {
        // The closer also decides which doubled character stands for itself: [A]]B] becomes A]B,
        // and "A""B" becomes A"B.
        const QChar close = literal[0] == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
        QString value;
        if (!unquote(literal, close, value))
            fail(m_expression, position, QStringLiteral("unterminated field name"));
        // Checked on a trimmed copy only; the name itself keeps its outer blanks.
        if (value.trimmed().isEmpty()) fail(m_expression, position, QStringLiteral("empty field name"));
        return value;
    }

    // Two-character operators arrive as two adjacent symbols.
    void appendSymbol(std::vector<Token>& tokens, const QString& symbol, qsizetype position)
    {
        // The "!" is let in so that "!=" can form. Standing alone it gets through here, but the
        // parser accepts it neither as an operator nor as an operand.
        static const QString kAllowed = QStringLiteral("()=<>!-+,");
        if (!kAllowed.contains(symbol))
            fail(m_expression, position, QStringLiteral("unexpected '%1'").arg(symbol));
        if (!tokens.empty()) {
            Token& last = tokens.back();
            const QString joined = last.text + symbol;
            // Symbols join only without a gap. In "F < = 1" the two stay apart, and the parser
            // then fails on "=" where it wants an operand. The length of the token's text is its
            // length in the source only when no quotes were removed, which the test for Symbol
            // ensures.
            const bool adjacent = last.position + last.text.size() == position;
            if (last.kind == Token::Symbol && adjacent &&
                (joined == QLatin1String("<=") || joined == QLatin1String(">=") ||
                 joined == QLatin1String("<>") || joined == QLatin1String("!="))) {
                // The joined token keeps the position of its first character.
                last.text = joined;
                return;
            }
        }
        tokens.push_back({Token::Symbol, symbol, position});
    }

    // A reference, so the expression has to outlive the lexer.
    const QString& m_expression;
};

// ---------------------------------------------------------------- parser

class Parser
{
public:
    // Parses by recursive descent. OR binds loosest, then AND, then NOT, so A = 1 OR B = 2 AND C =
    // 3 reads as A = 1 OR (B = 2 AND C = 3). The whole text is split into tokens here, so a stray
    // character or an open quote is reported before any error of grammar.
    explicit Parser(const QString& expression)
        : m_expression(expression), m_tokens(Lexer(expression).tokens())
    {
    }

    std::unique_ptr<FilterNode> parse()
    {
        // A text of blanks gives no tree, which LocalFilter takes as its empty filter.
        if (peek().kind == Token::End) return nullptr;
        std::unique_ptr<FilterNode> root = parseOr();
        // parseOr() stops at the first token it cannot use. Without this check the second ")" of
        // "(F = 1))", and all that follows it, would be ignored.
        if (peek().kind != Token::End) failAt(peek(), QStringLiteral("unexpected '%1'").arg(peek().text));
        return root;
    }

private:
    const Token& peek() const { return m_tokens[m_next]; }
    // The returned reference stays valid while parsing goes on, because m_tokens does not change
    // after construction.
    const Token& take() { return m_tokens[m_next++]; }
    bool takeKeyword(const char* word)
    {
        if (!peek().isKeyword(word)) return false;
        ++m_next;
        return true;
    }
    [[noreturn]] void failAt(const Token& token, const QString& message) const
    {
        fail(m_expression, token.position, message);
    }

    static std::unique_ptr<FilterNode> negation(std::unique_ptr<FilterNode> operand)
    {
        auto node = std::make_unique<FilterNode>();
        node->kind = FilterNode::Not;
        node->operands.push_back(std::move(operand));
        return node;
    }

    // operand (keyword operand)*, one node for the whole chain.
    template <typename ParseOperand>
    std::unique_ptr<FilterNode> parseChain(FilterNode::Kind kind, const char* keyword,
                                           ParseOperand parseOperand)
    {
        std::unique_ptr<FilterNode> first = parseOperand();
        // A lone operand is returned as it is, so an And or Or node has at least two operands.
        if (!peek().isKeyword(keyword)) return first;
        auto node = std::make_unique<FilterNode>();
        node->kind = kind;
        node->operands.push_back(std::move(first));
        while (takeKeyword(keyword))
            node->operands.push_back(parseOperand());
        return node;
    }

    std::unique_ptr<FilterNode> parseOr()
    {
        return parseChain(FilterNode::Or, "OR", [this] { return parseAnd(); });
    }

    std::unique_ptr<FilterNode> parseAnd()
    {
        return parseChain(FilterNode::And, "AND", [this] { return parseNot(); });
    }

    std::unique_ptr<FilterNode> parseNot()
    {
        // The condition itself counts as a level: inside 199 parentheses it reaches depth 200 and
        // passes, inside 200 it reaches 201 and fails. Chains of AND and OR are read in a loop and
        // add no depth.
        if (++m_depth > kMaxDepth) failAt(peek(), QStringLiteral("expression nested too deeply"));
        // Undoes the increment on each way out below, so that the next operand of a chain starts
        // from the same depth.
        const auto leave = qScopeGuard([this] { --m_depth; });
        // Calls parseNot() and not parseOr(), so NOT covers just the next condition: NOT A = 1 AND
        // B = 2 reads as (NOT A = 1) AND B = 2.
        if (takeKeyword("NOT")) return negation(parseNot());
        // Parentheses group conditions; operands are never parenthesised.
        if (peek().isSymbol("(")) {
            take();
            // Inside parentheses the precedence starts over at OR.
            std::unique_ptr<FilterNode> inner = parseOr();
            if (!peek().isSymbol(")")) failAt(peek(), QStringLiteral("')' expected"));
            take();
            return inner;
        }
        return parseComparison();
    }

    std::unique_ptr<FilterNode> parseComparison()
    {
        auto node = std::make_unique<FilterNode>();
        node->a = parseOperand();
        if (takeKeyword("IS")) {
            node->kind = FilterNode::IsNull;
            node->negated = takeKeyword("NOT");
            if (!takeKeyword("NULL")) failAt(peek(), QStringLiteral("NULL expected"));
            return node;
        }
        // A NOT behind the first operand is accepted only before LIKE, IN or BETWEEN, which takes
        // a second token of lookahead. The min() keeps that look on the End token when the text
        // stops early. In F NOT = 1 the NOT is left in place and parseOperator() reports it.
        const Token& after = m_tokens[std::min(m_next + 1, m_tokens.size() - 1)];
        const bool negated = peek().isKeyword("NOT") &&
                             (after.isKeyword("LIKE") || after.isKeyword("IN") || after.isKeyword("BETWEEN"));
        if (negated) take();
        node->negated = negated;
        if (takeKeyword("LIKE")) {
            node->kind = FilterNode::Like;
            node->b = parseOperand();
            return node;
        }
        if (takeKeyword("IN")) {
            node->kind = FilterNode::In;
            parseValueList(*node);
            return node;
        }
        if (takeKeyword("BETWEEN")) {
            node->kind = FilterNode::Between;
            node->b = parseOperand();
            // This AND belongs to BETWEEN and is taken before parseAnd() can see it. F BETWEEN 1
            // AND 5 AND G = 2 is therefore two conditions, the second starting at G.
            if (!takeKeyword("AND")) failAt(peek(), QStringLiteral("AND expected"));
            node->c = parseOperand();
            return node;
        }
        node->kind = FilterNode::Compare;
        node->op = parseOperator();
        node->b = parseOperand();
        return node;
    }

    // "(" literal ("," literal)* ")": values only, never fields or queries.
    void parseValueList(FilterNode& node)
    {
        if (!peek().isSymbol("(")) failAt(peek(), QStringLiteral("'(' expected"));
        take();
        // The body runs before the first test for a comma, so IN () is an error: parseOperand()
        // meets the ")".
        do {
            // Remembered before parseOperand() moves on, so that the error points at the offending
            // value and not at the token behind it.
            const Token& token = peek();
            FilterOperand value = parseOperand();
            if (value.kind != FilterOperand::Literal)
                failAt(token, QStringLiteral("value expected instead of '%1'").arg(token.text));
            node.values.push_back(std::move(value));
        } while (peek().isSymbol(",") && (take(), true));
        if (!peek().isSymbol(")")) failAt(peek(), QStringLiteral("')' expected"));
        take();
    }

    CompareOp parseOperator()
    {
        const Token& token = peek();
        if (token.kind == Token::Symbol) {
            for (const OperatorName& name : kOperators) {
                if (token.text == QLatin1String(name.text)) {
                    take();
                    return name.op;
                }
            }
        }
        failAt(token, QStringLiteral("comparison operator expected"));
    }

    FilterOperand parseOperand()
    {
        FilterOperand operand;
        const Token& token = take();
        operand.position = token.position;
        switch (token.kind) {
        case Token::Text:
            operand.literal = token.text;
            return operand;
        case Token::Number:
            operand.literal = numberValue(token, false);
            return operand;
        case Token::QuotedName:
            return fieldOperand(token);
        case Token::Word:
            if (token.isKeyword("NULL")) return operand;
            if (token.isKeyword("TRUE") || token.isKeyword("FALSE")) {
                operand.literal = token.isKeyword("TRUE");
                return operand;
            }
            // Only bare words get here, so a field named like a reserved word can still be written
            // in brackets or double quotes.
            if (isReserved(token)) break;
            return fieldOperand(token);
        case Token::Symbol:
            // A sign belongs to a number only when it touches it: -5 is one literal, while "- 5"
            // is an error. There is no arithmetic, so a sign has no other use.
            if ((token.isSymbol("-") || token.isSymbol("+")) && peek().kind == Token::Number &&
                peek().position == token.position + 1) {
                operand.literal = numberValue(take(), token.isSymbol("-"));
                return operand;
            }
            break;
        case Token::End:
            failAt(token, QStringLiteral("value or field name expected"));
        }
        failAt(token, QStringLiteral("value or field name expected instead of '%1'").arg(token.text));
    }

    static bool isReserved(const Token& token)
    {
        for (const char* word : {"AND", "OR", "NOT", "IS", "LIKE", "IN", "BETWEEN", "SELECT"})
            if (token.isKeyword(word)) return true;
        return false;
    }

    static FilterOperand fieldOperand(const Token& token)
    {
        FilterOperand operand;
        operand.kind = FilterOperand::Field;
        operand.fieldName = token.text;
        operand.position = token.position;
        return operand;
    }

    QVariant numberValue(const Token& token, bool negative) const
    {
        // The sign goes in before the conversion. For -9223372036854775808 the digits alone would
        // overflow qlonglong, while the signed text just fits.
        const QString text = negative ? QLatin1Char('-') + token.text : token.text;
        bool ok = false;
        if (!text.contains(QLatin1Char('.'))) {
            const qlonglong whole = text.toLongLong(&ok);
            if (ok) return whole;
        }
        // Also reached by whole numbers too large for 64 bits: 9223372036854775808 fails in
        // toLongLong() and goes on as a double, with the precision of a double.
        const double number = text.toDouble(&ok);
        if (!ok) failAt(token, QStringLiteral("invalid number '%1'").arg(token.text));
        return number;
    }

    const QString& m_expression;
    std::vector<Token> m_tokens;
    std::size_t m_next = 0;
    // Bounds the recursion of NOT and parentheses.
    static constexpr int kMaxDepth = 200;
    int m_depth = 0;
};

// ---------------------------------------------------------------- binding

std::optional<Domain> domainOf(const FilterOperand& operand)
{
    if (operand.kind == FilterOperand::Field) return comparison::domainOf(operand.fieldKind);
    switch (operand.literal.typeId()) {
    case QMetaType::QString:
    case QMetaType::UnknownType:
        return std::nullopt; // takes the other side's domain
    // Besides qlonglong and double this covers bool, so TRUE and FALSE count as numbers.
    default:
        return Domain::Number;
    }
}

// Moment wins over Number, and Number over Text. A date field against '31.12.2024' compares as
// dates, a text field against 5 as numbers. Two text literals have no domain of their own and fall
// through to Text.
Domain commonDomain(const FilterOperand& a, const FilterOperand& b)
{
    const std::optional<Domain> da = domainOf(a), db = domainOf(b);
    if (da == Domain::Moment || db == Domain::Moment) return Domain::Moment;
    if (da == Domain::Number || db == Domain::Number) return Domain::Number;
    return Domain::Text;
}

QString domainName(Domain domain)
{
    switch (domain) {
    case Domain::Number:
        return QStringLiteral("number");
    case Domain::Moment:
        return QStringLiteral("date");
    case Domain::Text:
        return QStringLiteral("text");
    }
    return {};
}

// Only a literal can be a pattern; a '*' at the end of a field's value is an ordinary character.
bool isPrefixPattern(const FilterOperand& operand)
{
    return operand.kind == FilterOperand::Literal && operand.literal.typeId() == QMetaType::QString &&
           operand.literal.toString().endsWith(QLatin1Char('*'));
}

class Binder
{
public:
    Binder(const QString& expression, const FilterSchema& schema) : m_expression(expression), m_schema(schema)
    {
    }

    // Walks the tree depth first. In each condition resolve() comes before the domain is chosen,
    // because the domain follows from the field kinds it fills in.
    void bind(FilterNode& node) const
    {
        switch (node.kind) {
        case FilterNode::And:
        case FilterNode::Or:
        case FilterNode::Not:
            for (const auto& operand : node.operands)
                bind(*operand);
            return;
        case FilterNode::IsNull:
            resolve(node.a);
            return;
        case FilterNode::Like:
            resolve(node.a);
            resolve(node.b);
            // LIKE works on text whatever the field's kind, so a number is matched by its text
            // form.
            convertLiterals(node, Domain::Text);
            return;
        case FilterNode::Compare:
            resolve(node.a);
            resolve(node.b);
            bindComparison(node);
            return;
        case FilterNode::In:
            resolve(node.a);
            bindList(node);
            return;
        case FilterNode::Between:
            resolve(node.a);
            resolve(node.b);
            resolve(node.c);
            bindBetween(node);
            return;
        }
    }

private:
    void bindList(FilterNode& node) const
    {
        // The field alone sets the domain, and a listed value that cannot be converted to it is an
        // error. This differs from =, where a number literal makes a text field compare as a
        // number.
        Domain domain = comparison::domainOf(node.a.fieldKind);
        if (node.a.kind == FilterOperand::Literal) {
            domain = Domain::Text;
            for (const FilterOperand& value : node.values)
                if (domainOf(value) == Domain::Number) domain = Domain::Number;
        }
        node.domain = domain;
        for (FilterOperand& value : node.values)
            convertLiteral(value, node.a, domain);
    }

    void bindBetween(FilterNode& node) const
    {
        // One domain has to serve both bounds, so each pair is judged and the stronger result
        // wins. For a text field S in S BETWEEN 1 AND '9', the first pair gives Number and the
        // second Text, so all three compare as numbers and '9' becomes 9.
        const Domain ab = commonDomain(node.a, node.b), ac = commonDomain(node.a, node.c);
        const Domain domain = ab == Domain::Moment || ac == Domain::Moment   ? Domain::Moment
                              : ab == Domain::Number || ac == Domain::Number ? Domain::Number
                                                                             : Domain::Text;
        node.domain = domain;
        convertLiteral(node.a, node.b, domain);
        convertLiteral(node.b, node.a, domain);
        convertLiteral(node.c, node.a, domain);
    }

    void bindComparison(FilterNode& node) const
    {
        const Domain domain = commonDomain(node.a, node.b);
        const bool equality = node.op == CompareOp::Equal || node.op == CompareOp::NotEqual;
        // A '*' marks a prefix only between texts, under = or <>, and when exactly one side ends
        // in it. In 'a*' = 'b*' both stars are plain characters.
        node.prefixMatch =
            domain == Domain::Text && equality && isPrefixPattern(node.a) != isPrefixPattern(node.b);
        // Evaluation expects the pattern in b. Swapping the sides does not change the result,
        // since = and <> are symmetric.
        if (node.prefixMatch && isPrefixPattern(node.a)) std::swap(node.a, node.b);
        convertLiterals(node, domain);
        // Has to follow convertLiterals(), which sets the converted value. Only that copy loses
        // its '*': 'AB*' leaves the prefix AB, while the literal keeps the star, so a second bind
        // recognises the pattern again and does not cut off another character.
        if (node.prefixMatch) node.b.converted = node.b.converted.toString().chopped(1);
    }

    void convertLiterals(FilterNode& node, Domain domain) const
    {
        node.domain = domain;
        convertLiteral(node.a, node.b, domain);
        convertLiteral(node.b, node.a, domain);
    }

    // Overwrites the index and kind from an earlier bind, so the same tree can be bound to another
    // schema.
    void resolve(FilterOperand& operand) const
    {
        if (operand.kind != FilterOperand::Field) return;
        operand.fieldIndex = m_schema.fieldIndex(operand.fieldName);
        if (operand.fieldIndex < 0)
            throw DbError(DbErrorKind::MissingColumn,
                          QStringLiteral("Filter expression \"%1\": Field '%2' not found")
                              .arg(m_expression, operand.fieldName));
        operand.fieldKind = m_schema.fieldKind(operand.fieldIndex);
    }

    void convertLiteral(FilterOperand& operand, const FilterOperand& other, Domain domain) const
    {
        if (operand.kind != FilterOperand::Literal) return;
        operand.converted = comparison::convert(operand.literal, domain);
        // A null result for a literal that is not null means that the conversion failed. The
        // literal NULL is let through, so F = NULL binds without an error.
        if (operand.literal.isNull() || !operand.converted.isNull()) return;
        QString message =
            QStringLiteral("'%1' is not a %2").arg(operand.literal.toString(), domainName(domain));
        if (other.kind == FilterOperand::Field)
            message += QStringLiteral(" for field '%1'").arg(other.fieldName);
        fail(m_expression, operand.position, message);
    }

    const QString& m_expression;
    // Needed only while binding: the nodes keep the index and kind, not the schema.
    const FilterSchema& m_schema;
};

// ---------------------------------------------------------------- evaluation

class Evaluator
{
public:
    // Made for a single record, to which it holds a reference. It changes neither the record nor
    // the tree.
    Evaluator(const FilterRecord& record, FilterOptions options)
        : m_record(record), m_caseInsensitive(options.testFlag(FilterOption::CaseInsensitive))
    {
    }

    Truth evaluate(const FilterNode& node) const
    {
        switch (node.kind) {
        case FilterNode::And:
            return evaluateAnd(node);
        case FilterNode::Or:
            return evaluateOr(node);
        case FilterNode::Not:
            // The parser gives a Not node exactly one operand.
            return negate(evaluate(*node.operands.front()));
        case FilterNode::IsNull:
            // Tests the value before any conversion, because a failed conversion also yields null.
            // The result is never Unknown: for a null field IS NULL gives true != false, so True,
            // and IS NOT NULL gives true != true, so False.
            return truthOf(raw(node.a).isNull() != node.negated);
        case FilterNode::Like:
            return evaluateLike(node);
        case FilterNode::Compare:
            return evaluateComparison(node);
        case FilterNode::In:
            return evaluateIn(node);
        case FilterNode::Between:
            return evaluateBetween(node);
        }
        return Truth::Unknown;
    }

    // True when one value equals; unknown when none does and a null took part, as in SQL.
    Truth evaluateIn(const FilterNode& node) const
    {
        const QVariant a = value(node.a, node.domain);
        if (a.isNull()) return Truth::Unknown;
        Truth result = Truth::False;
        for (const FilterOperand& operand : node.values) {
            const QVariant b = value(operand, node.domain);
            if (b.isNull()) {
                // Does not end the loop, as a later value may still be equal. With F = 3, F IN
                // (NULL, 3) is True and F IN (NULL, 4) is Unknown.
                result = Truth::Unknown;
            } else if (comparison::compare(a, b, node.domain, m_caseInsensitive) == 0) {
                result = Truth::True;
                break;
            }
        }
        // Unknown survives the negation: with F = 3, F NOT IN (4, NULL) stays Unknown and the
        // record is not let through.
        return node.negated ? negate(result) : result;
    }

    Truth evaluateBetween(const FilterNode& node) const
    {
        const QVariant a = value(node.a, node.domain);
        const QVariant low = value(node.b, node.domain);
        const QVariant high = value(node.c, node.domain);
        if (a.isNull() || low.isNull() || high.isNull()) return Truth::Unknown;
        // Both bounds belong to the range: with 1 AND 5, the value 5 gives order 0 against the
        // upper bound and is inside. The bounds are not put in order, so BETWEEN 5 AND 1 contains
        // no number.
        const bool inside = comparison::compare(a, low, node.domain, m_caseInsensitive) >= 0 &&
                            comparison::compare(a, high, node.domain, m_caseInsensitive) <= 0;
        // The != flips the answer for the negated form: 7 lies outside 1 to 5, and false != true
        // makes NOT BETWEEN True.
        return truthOf(inside != node.negated);
    }

private:
    // False as soon as one operand is false; unknown when one is unknown
    // and none false, as in SQL.
    Truth evaluateAnd(const FilterNode& node) const
    {
        Truth result = Truth::True;
        for (const auto& operand : node.operands) {
            const Truth t = evaluate(*operand);
            if (t == Truth::False) return t;
            if (t == Truth::Unknown) result = t;
        }
        return result;
    }

    // True as soon as one operand is true; unknown when one is unknown and
    // none true.
    Truth evaluateOr(const FilterNode& node) const
    {
        Truth result = Truth::False;
        for (const auto& operand : node.operands) {
            const Truth t = evaluate(*operand);
            if (t == Truth::True) return t;
            if (t == Truth::Unknown) result = t;
        }
        return result;
    }

    Truth evaluateLike(const FilterNode& node) const
    {
        const QVariant text = value(node.a, Domain::Text);
        const QVariant pattern = value(node.b, Domain::Text);
        if (text.isNull() || pattern.isNull()) return Truth::Unknown;
        const bool matches = comparison::likeMatches(text.toString(), pattern.toString(), m_caseInsensitive);
        return truthOf(matches != node.negated);
    }

    Truth evaluateComparison(const FilterNode& node) const
    {
        const QVariant a = value(node.a, node.domain);
        const QVariant b = value(node.b, node.domain);
        if (a.isNull() || b.isNull()) return Truth::Unknown;
        if (node.prefixMatch) {
            const bool matches = comparison::startsWith(a.toString(), b.toString(), m_caseInsensitive);
            // Only Equal and NotEqual occur with a prefix. For F <> 'AB*' and the value ABC,
            // matches is true and the operator is not Equal, so true == false gives False.
            return truthOf(matches == (node.op == CompareOp::Equal));
        }
        return truthOf(holds(node.op, comparison::compare(a, b, node.domain, m_caseInsensitive)));
    }

    QVariant raw(const FilterOperand& operand) const
    {
        return operand.kind == FilterOperand::Field ? m_record.value(operand.fieldIndex) : operand.literal;
    }

    // Literals were converted by bind, while a field's value changes with the record and is
    // converted on each call. A field value that cannot be converted counts as null here and
    // raises no error.
    QVariant value(const FilterOperand& operand, Domain domain) const
    {
        if (operand.kind == FilterOperand::Literal) return operand.converted;
        return comparison::convert(m_record.value(operand.fieldIndex), domain);
    }

    const FilterRecord& m_record;
    bool m_caseInsensitive;
};

} // namespace

// m_expression is declared before m_root and is therefore set first; the parser reads the member,
// not the argument.
LocalFilter::LocalFilter(const QString& expression)
    : m_expression(expression), m_root(Parser(m_expression).parse())
{
}

// Defined here because FilterNode is incomplete in the header, and unique_ptr needs the complete
// type to delete it.
LocalFilter::~LocalFilter() = default;
// The source of a move is left without a tree and then reports itself as empty.
LocalFilter::LocalFilter(LocalFilter&&) noexcept = default;
LocalFilter& LocalFilter::operator=(LocalFilter&&) noexcept = default;

bool LocalFilter::isEmpty() const
{
    return !m_root;
}

// The indexes stored in the tree belong to this schema. When the order of the fields changes, bind
// has to run again before the next matches().
void LocalFilter::bind(const FilterSchema& schema)
{
    // Cleared first, so that a bind that throws halfway leaves the filter unbound. Some nodes may
    // by then hold new indexes and others old ones, and matches() must not use such a mix.
    m_bound = false;
    if (m_root) Binder(m_expression, schema).bind(*m_root);
    m_bound = true;
}

bool LocalFilter::matches(const FilterRecord& record, FilterOptions options) const
{
    // Comes before the check for binding, so an empty filter lets records through even when bind
    // was not called.
    if (!m_root) return true;
    if (!m_bound)
        throw DbError(DbErrorKind::Other,
                      QStringLiteral("Filter expression \"%1\" is not bound to fields").arg(m_expression));
    // Unknown is dropped only here, where it counts as no match just like False.
    return Evaluator(record, options).evaluate(*m_root) == Truth::True;
}

} // namespace db
