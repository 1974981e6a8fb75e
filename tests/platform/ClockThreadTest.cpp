/*
 * Reads the clock from four threads at once, 1000 times each.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(ClockThreads, ReadsFromManyThreadsAreMonotonicAndNeverZero)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            // Each thread compares only its own readings, and two equal ones in a row are allowed.
            double last = 0;
            for (int i = 0; i < 1000; ++i) {
                const double now = Clock::Microseconds();
                EXPECT_GT(now, 0);
                EXPECT_GE(now, last);
                last = now;
            }
        });
    for (auto& t : threads)
        t.join();
}
