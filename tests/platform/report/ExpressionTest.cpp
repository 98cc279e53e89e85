/*
 * Checks the report expression language from parsing to the resulting text. Table rows are
 * evaluated in an ExpressionContext that supplies a fixed clock, declared variables, a host
 * callback and a host function, and the result is compared as Turkish-formatted text. Error rows
 * run in a bare context and match part of the ExpressionError message. Further tests cover 64-bit
 * limits, the nesting bound of the parser, long flat operator chains, and templates that mix
 * literal text with bracketed expressions.
 */
#include "platform/report/expressions/Expression.h"
#include "platform/report/ReportError.h"
#include "platform/report/expressions/ExpressionContext.h"
#include "platform/report/expressions/TextTemplate.h"
#include "platform/report/expressions/Value.h"

#include <gtest/gtest.h>

#include <limits>

using namespace report;

namespace {

struct Case
{
    const char* name;
    const char* expression;
    const char* expected; // the value as text in the Turkish locale
};

class ExpressionTest : public ::testing::TestWithParam<Case>
{
protected:
    ExpressionTest()
    {
        // A fixed clock keeps Date, Time and Now repeatable. 2024 is a leap year, so the day after
        // 28 February is the 29th.
        context.setNow(QDateTime(QDate(2024, 2, 28), QTime(9, 30)));
        // A declared variable holds an expression, not a finished value: "2 * 3" makes Declared +
        // 1 equal 7, and a text needs its own apostrophes inside the string.
        context.setVariables({{QStringLiteral("Declared"), QStringLiteral("2 * 3")},
                              {QStringLiteral("Title"), QStringLiteral("'Başlık'")}});
        // The callback separates two answers: an empty QVariant means the name is known and its
        // value is null, while nullopt means the host does not know the name.
        context.setVariableCallback([](const QString& name) -> std::optional<QVariant> {
            if (name == QLatin1String("X")) return 21;
            if (name == QLatin1String("D")) return QDate(2024, 2, 28);
            if (name == QLatin1String("E")) return QDate(2024, 1, 31);
            if (name == QLatin1String("Empty")) return QVariant();
            return std::nullopt;
        });
        functions.add(QStringLiteral("Twice"), 1, 1, [](const QVariantList& a) { return a[0].toInt() * 2; });
        // The context receives the address of the registry, so the registry has to live as long as
        // the context uses it.
        context.setFunctions(&functions);
    }

    QString eval(const char* expression)
    {
        return value::toText(context.evaluate(QString::fromUtf8(expression)), context.formatSettings());
    }

