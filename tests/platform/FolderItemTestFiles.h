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
        : m_scope([=, this](FolderItemFaults::Step s, const QString& path) {
            if (s == step && path.contains(pathPart))
                return error;
            const FolderItemFaults::Hook& previous = m_scope.Previous();
            return previous ? previous(s, path) : 0;
        })
    {
    }

private:
    ScopedFolderItemFaults m_scope;
};

// Records log lines and message boxes while it lives.
class Reports
{
public:
    QStringList logged;
    QStringList shown;

private:
    ScopedSystemLog m_sink { [this](const QString& line) { logged << line; } };
    ScopedPresenter m_handler { [this](const Presenter::MessageRequest& r) {
        shown << r.message;
        return 0;
    } };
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
