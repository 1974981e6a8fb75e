/*
 * Collects a short text profile of the program and the machine on a worker thread. RunBody builds
 * the text through GatherProfile and stores it under the mutex, and Report hands out a copy under
 * the same mutex, so the owner can ask at any moment.
 */
#include "bugreport/ThreadSystemReport.h"

#include "files/FileSizeText.h"
#include "foundation/App.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QSysInfo>
#include <QThread>

namespace {

// The "MemTotal:" line of /proc/meminfo in bytes, or -1.
double totalMemory()
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly))
        return -1;
    // The whole file is read first because files under /proc report a size of 0.
    for (const QByteArray& line : meminfo.readAll().split('\n')) {
        if (!line.startsWith("MemTotal:"))
            continue;
        // "MemTotal:   16384000 kB" simplifies to three parts; part 1 times 1024 gives 16777216000
        // bytes. A missing or unreadable number leaves ok false and yields -1.
        const QList<QByteArray> parts = line.simplified().split(' ');
        bool ok = false;
        const double kilobytes = parts.value(1).toDouble(&ok);
        return ok ? kilobytes * 1024.0 : -1;
    }
    return -1;
}

} // namespace

ThreadSystemReport::ThreadSystemReport(QString buildDate)
    : m_buildDate(std::move(buildDate))
{
}

QString ThreadSystemReport::Report() const
{
    std::lock_guard lock(m_mutex);
    return m_report;
}

QString ThreadSystemReport::GatherProfile(const QString& buildDate)
{
    const QStorageInfo home(QDir::homePath());
    QStringList lines;
    lines << QStringLiteral("Application: ") + App::BundleName() + QLatin1Char(' ') + App::ShortVersion()
          << QStringLiteral("Build Date: ") + buildDate << QStringLiteral("System: ") + QSysInfo::prettyProductName()
          << QStringLiteral("Kernel: ") + QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion()
          << QStringLiteral("Processor: ") + QSysInfo::currentCpuArchitecture() + QStringLiteral(", ")
            + QString::number(QThread::idealThreadCount()) + QStringLiteral(" cores")
          << QStringLiteral("Memory: ") + FolderItemExtension::FormatFileSize(totalMemory(), 0, true)
          << QStringLiteral("Free Space: ")
            + FolderItemExtension::FormatFileSize(home.isValid() ? double(home.bytesAvailable()) : -1, 0, true)
          << QStringLiteral("Qt: ") + QString::fromLatin1(qVersion());
    return lines.join(QLatin1Char('\n'));
}

void ThreadSystemReport::RunBody()
{
    // Gathered before the lock is taken, so Report never waits for file and disk queries.
    QString report = GatherProfile(m_buildDate);
    std::lock_guard lock(m_mutex);
    m_report = std::move(report);
}
