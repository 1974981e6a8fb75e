#pragma once

#include "platform/FolderItem.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <memory>

// The bug reporter: the emergency reserve, the report of this run's crash, the check for the previous run's crash
// report, and the interactive "Report a Bug" window. Main thread only.
namespace BugReporter {

// Released first on the crash path, so the report window has memory to work with.
extern std::unique_ptr<QByteArray> xBugReporterBuffer;
constexpr qsizetype kReserveBytes = 1048576;
// A crash report older than this is deleted unseen.
constexpr int kMaxReportAgeDays = 14;

// Allocates the reserve when there is none, and installs the writer of this run's crash report.
void Initialize();

// At most once per run: builds the crash log (the exception, the native stack, the contents of the report file,
// which is then deleted, and the extra details), releases the reserve and shows the crash report modally.
void HandleCrash(const QString& exceptionType, std::exception_ptr exception, const FolderItem& crashReportFile,
    const QString& extraDetails);

// The previous run's crash: the newest report is shown (and deleted) when it is recent and of this version.
void CrashLogCheck();

// A new "Report a Bug" window each time.
void ShowInteractiveBugReporter(bool hideFeatureFields, int featureID, const QString& featureName);

// The crash log of an exception, with the native stack of the calling thread.
QString CrashLog(const QString& exceptionType, std::exception_ptr exception);
QString CrashedLastTimeHeader();

// Lets HandleCrash run again (tests only).
void ResetForTests();

} // namespace BugReporter
