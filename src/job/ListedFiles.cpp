/*
 * A set of paths behind one mutex that each method holds for its whole body.
 */
#include "job/ListedFiles.h"

bool ListedFiles::Contains(const QString& path) const
{
    const std::lock_guard lock(m_mutex);
    return m_paths.contains(path);
}

bool ListedFiles::Add(const QString& path)
{
    const std::lock_guard lock(m_mutex);
    // Inserting a path the set already holds leaves its size unchanged.
    const qsizetype before = m_paths.size();
    m_paths.insert(path);
    return m_paths.size() != before;
}

void ListedFiles::Remove(const QStringList& paths)
{
    const std::lock_guard lock(m_mutex);
    for (const QString& path : paths)
        m_paths.remove(path);
}
