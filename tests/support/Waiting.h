#pragma once

#include "support/TestSupport.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include <sys/types.h>

#include <gtest/gtest.h>

// Waits of a test that end in a pass or a failure that names what was waited for, never in a hang: every one has a
// bound (the hang guard unless told), and whatever a test holds back is let go when the test leaves, also by a failed
// assertion.
namespace TestSupport {

// A point where a test's worker threads wait until the test lets them go. Declare the gate before whatever waits for
// those workers as it goes (a pool, a read-ahead, a thread's owner) and an OpenAtEnd of it after, so that a test that
// fails early opens the gate before that wait begins.
class Gate
{
public:
    // `what`: what the workers wait for, for the failure when nothing opens the gate.
    explicit Gate(std::string what);
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    void Open();
    bool IsOpen() const;
    // How many waits have begun at the gate, open or not.
    int Arrived() const;
    // On a worker: returns once the gate is open, or fails the test naming it (and returns false) at the hang guard.
    // `meanwhile` is called between looks, outside the gate's lock: an interruption point, so that a kill of the
    // worker still ends the wait.
    bool Wait(const std::function<void()>& meanwhile = {});

private:
    const std::string m_what;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    int m_arrived = 0;
};

// Opens the gate when it goes: the scope guard of a gate.
class OpenAtEnd
{
public:
    explicit OpenAtEnd(Gate& gate)
        : m_gate(gate)
    {
    }
    ~OpenAtEnd() { m_gate.Open(); }
    OpenAtEnd(const OpenAtEnd&) = delete;
    OpenAtEnd& operator=(const OpenAtEnd&) = delete;

private:
    Gate& m_gate;
};

// A child process of the test (from fork): killed and reaped when the object goes unless it was waited for, so that a
// test that fails early leaves no process behind holding the test's output open.
class ChildProcess
{
public:
    explicit ChildProcess(pid_t pid);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Waits until the child ends and gives its status; at the bound the child is killed and the failure names `what`.
    ::testing::AssertionResult Wait(int& status, const std::string& what, int guardMs = kHangGuardMs);

private:
    pid_t m_pid;
};

} // namespace TestSupport