    // Declared before context and therefore destroyed after it, which keeps the pointer given to
    // setFunctions valid.
    FunctionRegistry functions;
    ExpressionContext context;
};

// Some rows are chosen so that a wrong rule changes the answer. AndBindsBeforeOr is True as (1 = 2
// and 1 = 1) or 2 = 2, but would be False if "or" bound first. OrShortCircuits would fail with a
// division by zero if its right side ran. Round takes halves to the even neighbour, so 2.5 gives 2
// and 3.5 gives 4. Copy and Pos count from 1. Null swallows a number but counts as no text when
// joined to one.
const Case kCases[] = {
    {"IntegerArithmetic", "1 + 2 * 3", "7"},
    {"Parentheses", "-(2 + 3) * 2", "-10"},
    {"DivisionIsFloating", "7 / 2", "3,5"},
    {"IntegerDivision", "7 div 2", "3"},
    {"Modulo", "7 mod 3", "1"},
    {"FloatTimesInteger", "1.5 * 2", "3"},
    {"Concatenation", "'Sayfa ' + 5", "Sayfa 5"},
    {"QuotedApostrophe", "'it''s'", "it's"},
    {"Comparison", "2 > 1", "True"},
    {"NotEqual", "'a' <> 'a'", "False"},
    {"TextOrder", "'abc' < 'abd'", "True"},
    {"AndOr", "(1 = 1) and (2 <> 2) or (3 >= 3)", "True"},
    {"AndBindsBeforeOr", "1 = 2 and 1 = 1 or 2 = 2", "True"},
    {"Not", "not (1 > 2)", "True"},
    {"OrShortCircuits", "(1 < 2) or (1 / 0 = 1)", "True"},
    {"NumberAsCondition", "IIF(7 mod 2, 'odd', 'even')", "odd"},
    {"FormatFloatMask", "FormatFloat('#,##0.00', 1234.5)", "1.234,50"},
    {"FormatN", "Format('%2.2n', 1234.5)", "1.234,50"},
    {"FormatF", "Format('%2.0f', 12.6)", "13"},
    {"Copy", "Copy('Korvana', 2, 3)", "orv"},
    {"UpperCaseTurkish", "UpperCase('istanbul')", "İSTANBUL"},
    {"Length", "Length('abc')", "3"},
    {"Pos", "Pos('va', 'Korvana')", "4"},
    {"BankersRound", "Round(2.5)", "2"},
    {"RoundUp", "Round(3.5)", "4"},
    {"Trunc", "Trunc(-2.7)", "-2"},
    {"HostVariable", "X * 2", "42"},
    {"DeclaredVariable", "Declared + 1", "7"},
    {"DeclaredText", "Title + '!'", "Başlık!"},
    {"HostFunction", "Twice(4)", "8"},
    {"FunctionNamesIgnoreCase", "twice(5)", "10"},
    {"DatePlusDays", "D + 1", "29.02.2024"},
    {"DateMinusDate", "D - E", "28"},
    {"DelphiDayNumber", "FormatDateTime('dd.mm.yyyy', 45000)", "15.03.2023"},
    {"DelphiEpoch", "FormatDateTime('dd.mm.yyyy', 0)", "30.12.1899"},
    {"MonthOf", "MonthOf(D)", "2"},
    {"SystemDate", "Date", "28.02.2024"},
    {"SystemTime", "FormatDateTime('hh:nn', Time)", "09:30"},
    {"NowAsFunction", "FormatDateTime('dd.mm.yyyy hh:nn', Now())", "28.02.2024 09:30"},
    {"DateAsFunction", "Date() + 1", "29.02.2024"},
    {"ReferenceSyntax", "<X> + <Declared>", "27"},
    {"NullPropagates", "Empty + 1", ""},
    {"NullWithText", "'a' + Empty", "a"},
    {"BooleanLiteral", "True and not False", "True"},
};

TEST_P(ExpressionTest, evaluates)
{
    EXPECT_EQ(eval(GetParam().expression), QString::fromUtf8(GetParam().expected)) << GetParam().expression;
}

INSTANTIATE_TEST_SUITE_P(Table, ExpressionTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase
{
    const char* name;
    const char* expression;
    const char* messagePart;
};

class ExpressionErrorTest : public ::testing::TestWithParam<ErrorCase>
{
};

// The smallest 64-bit integer is built as -9223372036854775807 - 1, because its digits without the
// sign exceed the largest integer. Divided by -1 it would be one past that largest value, and in
// C++ both the division and the remainder are undefined, so they have to be caught before they
// run. The words inf and nan are refused although common number parsers accept them.
const ErrorCase kErrors[] = {
    {"MissingOperand", "1 +", "Unexpected end"},
    {"TrailingToken", "1 2", "Unexpected '2'"},
    {"UnknownFunction", "Nothing(1)", "Unknown function 'Nothing'"},
    {"UnknownVariable", "Missing", "Unknown variable 'Missing'"},
    {"DivisionByZero", "1 / 0", "Division by zero"},
    {"Unterminated", "'abc", "Unterminated string"},
    {"ArgumentCount", "Copy('a')", "Wrong number of arguments to Copy"},
    {"AggregateOutsideReport", "SUM(1, MasterData1)", "Aggregates can be used only"},
    {"FieldOutsideReport", "<DS.\"F\">", "Data set 'DS' is not available"},
    {"NotANumber", "'abc' * 2", "'abc' is not a number"},
    {"InfIsNoNumber", "'inf' * 2", "'inf' is not a number"},
    {"NanIsNoNumber", "'nan' - 1", "'nan' is not a number"},
    {"SmallestIntegerDivMinusOne", "(-9223372036854775807 - 1) div -1", "Integer overflow"},
    {"SmallestIntegerModMinusOne", "(-9223372036854775807 - 1) mod -1", "Integer overflow"},
    {"RoundOutOfRange", "Round(1e300)", "Integer overflow"},
    {"TruncOutOfRange", "Trunc(-1e19)", "Integer overflow"},
    {"DivByHugeFloat", "1 div 1e30", "Integer overflow"},
};

TEST_P(ExpressionErrorTest, failsWithAClearMessage)
{
    // A bare context has no variables, host functions or data sets, which is what the rows about
    // unknown names and missing data sets rely on.
    ExpressionContext context;
    try {
        context.evaluate(QString::fromUtf8(GetParam().expression));
        FAIL() << "no error for " << GetParam().expression;
    } catch (const ExpressionError& e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(GetParam().messagePart)))
            << e.message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ExpressionErrorTest, ::testing::ValuesIn(kErrors),
                         [](const auto& info) { return std::string(info.param.name); });

// Addition and negation wrap in two's complement: the largest integer plus 1 gives the smallest,
// and negating the smallest gives itself. Dividing the smallest by 1 is fine; the overflow error
// is for -1. TEST does not use the fixture class of the same name, so a context is created here.
TEST(ExpressionTest, integerArithmeticWrapsAround)
{
    ExpressionContext context;
    EXPECT_EQ(context.evaluate(QStringLiteral("9223372036854775807 + 1")).toLongLong(),
              std::numeric_limits<qlonglong>::min());
    EXPECT_EQ(context.evaluate(QStringLiteral("-(-9223372036854775807 - 1)")).toLongLong(),
              std::numeric_limits<qlonglong>::min());
    EXPECT_EQ(context.evaluate(QStringLiteral("(-9223372036854775807 - 1) div 1")).toLongLong(),
              std::numeric_limits<qlonglong>::min());
}

struct DeepCase
{
    const char* name;
    // A function instead of a stored text, so the long input is built only when its test runs.
    QString (*build)();
};

// Nesting is refused before it can exhaust the stack.
const DeepCase kTooDeep[] = {
    {"Parentheses", [] { return QString(11000, u'(') + u'1' + QString(11000, u')'); }},
    {"Iif",
     [] { return QStringLiteral("IIF(1,").repeated(8750) + u'1' + QStringLiteral(",1)").repeated(8750); }},
    {"Negations", [] { return QString(88000, u'-') + u'1'; }},
    {"Nots", [] { return QStringLiteral("not ").repeated(75000) + u'1'; }},
    {"JustPastTheBound", [] { return QString(201, u'(') + u'1' + QString(201, u')'); }},
};

class DeepExpressionTest : public ::testing::TestWithParam<DeepCase>
{
};

// Only parse is called, so the refusal has to come before any evaluation.
TEST_P(DeepExpressionTest, isRefusedWithTheParserError)
{
    try {
        Expression::parse(GetParam().build());
        FAIL() << "no error";
    } catch (const ExpressionError& e) {
        EXPECT_TRUE(e.message().startsWith(QLatin1String("Expression nested deeper than 200 levels")))
            << e.message().left(200).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DeepExpressionTest, ::testing::ValuesIn(kTooDeep),
                         [](const auto& info) { return std::string(info.param.name); });

// Counterpart of the refused cases: 200 levels pass where 201 fail. An even number of minus signs
// leaves 7 positive.
TEST(ExpressionTest, nestingWithinTheBoundAndLongChainsEvaluate)
{
    ExpressionContext context;
    EXPECT_EQ(context.evaluate(QString(200, u'(') + u'7' + QString(200, u')')).toInt(), 7);
    EXPECT_EQ(context.evaluate(QStringLiteral("-").repeated(200) + u'7').toInt(), 7);

    // A chain of operators on one level does not count as nesting, however long. The 1 followed by
    // 75000 times "+1" gives 75001, and the queries after it have to cope with the same chain.
    const auto sum = Expression::parse(u'1' + QStringLiteral("+1").repeated(75000));
    EXPECT_EQ(sum->evaluate(context).toLongLong(), 75001);
    EXPECT_TRUE(sum->aggregates().empty());
    EXPECT_FALSE(sum->usesVariable({QStringLiteral("Page#")}));

    // The repeated part is true for "and" and false for "or", so short-circuiting cannot stop
    // early and the last comparison decides the result.
    EXPECT_TRUE(context.evaluate(QStringLiteral("1=1 and ").repeated(5000) + QStringLiteral("2=2")).toBool());
    EXPECT_FALSE(
        context.evaluate(QStringLiteral("1=1 and ").repeated(5000) + QStringLiteral("2=3")).toBool());
    EXPECT_TRUE(context.evaluate(QStringLiteral("1=2 or ").repeated(5000) + QStringLiteral("2=2")).toBool());
    EXPECT_EQ(context.evaluate(QStringLiteral("3") + QStringLiteral(" * 1").repeated(5000)).toLongLong(), 3);
}

TEST(TextTemplateTest, splitsLiteralsAndNestedExpressions)
{
    ExpressionContext context;
    // The callback turns the value of each bracketed expression into text, while literal parts
    // pass through as they are.
    auto render = [&](const char* text) {
        return TextTemplate::parse(QString::fromUtf8(text)).render(context, [&](const QVariant& v) {
            return value::toText(v, context.formatSettings());
        });
    };
    EXPECT_EQ(render("Toplam: [1 + 2] TL"), QStringLiteral("Toplam: 3 TL"));
    // Brackets inside a quoted text do not end the expression, so the parser has to follow the
    // apostrophes to find the closing one.
    EXPECT_EQ(render("[IIF(1 = 1, '[x]', 'y')]"), QStringLiteral("[x]"));
    EXPECT_EQ(render("no [bracket"), QStringLiteral("no [bracket"));
    EXPECT_EQ(render("empty [] stays"), QStringLiteral("empty [] stays"));
    EXPECT_FALSE(TextTemplate::parse(QStringLiteral("plain")).hasExpressions());
    // A faulty expression is reported by parse already, before anything is rendered.
    EXPECT_THROW(TextTemplate::parse(QStringLiteral("[1 +]")), ExpressionError);
}

} // namespace
