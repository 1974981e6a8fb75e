#pragma once

// An alternate signal stack for the calling thread while the object lives. A fatal-signal handler runs on the
// stack of the thread that failed; after a stack overflow that stack has no room left, so without a stack of its
// own the crash report is never written. The main thread gets one when the crash handlers are installed; every
// thread the program starts holds one of these for its whole life.
class ThreadSignalStack
{
public:
    ThreadSignalStack();
    ~ThreadSignalStack();
    ThreadSignalStack(const ThreadSignalStack&) = delete;
    ThreadSignalStack& operator=(const ThreadSignalStack&) = delete;

private:
    // Null when the thread had a stack of its own already (left in place) or none could be had.
    void* m_stack = nullptr;
};
