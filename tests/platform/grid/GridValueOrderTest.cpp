/*
 * Checks how compareGridValues orders two cell values, using a table of value pairs run through
 * one parameterized test. Each pair is compared both ways round, so a case fails when the order
 * holds in one direction but not in the other.
 */
#include "platform/grid/model/LocalRowsProxy.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

struct OrderCase
{
    const char* name;
    QVariant left;
    QVariant right;
    int order; // of left against right
};

void PrintTo(const OrderCase& c, std::ostream* out)
{
    *out << c.name;
}

class GridValueOrder : public ::testing::TestWithParam<OrderCase>
{
};

TEST_P(GridValueOrder, ComparesBothWays)
{
    const OrderCase& c = GetParam();
    EXPECT_EQ(grid::compareGridValues(c.left, c.right), c.order);
    EXPECT_EQ(grid::compareGridValues(c.right, c.left), -c.order);
}

// Converted to double it rounds to 2^53, which is big - 1, so a comparison through doubles would
// give 0 where 1 is expected.
const qlonglong big = (1LL << 53) + 1; // no double holds it

INSTANTIATE_TEST_SUITE_P(
    Values, GridValueOrder,
    ::testing::Values(OrderCase{"Ints", 1, 2, -1}, OrderCase{"IntAndLongLong", 2, qlonglong(2), 0},
                      OrderCase{"LongLongsBeyondDoubles", big, big - 1, 1},
                      OrderCase{"IntAndDouble", 1, 1.5, -1}, OrderCase{"WholeDoubleAndInt", 2.0, 2, 0},
                      OrderCase{"LongLongAndDouble", qlonglong(-3), -2.5, -1},
                      OrderCase{"NegativeAndPositiveZero", -0.0, 0.0, 0},
                      OrderCase{"NullBeforeNumber", QVariant(), 0, -1},
                      OrderCase{"TypedNullBeforeNumber", QVariant(QMetaType::fromType<int>()), -5, -1},
                      OrderCase{"NullsAlike", QVariant(QMetaType::fromType<double>()), QVariant(), 0},
                      OrderCase{"BooleanAsNumber", true, 0, 1}, OrderCase{"UnsignedAndInt", 7u, 8, -1},
                      OrderCase{"FloatAndDouble", 1.5f, 1.25, 1},
                      OrderCase{"Dates", QDate(2024, 1, 5), QDate(2024, 1, 6), -1},
                      OrderCase{"TextsWithoutCase", QString("ılık"), QString("ILIK"), 0},
                      OrderCase{"TextsInTurkishOrder", QString("çift"), QString("Deniz"), -1}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

} // namespace
