#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <mutex>

// The files a source list holds, by canonical path (every link resolved, letter case kept): a file is listed once,
// however often it is added. The list's owner adds and removes on its own thread; intake threads ask from theirs, so
// that a file listed already is not read again.
class ListedFiles
{
public:
    bool Contains(const QString& path) const;
    // Adds the path; false when it was listed already.
    bool Add(const QString& path);
    void Remove(const QStringList& paths);

private:
    mutable std::mutex m_mutex;
    QSet<QString> m_paths;
};
