#include "bugreport/CrashReportFile.h"

#include "files/FolderItemExtension.h"
#include "foundation/App.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace CrashReportFile {

namespace {

// The report a crashing process writes, process-wide because a signal handler reaches nothing else: filled once by
// Install, read by the handlers; nothing here is allocated after a crash.
struct Report
{
    char path[4096];
    char header[1024];
    size_t headerLength = 0;
    std::atomic<bool> installed { false };
    // The thread that writes this run's report; 0 until one fails.
    std::atomic<pid_t> reportingThread { 0 };
    std::terminate_handler previousTerminate = nullptr;
    std::vector<char> altStack;
    QString thisRun;
};
Report g_report;

constexpr int kSignals[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS };

void writeAll(int fd, const char* text, size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, text, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text += written;
        length -= size_t(written);
    }
}

void writeText(int fd, const char* text)
{
    writeAll(fd, text, ::strlen(text));
}

void writeNumber(int fd, long value)
{
    char digits[24];
    char* end = digits + sizeof digits;
    char* at = end;
    const bool negative = value < 0;
    unsigned long magnitude = negative ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        *--at = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (negative)
        *--at = '-';
    writeAll(fd, at, size_t(end - at));
}

// Only the first thread to fail writes the report. A thread failing after it waits for that thread to end the
// process, rather than ending it with the report half written; the writing thread failing again goes on.
void claimReport()
{
    const pid_t self = ::gettid();
    pid_t first = 0;
    if (!g_report.reportingThread.compare_exchange_strong(first, self) && first != self) {
        for (;;)
            ::pause();
    }
}

void onFatalSignal(int signalNumber)
{
    const int savedErrno = errno;
    claimReport();
    WriteNow("signal ", signalNumber);
    errno = savedErrno;
    // Raising again with the default action ends the process the way the signal would have.
    struct sigaction action
    {
    };
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signalNumber, &action, nullptr);
    ::raise(signalNumber);
}

[[noreturn]] void onTerminate()
{
    // The main thread shows the report at once and hands this file over with it; other threads end here.
    claimReport();
    WriteNow("std::terminate", -1);
    if (g_report.previousTerminate)
        g_report.previousTerminate();
    std::abort();
}

QString header()
{
    const QDateTime now = QDateTime::currentDateTime();
    return QStringLiteral("Process: %1\nVersion: %2\nPID: %3\nStarted: %4\nSystem: %5 %6\n")
        .arg(App::BundleName(), App::ShortVersion())
        .arg(::getpid())
        .arg(now.toString(Qt::ISODate), QSysInfo::prettyProductName(), QSysInfo::currentCpuArchitecture());
}

} // namespace

QString Folder()
{
    return FolderItemExtension::StateFolderPath() + QStringLiteral("/DiagnosticReports");
}

bool IsReportName(const QString& fileName)
{
    return fileName.startsWith(App::BundleName() + QLatin1Char('_')) && fileName.endsWith(QLatin1String(".crash"));
}

void Install()
{
    if (g_report.installed.exchange(true))
        return;
    QDir().mkpath(Folder());
    QFile::setPermissions(Folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    g_report.thisRun = Folder() + QLatin1Char('/') + App::BundleName() + QLatin1Char('_')
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss")) + QLatin1Char('_')
        + QString::number(::getpid()) + QStringLiteral(".crash");
    const QByteArray path = QFile::encodeName(g_report.thisRun);
    const QByteArray text = header().toUtf8();
    if (size_t(path.size()) >= sizeof g_report.path || size_t(text.size()) >= sizeof g_report.header)
        return;
    std::memcpy(g_report.path, path.constData(), size_t(path.size()) + 1);
    std::memcpy(g_report.header, text.constData(), size_t(text.size()));
    g_report.headerLength = size_t(text.size());

    // backtrace() loads its unwinder on first use; do that now rather than inside a handler.
    void* frames[2];
    ::backtrace(frames, 2);

    // A stack of its own, so that a stack overflow can still be written down.
    g_report.altStack.resize(std::max<size_t>(SIGSTKSZ, 64 * 1024));
    stack_t stack {};
    stack.ss_sp = g_report.altStack.data();
    stack.ss_size = g_report.altStack.size();
    ::sigaltstack(&stack, nullptr);

    struct sigaction action
    {
    };
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : kSignals)
        ::sigaction(signalNumber, &action, nullptr);
    g_report.previousTerminate = std::set_terminate(onTerminate);
}

FolderItem ThisRun()
{
    return g_report.thisRun.isEmpty() ? FolderItem() : FolderItem(g_report.thisRun);
}

void WriteNow(const char* reason, int number)
{
    if (g_report.path[0] == '\0')
        return;
    // O_EXCL: only the first failure of a run is written down.
    const int fd = ::open(g_report.path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    writeAll(fd, g_report.header, g_report.headerLength);
    writeText(fd, "Reason: ");
    writeText(fd, reason);
    if (number >= 0)
        writeNumber(fd, number);
    writeText(fd, "\n\nBacktrace:\n");
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, fd);
    ::close(fd);
}

QList<FolderItem> EarlierReports()
{
    QDir folder(Folder());
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Time);
    QList<FolderItem> reports;
    for (const QFileInfo& entry : entries)
        if (IsReportName(entry.fileName()) && entry.absoluteFilePath() != g_report.thisRun)
            reports << FolderItem(entry.absoluteFilePath());
    return reports;
}

QByteArray Read(const FolderItem& report, qint64 maxBytes)
{
    QFile file(report.NativePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(maxBytes);
}

std::optional<QString> VersionOf(const QByteArray& report)
{
    for (const QByteArray& line : report.split('\n')) {
        if (line.startsWith("Version: "))
            return QString::fromUtf8(line.mid(9)).trimmed();
    }
    return std::nullopt;
}

} // namespace CrashReportFile
