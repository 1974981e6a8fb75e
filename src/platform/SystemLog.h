#pragma once

#include <QString>

#include <functional>

// The one sink for housekeeping messages: stderr (and syslog in the installed program). Tests capture it.
namespace SystemLog {

void Log(const QString& message);

// Replaces the sink; returns the previous one. An empty function restores the default sink.
using Sink = std::function<void(const QString&)>;
Sink SetSink(Sink sink);
// Also send messages to syslog (the installed program turns this on).
void EnableSyslog(bool on);

} // namespace SystemLog
