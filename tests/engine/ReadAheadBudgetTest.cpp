// Which images of a batch run may begin their work, by the memory each will hold, and in which order.
#include "engine/ReadAheadBudget.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Images of the given sizes and costs (no cost: the list's order), one thread unless told.
ReadAheadBudget budgetOf(const std::vector<qint64>& bytes, const std::vector<qint64>& costs = {}, int threads = 1,
    qint64 limit = 100, int window = 8)
{
    ReadAheadBudget budget(int(bytes.size()), limit, window, threads);
    for (size_t i = 0; i < bytes.size(); ++i)
        budget.SetEstimate(int(i), bytes[i], costs.empty() ? 0 : costs[i]);
    return budget;
}

} // namespace

TEST(ReadAheadBudget, APictureLargerThanTheLimitBeginsOnceNothingBeforeItIsHeld)
{
    ReadAheadBudget budget = budgetOf({ 30, 150, 60, 10 });
    EXPECT_EQ(budget.Begin(0), 0);
    EXPECT_EQ(budget.Begin(0), -1); // images 2 and 3 would fit, but not beside image 1 once image 0 is done
    budget.Finished(0, 5); // its output is held until the run has it
    EXPECT_EQ(budget.Begin(0), -1);
    budget.Release(0);
    EXPECT_EQ(budget.Begin(1), 1); // alone, whatever its size
    EXPECT_EQ(budget.Begin(1), -1);
    budget.Finished(1, 20);
    EXPECT_EQ(budget.Begin(1), 2);
    EXPECT_EQ(budget.Begin(1), 3);
    EXPECT_EQ(budget.Held(), 90);
}

// While the image the run needs next waits for memory, a later one may begin in what is free now, only when it
// leaves that image its room once the ones before it are done.
TEST(ReadAheadBudget, ALaterImageBeginsOnlyWhereItKeepsNoEarlierOneWaiting)
{
    struct Case
    {
        qint64 running, waiting, later;
        bool laterBegins;
    } cases[] = {
        { 70, 50, 20, true }, // 90 now; 70 once the first is done
        { 70, 50, 40, false }, // does not fit now
        { 30, 80, 25, false }, // fits now (55), but would keep the 80 waiting (105)
        { 50, 60, 10, true },
    };
    for (const Case& c : cases) {
        ReadAheadBudget budget = budgetOf({ c.running, c.waiting, c.later });
        ASSERT_EQ(budget.Begin(0), 0);
        EXPECT_EQ(budget.Begin(0), c.laterBegins ? 2 : -1) << c.running << " " << c.waiting << " " << c.later;
    }
}

TEST(ReadAheadBudget, NothingBeginsBeyondTheWindowOrBeforeTheFirstWaitingImagesEstimate)
{
    ReadAheadBudget budget(4, 100, 2, 1);
    budget.SetEstimate(1, 10, 0);
    EXPECT_EQ(budget.Begin(0), -1); // image 0's estimate is not known yet
    budget.SetEstimate(0, 10, 0);
    budget.SetEstimate(2, 10, 0);
    budget.SetEstimate(3, 10, 0);
    EXPECT_EQ(budget.Begin(0), 0);
    EXPECT_EQ(budget.Begin(0), 1);
    EXPECT_EQ(budget.Begin(0), -1); // image 2 lies beyond the run's next two
    EXPECT_EQ(budget.Begin(1), 2);
}

// The run's next image comes first, unless one further on takes longer than the work before it spread over the
// threads: that one begins first, so that the run does not end, or wait, on it alone.
TEST(ReadAheadBudget, ALongImageFurtherOnBeginsFirstOnlyWhenItWouldOtherwiseBeLate)
{
    struct Case
    {
        qint64 lastCost;
        std::vector<int> order;
    } cases[] = {
        { 100, { 4, 0, 1, 2, 3 } }, // 100 against 40 of work before it on two threads
        { 30, { 0, 4, 1, 2, 3 } }, // as urgent as the first: the first goes first
        { 10, { 0, 1, 2, 3, 4 } },
    };
    for (const Case& c : cases) {
        ReadAheadBudget budget = budgetOf({ 1, 1, 1, 1, 1 }, { 10, 10, 10, 10, c.lastCost }, 2);
        std::vector<int> order;
        for (int i = budget.Begin(0); i >= 0; i = budget.Begin(0))
            order.push_back(i);
        EXPECT_EQ(order, c.order) << c.lastCost;
    }
}
