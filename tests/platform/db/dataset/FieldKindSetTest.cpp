/*
 * Checks that a set of field kinds can be built at compile time, queried and combined by union and
 * difference.
 */
#include "platform/db/dataset/FieldKindSet.h"

#include <gtest/gtest.h>

namespace {

TEST(FieldKindSetTest, ListsAndCombinations)
{
    using db::FieldKind;
    constexpr db::FieldKindSet set{FieldKind::Integer, FieldKind::Memo};
    EXPECT_TRUE(set.contains(FieldKind::Integer));
    EXPECT_TRUE(set.contains(FieldKind::Memo));
    EXPECT_FALSE(set.contains(FieldKind::Unknown));
    // Even Unknown must be absent from an empty set, so it needs a bit of its own or special
    // handling.
    EXPECT_FALSE(db::FieldKindSet{}.contains(FieldKind::Unknown));
    EXPECT_EQ(db::NumericKinds - db::FloatKinds, db::IntegerKinds);
    EXPECT_TRUE((db::IntegerKinds | db::FieldKindSet{FieldKind::Boolean}).contains(FieldKind::Boolean));
    EXPECT_FALSE(db::NumericKinds.contains(FieldKind::Boolean));
}

} // namespace
