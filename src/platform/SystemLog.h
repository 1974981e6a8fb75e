#pragma once

#include "platform/Seam.h"

#include <QString>

#include <functional>

// The one sink for housekeeping messages: stderr, and syslog too in the installed program (ProgramLog puts that
// in). Tests capture it with a ScopedSystemLog. Messages reach a sink one at a time, from whatever thread logs them.
namespace SystemLog {

void Log(const QString& message);

using Sink = std::function<void(const QString&)>;
// The installed program's sink: stderr and syslog.
void ToStderrAndSyslog(const QString& message);

} // namespace SystemLog

// Puts a sink in place of stderr for the life of this object.
class ScopedSystemLog : Seam<SystemLog::Sink>::Scoped
{
public:
    explicit ScopedSystemLog(SystemLog::Sink sink);
};
