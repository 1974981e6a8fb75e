#pragma once

#include "platform/FolderItem.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The crash reports of the program: files named "Tarnwick 2_<start time>_<pid>.crash" in the user's
// DiagnosticReports folder ($XDG_STATE_HOME/com.velbrooksw.Tarnwick/DiagnosticReports). Install() puts in the
// fatal-signal and terminate handlers that write this run's report; they only open(2) a path built beforehand and
// write(2) text prepared beforehand, so they are safe inside a signal handler.
namespace CrashReportFile {

QString Folder();
// Whether a file name is one of the program's crash reports.
bool IsReportName(const QString& fileName);

// Builds this run's report path and header, creates the folder, and installs the handlers (once per process).
void Install();
// This run's report; nil before Install. Exists only after a crash of this run was written.
FolderItem ThisRun();

// The reports of earlier runs, newest first (this run's own is left out). Only plain files count.
QList<FolderItem> EarlierReports();

// Reads a report, at most `maxBytes`.
QByteArray Read(const FolderItem& report, qint64 maxBytes = 1 << 20);
// The value of the report's "Version: " line, or nothing when it has none.
std::optional<QString> VersionOf(const QByteArray& report);

// Writes this run's report now with the reason given (what the terminate handler does). Safe in a signal handler.
void WriteNow(const char* reason, int number);

} // namespace CrashReportFile
