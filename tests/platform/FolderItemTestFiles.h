#pragma once

#include "platform/FolderItemFaults.h"
#include "platform/Presenter.h"
#include "platform/SystemLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

// Small file helpers shared by the tests of files and file operations.
namespace FolderItemTestFiles {

inline void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The files of `folder` this process holds open, by the names the system gives them ("out.jpg", "x (deleted)" for
// a file removed while open, "#123 (deleted)" for one that never had a name).
inline QStringList openIn(const QString& folder)
{
    QStringList open;
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const ssize_t length
            = ::readlink(QFile::encodeName(descriptors.filePath(fd)).constData(), target, sizeof target - 1);
        if (length <= 0)
            continue;
        const QString path = QFile::decodeName(QByteArray(target, int(length)));
        if (path.startsWith(canonical + QLatin1Char('/')) && !path.mid(canonical.size() + 1).contains(u'/'))
            open << path.mid(canonical.size() + 1);
    }
    return open;
}

// Fails the given step on paths holding `pathPart` with the given errno while it lives; faults stack.
class Fault
{
public:
    Fault(FolderItemFaults::Step step, int error, QString pathPart = {})
    {
        m_previous = FolderItemFaults::SetHook({});
        FolderItemFaults::SetHook([=, previous = m_previous](FolderItemFaults::Step s, const QString& path) {
            if (s == step && path.contains(pathPart))
                return error;
            return previous ? previous(s, path) : 0;
        });
    }
    ~Fault() { FolderItemFaults::SetHook(m_previous); }
    Fault(const Fault&) = delete;
    Fault& operator=(const Fault&) = delete;

private:
    FolderItemFaults::Hook m_previous;
};

// Records log lines and message boxes while it lives.
class Reports
{
public:
    Reports()
    {
        m_sink = SystemLog::SetSink([this](const QString& line) { logged << line; });
        m_handler = Presenter::SetHandler([this](const Presenter::MessageRequest& r) {
            shown << r.message;
            return 0;
        });
    }
    ~Reports()
    {
        SystemLog::SetSink(m_sink);
        Presenter::SetHandler(m_handler);
    }
    QStringList logged;
    QStringList shown;

private:
    SystemLog::Sink m_sink;
    Presenter::Handler m_handler;
};

// Points the system's temporary folder somewhere of the test's own while it lives.
class ScopedTmpDir
{
public:
    explicit ScopedTmpDir(const QString& path)
        : m_old(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", path.toLocal8Bit());
    }
    ~ScopedTmpDir()
    {
        if (m_old.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_old);
    }

private:
    QByteArray m_old;
};

} // namespace FolderItemTestFiles
