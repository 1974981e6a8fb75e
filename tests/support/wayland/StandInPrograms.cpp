/*
 * Puts a temporary folder on the PATH, writes scripts into it, and runs this test executable again
 * so that the child finds them. The constructor changes the environment of the whole process and
 * the destructor restores the PATH it saved, so objects whose lives overlap must end in reverse
 * order.
 */
#include "StandInPrograms.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

namespace TestSupport {

StandInPrograms::StandInPrograms(bool alone)
    : m_path(qgetenv("PATH"))
{
    const QByteArray folder = QFile::encodeName(m_folder.path());
    qputenv("PATH", alone ? folder : folder + ':' + m_path);
}

StandInPrograms::~StandInPrograms()
{
    qputenv("PATH", m_path);
}

bool StandInPrograms::Add(const QString& name, const QByteArray& script)
{
    QFile file(m_folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
        return false;
    // Closing writes out what is still buffered, so a script is complete before it becomes
    // executable.
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

std::string StandInPrograms::Run::Shown() const
{
    return QString(output).replace(QStringLiteral("[  SKIPPED ]"), QStringLiteral("[  skipped ]")).toStdString();
}

bool StandInPrograms::AddWestonThatCannotStart()
{
    return Add(QStringLiteral("weston"), QByteArray("#!/bin/sh\necho '") + kCannotStart + "' >&2\nexit 1\n");
}

StandInPrograms::Run StandInPrograms::RunCases(const QString& filter) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(m_folder.path());
    process.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=") + filter });
    Run run;
    const bool ended = process.waitForFinished(kHangGuardMs);
    // An overrun child is killed and waited for below; its output so far is kept, while exitCode
    // stays -1.
    if (!ended)
        process.kill();
    process.waitForFinished();
    run.output = QString::fromLocal8Bit(process.readAll());
    if (ended && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    return run;
}

} // namespace TestSupport
