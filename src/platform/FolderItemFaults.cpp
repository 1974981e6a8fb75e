#include "platform/FolderItemFaults.h"

#include <mutex>

namespace FolderItemFaults {

namespace {
std::mutex g_mutex;
Hook g_hook;
} // namespace

Hook SetHook(Hook hook)
{
    std::lock_guard lock(g_mutex);
    Hook old = std::move(g_hook);
    g_hook = std::move(hook);
    return old;
}

int Check(Step step, const QString& path)
{
    Hook hook;
    {
        std::lock_guard lock(g_mutex);
        if (!g_hook)
            return 0;
        hook = g_hook;
    }
    return hook(step, path);
}

} // namespace FolderItemFaults
