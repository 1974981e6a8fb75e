#include "files/FilePanel.h"

#include <mutex>

namespace FilePanel {

namespace {

std::mutex g_mutex;
Backend g_backend;

} // namespace

Result Run(const Request& request)
{
    Backend backend;
    {
        const std::lock_guard lock(g_mutex);
        backend = g_backend;
    }
    return backend ? backend(request) : Result();
}

Backend SetBackend(Backend backend)
{
    const std::lock_guard lock(g_mutex);
    std::swap(g_backend, backend);
    return backend;
}

} // namespace FilePanel
