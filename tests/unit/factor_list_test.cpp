// The factor list: ascending order, merged multiplicities, and a full list
// that keeps count of what it could not record instead of looking complete.
#include "factor/factor_list.h"

#include <gtest/gtest.h>

#include "factor_values.h"

using factor_values::describe;

TEST(FactorList, KeepsAscendingOrderAndMergesEqualValues) {
    FactorList list;
    const u64 values[] = {101, 7, 4294967311ull, 7, 3, 101, 7};
    for (u64 v : values) list_add(list, bn_from_u64(v), FACTOR_PROVEN_PRIME, 1);
    list_add(list, bn_from_u64(3), FACTOR_PROBABLE_PRIME, 4);  // a later status does not replace the first
    EXPECT_EQ(describe(list), "3^5 7^3 101^2 4294967311");
    EXPECT_TRUE(list_complete(list));
}

TEST(FactorList, FullListCountsUnrecordedFactorsAndIsNotComplete) {
    FactorList list;
    for (u64 v = 1; v <= FACTOR_LIST_MAX; ++v) ASSERT_TRUE(list_add(list, bn_from_u64(1000 + 2 * v), 1, 1));
    EXPECT_FALSE(list_add(list, bn_from_u64(5), FACTOR_PROVEN_PRIME, 3));      // smaller than all
    EXPECT_FALSE(list_add(list, bn_from_u64(99999), FACTOR_PROVEN_PRIME, 1));  // larger than all
    EXPECT_TRUE(list_add(list, bn_from_u64(1002), FACTOR_PROVEN_PRIME, 2));    // present: still grows
    EXPECT_EQ(list.count, FACTOR_LIST_MAX);
    EXPECT_EQ(list.unrecorded, 4);
    EXPECT_EQ(list.entry[0].multiplicity, 3);
    EXPECT_EQ(bn_cmp(list.entry[0].value, bn_from_u64(1002)), 0);
    EXPECT_FALSE(list_complete(list));
}

TEST(FactorList, UnfactoredEntryMakesListIncomplete) {
    FactorList list;
    list_add(list, bn_from_u64(3), FACTOR_PROVEN_PRIME, 1);
    EXPECT_TRUE(list_complete(list));
    list_add(list, factor_values::big("340282366920938463463374607431768211457"), FACTOR_UNFACTORED, 1);
    EXPECT_FALSE(list_complete(list));
    list_clear(list);
    EXPECT_EQ(list.count, 0);
    EXPECT_TRUE(list_complete(list));
}
