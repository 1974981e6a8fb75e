// The read-ahead budget of a batch run: imports take their memory in list order and within the limit, except one
// alone, which takes what it needs.
#include "engine/ReadAheadBudget.h"

#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

TEST(ReadAheadBudget, ImportsTakeTheirTurnsInOrderAndWithinTheLimit)
{
    ReadAheadBudget budget(100);
    EXPECT_FALSE(budget.TryTake(1, 10)); // import 0 first
    EXPECT_TRUE(budget.TryTake(0, 150)); // alone: a picture larger than the budget is still read
    EXPECT_FALSE(budget.TryTake(1, 10)); // nothing fits beside it
    budget.Change(-150);
    EXPECT_TRUE(budget.TryTake(1, 60));
    EXPECT_FALSE(budget.TryTake(2, 50));
    EXPECT_TRUE(budget.TryTake(2, 40)); // exactly the limit
    budget.Change(-90); // import 1's decoder buffers are gone, its picture of 10 stays
    EXPECT_FALSE(budget.TryTake(3, 91));
    EXPECT_TRUE(budget.TryTake(3, 90));
}

// Imports given on threads that start in the reverse order, each taking the whole budget and giving it back once
// through: they pass in list order, one at a time. A closed budget lets a waiting import go without its share.
TEST(ReadAheadBudgetThread, WaitingImportsPassInListOrderAndAClosedBudgetLetsThemGo)
{
    ReadAheadBudget budget(100);
    std::mutex mutex;
    std::vector<int> passed;
    std::vector<std::thread> imports;
    for (int order = 3; order >= 0; --order)
        imports.emplace_back([&, order] {
            ASSERT_TRUE(budget.Take(order, 100));
            {
                std::lock_guard lock(mutex);
                passed.push_back(order);
            }
            budget.Change(-100);
        });
    for (std::thread& t : imports)
        t.join();
    EXPECT_EQ(passed, std::vector<int>({ 0, 1, 2, 3 }));

    bool taken = true;
    std::thread late([&] { taken = budget.Take(5, 10); }); // import 4 never comes
    budget.Close();
    late.join();
    EXPECT_FALSE(taken);
    EXPECT_FALSE(budget.TryTake(4, 10));
}
