// Which images of a batch run may begin their work, by the memory each will hold.
#include "engine/ReadAheadBudget.h"

#include <gtest/gtest.h>

namespace {

ReadAheadBudget budgetOf(std::initializer_list<qint64> estimates, qint64 limit = 100, int window = 8)
{
    ReadAheadBudget budget(int(estimates.size()), limit, window);
    int index = 0;
    for (const qint64 bytes : estimates)
        budget.SetEstimate(index++, bytes);
    return budget;
}

} // namespace

TEST(ReadAheadBudget, TheLargestThatFitsBeginsFirstAndAPictureLargerThanTheLimitStillBegins)
{
    ReadAheadBudget budget = budgetOf({ 30, 150, 60, 10 });
    EXPECT_EQ(budget.Begin(0), 2); // the largest that leaves image 0 its room
    EXPECT_EQ(budget.Begin(0), 0);
    EXPECT_EQ(budget.Begin(0), -1); // image 3 would fit, but not beside image 1 once 0 and 2 are done
    budget.Hold(0, 5); // done: their outputs are held until the run has them
    budget.Hold(2, 5);
    EXPECT_EQ(budget.Begin(0), -1);
    budget.Release(0);
    EXPECT_EQ(budget.Begin(1), 1); // nothing before it held: it begins, whatever its size
    EXPECT_EQ(budget.Begin(1), -1);
    budget.Hold(1, 20);
    EXPECT_EQ(budget.Begin(1), 3);
    EXPECT_EQ(budget.Held(), 35);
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
    ReadAheadBudget budget(4, 100, 2);
    budget.SetEstimate(1, 10);
    EXPECT_EQ(budget.Begin(0), -1); // image 0's estimate is not known yet
    budget.SetEstimate(0, 10);
    budget.SetEstimate(2, 10);
    budget.SetEstimate(3, 10);
    EXPECT_EQ(budget.Begin(0), 0);
    EXPECT_EQ(budget.Begin(0), 1);
    EXPECT_EQ(budget.Begin(0), -1); // image 2 lies beyond the run's next two
    EXPECT_EQ(budget.Begin(1), 2);
}
