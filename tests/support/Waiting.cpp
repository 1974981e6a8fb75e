/*
 * Puts a deadline on a test's waits for threads and child processes and turns an overrun into a
 * test failure. A gate shares its flag and arrival count between threads under one mutex; a child
 * is looked for with waitpid, and its stored pid drops to 0 once the wait is over, which tells the
 * destructor that nothing is left to kill.
 */
#include "Waiting.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <chrono>
#include <thread>

#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

Gate::Gate(std::string what)
    : m_what(std::move(what))
{
}

void Gate::Open()
{
    {
        const std::lock_guard lock(m_mutex);
        m_open = true;
    }
    m_changed.notify_all();
}

bool Gate::IsOpen() const
{
    const std::lock_guard lock(m_mutex);
    return m_open;
}

int Gate::Arrived() const
{
    const std::lock_guard lock(m_mutex);
    return m_arrived;
}

bool Gate::Wait(const std::function<void()>& meanwhile)
{
    // Fixed once, before the loop, so that however many short slices follow, together they keep to
    // one bound.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHangGuardMs);
    // With something to do between looks, it is done every millisecond or so; else one wait does.
    const auto slice = meanwhile ? std::chrono::milliseconds(1) : std::chrono::milliseconds(kHangGuardMs);
    std::unique_lock lock(m_mutex);
    ++m_arrived;
    for (;;) {
        if (m_changed.wait_until(
                lock, std::min(until, std::chrono::steady_clock::now() + slice), [this] { return m_open; }))
            return true;
        if (std::chrono::steady_clock::now() >= until)
            break;
        if (meanwhile) {
            // The callback may itself call Open() or IsOpen(), which take this same non-recursive
            // mutex and would otherwise deadlock.
            lock.unlock();
            meanwhile();
            lock.lock();
        }
    }
    lock.unlock();
    ADD_FAILURE() << "nothing opened the gate of " << m_what << " within " << kHangGuardMs / 1000 << " s";
    return false;
}

ChildProcess::ChildProcess(pid_t pid)
    : m_pid(pid)
{
}

ChildProcess::~ChildProcess()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
}

::testing::AssertionResult ChildProcess::Wait(int& status, const std::string& what, int guardMs)
{
    if (m_pid <= 0)
        return ::testing::AssertionFailure() << "no child process for " << what;
    // The child's end is awaited on its process descriptor; where the kernel has none to give, it is looked for every
    // few milliseconds.
    const QDeadlineTimer deadline(guardMs);
    const int descriptor = int(::syscall(SYS_pidfd_open, m_pid, 0));
    for (;;) {
        // Looked for before the deadline is checked, so a child that ended just at the bound still
        // counts as ended.
        const pid_t ended = ::waitpid(m_pid, &status, WNOHANG);
        if (ended == m_pid || ended < 0) {
            if (descriptor >= 0)
                ::close(descriptor);
            // Cleared on an error too: the system may give a reaped pid to another process, which
            // the destructor would then kill.
            m_pid = 0;
            if (ended < 0)
                return ::testing::AssertionFailure() << "the child process of " << what << " cannot be waited for";
            return ::testing::AssertionSuccess();
        }
        if (deadline.hasExpired())
            break;
        if (descriptor >= 0) {
            // At least 1 ms, since a poll of 0 would return at once and spin through the last
            // fraction of the bound.
            pollfd end { descriptor, POLLIN, 0 };
            ::poll(&end, 1, int(std::max<qint64>(1, deadline.remainingTime())));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    if (descriptor >= 0)
        ::close(descriptor);
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = 0;
    return ::testing::AssertionFailure() << "the child process of " << what << " did not end within " << guardMs / 1000
                                         << " s; killed";
}

} // namespace TestSupport
