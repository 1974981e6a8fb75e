/*
 * Checks the range, spread and seeding of Random by drawing many numbers. Fixed seeds make the
 * range and spread tests repeat the same draws on each run.
 */
#include "foundation/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

TEST(Random, DrawsCoverEveryWholeNumberOfTheRangeAndNoOther)
{
    struct Case
    {
        int low;
        int high;
    };
    // The temporary-name alphabet, a range around zero, a single value, and bounds given the wrong way round.
    const Case cases[] = { { 0, 35 }, { -3, 3 }, { 5, 5 }, { 10, 7 } };
    Random random(20150304);
    for (const Case& c : cases) {
        const int low = std::min(c.low, c.high);
        const int high = std::max(c.low, c.high);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = random.InRange(c.low, c.high);
            ASSERT_TRUE(v >= low && v <= high) << v << " from " << c.low << ".." << c.high;
            seen.insert(v);
        }
        // With no value outside the bounds, the count of distinct values proves full coverage: 10
        // and 7 swapped give 7 to 10, so 4.
        EXPECT_EQ(int(seen.size()), high - low + 1) << c.low << ".." << c.high;
    }
}

TEST(Random, NumbersStayBelowOneAndSpreadOverTheWholeInterval)
{
    Random random(7);
    int tenths[10] = {};
    for (int i = 0; i < 5000; ++i) {
        const double v = random.Number();
        ASSERT_TRUE(v >= 0.0 && v < 1.0) << v;
        // A draw of 0.37 lands in slot 3; the check above keeps the index at 9 or less.
        ++tenths[int(v * 10)];
    }
    // An even spread puts about 500 draws in each tenth, so 300 leaves room for chance.
    for (int t = 0; t < 10; ++t)
        EXPECT_GT(tenths[t], 300) << "tenth " << t;
}

TEST(Random, ASeedRepeatsItsSequenceAndTheSystemSeedDoesNot)
{
    const auto draws = [](Random& random) {
        std::vector<int> values;
        for (int i = 0; i < 32; ++i)
            values.push_back(random.InRange(0, 1000000));
        return values;
    };
    Random a(42), b(42), fresh1, fresh2;
    EXPECT_EQ(draws(a), draws(b));
    EXPECT_NE(draws(fresh1), draws(fresh2));
}
