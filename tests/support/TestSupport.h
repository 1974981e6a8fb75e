#pragma once

#include <QString>

namespace TestSupport {

// A fresh folder for one test, removed with its contents when the object goes.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const QString& path() const { return m_path; }
    QString file(const QString& name) const { return m_path + '/' + name; }

private:
    QString m_path;
};

// The sandbox folder that stands in for $HOME during the whole test run.
QString sandboxRoot();

} // namespace TestSupport
