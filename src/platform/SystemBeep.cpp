#include "platform/SystemBeep.h"

#include <mutex>

namespace SystemBeep {

namespace {
std::mutex g_mutex;
Handler g_handler;
} // namespace

void Beep()
{
    Handler handler;
    {
        std::lock_guard lock(g_mutex);
        handler = g_handler;
    }
    if (handler)
        handler();
}

Handler SetHandler(Handler handler)
{
    std::lock_guard lock(g_mutex);
    Handler old = std::move(g_handler);
    g_handler = std::move(handler);
    return old;
}

} // namespace SystemBeep
