/*
 * Makes uniquely named folders under the sandbox root and deletes them with a raw walk of the file
 * tree.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <atomic>

#include <cstdio>
#include <ftw.h>

namespace TestSupport {

TempDir::TempDir()
{
    static std::atomic<int> counter { 0 };
    m_path = sandboxRoot() + "/t" + QString::number(counter++) + "-" + QString::number(qint64(this), 16);
    QDir().mkpath(m_path);
}

TempDir::~TempDir()
{
    RemoveTree(m_path);
}

void RemoveTree(const QString& path)
{
    // Contents go before their folder, which must be empty to be removed, and symbolic links are
    // removed, not followed.
    nftw(
        QFile::encodeName(path).constData(),
        [](const char* name, const struct stat*, int, struct FTW*) { return ::remove(name); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

} // namespace TestSupport
