#include "platform/ToolkitEndBound.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

ToolkitEndBound::ToolkitEndBound(bool armed, std::chrono::milliseconds bound)
    : m_armed(armed)
    , m_bound(bound)
{
}

ToolkitEndBound::~ToolkitEndBound()
{
    if (!m_armed)
        return;
    // Detached: a process that ends in time takes the thread with it. The thread touches nothing that the process's
    // end destroys.
    std::thread([code = m_code, bound = m_bound] {
        std::this_thread::sleep_for(bound);
        std::fputs("Tarnwick 2: the window system's connection did not end; the program ends without it.\n", stderr);
        std::fflush(nullptr);
        std::_Exit(code);
    }).detach();
}
