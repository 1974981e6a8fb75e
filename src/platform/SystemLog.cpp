#include "platform/SystemLog.h"

#include <QByteArray>

#include <cstdio>
#include <mutex>
#include <syslog.h>

namespace SystemLog {

namespace {
std::mutex g_mutex;
Sink g_sink;
bool g_syslog = false;
} // namespace

void Log(const QString& message)
{
    std::lock_guard lock(g_mutex);
    if (g_sink) {
        g_sink(message);
        return;
    }
    const QByteArray bytes = message.toUtf8();
    std::fprintf(stderr, "Tarnwick: %s\n", bytes.constData());
    if (g_syslog)
        syslog(LOG_NOTICE, "%s", bytes.constData());
}

Sink SetSink(Sink sink)
{
    std::lock_guard lock(g_mutex);
    Sink old = std::move(g_sink);
    g_sink = std::move(sink);
    return old;
}

void EnableSyslog(bool on)
{
    std::lock_guard lock(g_mutex);
    g_syslog = on;
}

} // namespace SystemLog
