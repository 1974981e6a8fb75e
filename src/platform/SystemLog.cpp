#include "platform/SystemLog.h"

#include <QByteArray>

#include <cstdio>
#include <mutex>
#include <syslog.h>

namespace SystemLog {

namespace {

Seam<Sink>& sinkSeam()
{
    static Seam<Sink> seam;
    return seam;
}

void toStderr(const QByteArray& bytes)
{
    std::fprintf(stderr, "Tarnwick: %s\n", bytes.constData());
}

} // namespace

void Log(const QString& message)
{
    // One message at a time, so a sink never runs on two threads at once and lines never interleave.
    static std::mutex writing;
    const Sink sink = sinkSeam().Get();
    std::lock_guard lock(writing);
    if (sink)
        sink(message);
    else
        toStderr(message.toUtf8());
}

void ToStderrAndSyslog(const QString& message)
{
    const QByteArray bytes = message.toUtf8();
    toStderr(bytes);
    syslog(LOG_NOTICE, "%s", bytes.constData());
}

} // namespace SystemLog

ScopedSystemLog::ScopedSystemLog(SystemLog::Sink sink)
    : Scoped(SystemLog::sinkSeam(), std::move(sink))
{
}
