// The sale page's set of selected uids against the standard set, through growth, erasing
// (entries moved back into the holes, around the end of the block) and the one uid kept apart.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "Screens/Equipment/UidSet.h"

namespace {

TEST(UidSetTest, AgreesWithTheStandardSetThroughRandomChanges)
{
    const uint64_t all = ~uint64_t(0);
    // Uids that count up as the server's do, a few spread ones, and the largest.
    for (uint64_t span : {uint64_t(8), uint64_t(40), uint64_t(3000)}) {
        std::mt19937_64 random(span);
        std::vector<uint64_t> pool;
        for (uint64_t i = 0; i < span; ++i)
            pool.push_back(100000 + i);
        pool.insert(pool.end(), {0, 1, all, all - 1, uint64_t(1) << 63});
        UidSet set;
        std::set<uint64_t> reference;
        for (int step = 0; step < 40000; ++step) {
            const uint64_t uid = pool[random() % pool.size()];
            if (random() % 3 == 0) {
                ASSERT_EQ(set.erase(uid), reference.erase(uid) == 1) << span << " " << step;
            } else {
                ASSERT_EQ(set.insert(uid), reference.insert(uid).second) << span << " " << step;
            }
            ASSERT_EQ(set.size(), reference.size());
            if (step % 97 == 0) {
                for (uint64_t each : pool)
                    ASSERT_EQ(set.contains(each), reference.count(each) == 1) << span << " " << step << " " << each;
            }
        }
        set.clear();
        EXPECT_TRUE(set.empty());
        for (uint64_t each : pool)
            EXPECT_FALSE(set.contains(each));
        EXPECT_TRUE(set.insert(all));
        EXPECT_TRUE(set.contains(all));
        EXPECT_FALSE(set.contains(all - 1));
    }
}

} // namespace
