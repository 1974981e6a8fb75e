// The toolkit's end, bounded: a process whose end hangs past the bound ends with the program's exit code; one that
// ends in time ends as it would have, and an unarmed bound never ends a process.
#include "platform/ToolkitEndBound.h"

#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

struct Ending
{
    const char* what;
    bool armed;
    bool hangs; // the end after the bound's object never comes
    int status; // the exit status the process ends with
};

} // namespace

TEST(ToolkitEndBound, AHungEndEndsWithTheExitCodeAndAnEndInTimeIsTheProcesssOwn)
{
    for (const Ending& e : { Ending { "a hung end", true, true, 7 }, Ending { "an end in time", true, false, 3 },
             Ending { "unarmed, in time", false, false, 3 } }) {
        const pid_t child = fork();
        if (child == 0) {
            {
                ToolkitEndBound bound(e.armed, 200ms);
                bound.SetExitCode(7);
            }
            if (e.hangs)
                for (;;)
                    std::this_thread::sleep_for(1s);
            // Unarmed, the process outlives the bound and still ends as it would have.
            std::this_thread::sleep_for(e.armed ? 0ms : 400ms);
            _exit(3);
        }
        TestSupport::ChildProcess process(child);
        int status = 0;
        ASSERT_TRUE(process.Wait(status, e.what));
        EXPECT_TRUE(WIFEXITED(status)) << e.what;
        EXPECT_EQ(WEXITSTATUS(status), e.status) << e.what;
    }
}
