#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <atomic>

namespace TestSupport {

TempDir::TempDir()
{
    static std::atomic<int> counter{0};
    m_path = sandboxRoot() + "/t" + QString::number(counter++) + "-" + QString::number(qint64(this), 16);
    QDir().mkpath(m_path);
}

TempDir::~TempDir()
{
    QDir(m_path).removeRecursively();
}

} // namespace TestSupport
