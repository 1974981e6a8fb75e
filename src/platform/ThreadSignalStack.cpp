/*
 * Maps a signal stack for the calling thread unless it has one, and takes it down again in the
 * destructor. The setting belongs to a thread, so the object must be destroyed on the thread that
 * made it.
 */
#include "platform/ThreadSignalStack.h"

#include <algorithm>
#include <csignal>
#include <sys/mman.h>
#include <unistd.h>

namespace {

size_t stackSize()
{
    // Room for the report writer's backtrace, above the system's minimum.
    return std::max<size_t>(size_t(SIGSTKSZ), 64 * 1024);
}

} // namespace

ThreadSignalStack::ThreadSignalStack()
{
    stack_t current {};
    if (::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE))
        return;
    void* memory = ::mmap(nullptr, stackSize(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (memory == MAP_FAILED)
        return;
    stack_t stack {};
    stack.ss_sp = memory;
    stack.ss_size = stackSize();
    if (::sigaltstack(&stack, nullptr) != 0) {
        ::munmap(memory, stackSize());
        return;
    }
    m_stack = memory;
}

ThreadSignalStack::~ThreadSignalStack()
{
    if (!m_stack)
        return;
    // The stack is switched off before its memory is unmapped, or a signal could run on unmapped
    // pages.
    stack_t off {};
    off.ss_flags = SS_DISABLE;
    ::sigaltstack(&off, nullptr);
    ::munmap(m_stack, stackSize());
}
