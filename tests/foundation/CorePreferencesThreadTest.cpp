/*
 * Four threads write to one preferences store and read from it at the same time, each ending on
 * the value 49 under its own key. Once they are joined, the store is reset and loaded again, and
 * the keys are read back from that fresh load.
 */
#include "foundation/CorePreferences.h"
#include "foundation/GlobalMethods.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

// Workers read the debug flag and other keys while the main thread writes: the store must stay consistent.
TEST(CorePreferencesThreads, ConcurrentReadsAndWritesKeepEveryValue)
{
    TestSupport::TempDir dir;
    qputenv("TARNWICK_PREFS_DIR", dir.path().toUtf8());
    CorePreferences::ResetForTests();
    CorePreferences::Load();

    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([t] {
            for (int i = 0; i < 50; ++i) {
                // No two threads share a key, so however they interleave, the last write to each
                // key is 49.
                CorePreferences::SetPrefsValue(QString("Worker%1").arg(t), double(i));
                GlobalMethods::DebuggingEnabledVBK();
                CorePreferences::GetPrefsNumberValue("ProxyPort");
            }
        });
    }
    for (std::thread& w : workers)
        w.join();

    CorePreferences::ResetForTests();
    CorePreferences::Load();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(CorePreferences::GetPrefsNumberValue(QString("Worker%1").arg(t)), 49);
    CorePreferences::ResetForTests();
}
