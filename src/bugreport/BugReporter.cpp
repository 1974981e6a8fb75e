/*
 * Brings a crash before the user by two routes that end in the same modal window: HandleCrash for
 * an exception in this run, CrashLogCheck for a report file that an earlier run left behind.
 * Initialize prepares for both, with the memory reserve that HandleCrash lets go and the handlers
 * that write the report files. The interactive reporter fills the same kind of form but touches
 * neither the files nor the crash flag.
 */
#include "bugreport/BugReporter.h"

#include "bugreport/ccBugReport.h"
#include "bugreport/CrashReportFile.h"
#include "bugreport/wndBugReport.h"
#include "foundation/App.h"
#include "ui/controls/TextFieldUndo.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStringList>

#include <cxxabi.h>
#include <execinfo.h>
#include <system_error>
#include <typeinfo>

namespace BugReporter {

std::unique_ptr<QByteArray> xBugReporterBuffer;

namespace {

// A crash is reported once for the whole process, whichever path (signal, terminate, event loop) it comes by.
bool g_crashHandled = false;

// Gives the readable form of a type name, such as "std::runtime_error" for "St13runtime_error", or
// the name unchanged when it can't be decoded. The result comes from malloc, hence std::free.
QString demangled(const char* name)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return QString::fromUtf8(status == 0 && text ? text.get() : name);
}

// The frames are those of this call, not of the place where an exception was thrown.
// backtrace_symbols returns one block holding the array and its strings, so one free releases it
// all; if it gives null, the stack is empty text.
QString nativeStack()
{
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    std::unique_ptr<char*, void (*)(void*)> symbols(::backtrace_symbols(frames, count), std::free);
    QStringList lines;
    for (int i = 0; symbols && i < count; ++i)
        lines << QString::fromLocal8Bit(symbols.get()[i]);
    return lines.join(QLatin1Char('\n'));
}

void showCrashReport(const QString& header, const QString& leftButton, const QString& log)
{
    auto* window = new wndCrashReport;
    window->ctnReport->SetHeader(header);
    window->ctnReport->SetLeftButton(leftButton);
    window->ctnReport->HideFeatureFields();
    window->ctnReport->SetCrashLog(log);
    window->ctnReport->ConfigureControls();
    window->ShowModal();
}

} // namespace

void Initialize()
{
    if (!xBugReporterBuffer)
        xBugReporterBuffer = std::make_unique<QByteArray>(kReserveBytes, '\0');
    CrashReportFile::Install();
}

QString CrashLog(const QString& exceptionType, std::exception_ptr exception)
{
    QString type = exceptionType;
    QString message;
    int errorNumber = 0;
    // Rethrowing gives access to the type behind the pointer. system_error derives from
    // std::exception, so it must be caught first or its error number would be lost. With a null
    // pointer nothing is thrown: the message stays empty and the number 0.
    try {
        if (exception)
            std::rethrow_exception(exception);
    } catch (const std::system_error& e) {
        type += QStringLiteral(" (") + demangled(typeid(e).name()) + QLatin1Char(')');
        message = QString::fromUtf8(e.what());
        errorNumber = e.code().value();
    } catch (const std::exception& e) {
        type += QStringLiteral(" (") + demangled(typeid(e).name()) + QLatin1Char(')');
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("unknown exception");
    }
    return QStringLiteral("Exception: %1\nMessage: %2\nError Number: %3\nVersion: %4\n\nStack:\n%5")
        .arg(type, message)
        .arg(errorNumber)
        .arg(App::ShortVersion(), nativeStack());
}

void HandleCrash(const QString& exceptionType, std::exception_ptr exception, const FolderItem& crashReportFile,
    const QString& extraDetails)
{
    if (g_crashHandled)
        return;
    // Set before any work, so that a second failure while the log or the window is being made
    // returns at once.
    g_crashHandled = true;
    QString log = CrashLog(exceptionType, exception);
    if (crashReportFile && crashReportFile.Exists()) {
        log += QStringLiteral("\n\n") + QString::fromUtf8(CrashReportFile::Read(crashReportFile));
        // Its text is now in the log; left on disk, the file would be shown again by CrashLogCheck
        // in the next run.
        FolderItem(crashReportFile).Delete();
    }
    if (!extraDetails.isEmpty())
        log += QStringLiteral("\n\n") + extraDetails;
    // Let go once the log is complete, just before the window needs memory.
    xBugReporterBuffer.reset();
    showCrashReport(App::BundleName() + QStringLiteral(" has stopped because of an unexpected error."),
        QStringLiteral("Ignore"), log);
}

QString CrashedLastTimeHeader()
{
    return QStringLiteral("^0 crashed last time it was used!").replace(QStringLiteral("^0"), App::BundleName());
}

void CrashLogCheck()
{
    QList<FolderItem> reports = CrashReportFile::EarlierReports();
    if (reports.isEmpty())
        return;
    // The list comes sorted by time, newest first, so one report at most is shown and the rest are
    // deleted.
    FolderItem newest = reports.takeFirst();
    for (FolderItem& older : reports)
        older.Delete();
    const QDateTime modified = QFileInfo(newest.NativePath()).lastModified();
    // A report last modified on the 1st at 10:00 is still accepted until the 15th at 10:00.
    if (modified.addDays(kMaxReportAgeDays) < QDateTime::currentDateTime()) {
        newest.Delete();
        return;
    }
    const QByteArray report = CrashReportFile::Read(newest);
    // Deleted before it is shown, so a failure in the window can't bring the same report back at
    // every start.
    newest.Delete();
    const std::optional<QString> version = CrashReportFile::VersionOf(report);
    // A report without a version line passes; only a differing version is dropped.
    if (version && *version != App::ShortVersion())
        return;
    showCrashReport(CrashedLastTimeHeader(), QStringLiteral("Ignore"), QString::fromUtf8(report));
}

void ShowInteractiveBugReporter(bool hideFeatureFields, int featureID, const QString& featureName)
{
    auto* window = new wndBugReport;
    ccBugReport* form = window->ctnReport;
    if (hideFeatureFields) {
        form->HideFeatureFields();
    } else {
        form->txtFeatureID->setText(QString::number(featureID));
        form->txtFeatureName->setText(featureName);
    }
    form->ConfigureControls();
    window->Show(true);
}

void ResetForTests()
{
    // Clears the flag alone; a released reserve stays empty until Initialize runs again.
    g_crashHandled = false;
}

} // namespace BugReporter
