#pragma once

#include <QString>

#include <cstdlib>

namespace TestSupport {

// The multiplier of every bound against a hang: TEST_BOUND_SCALE (a whole number, 1 when unset), which CTest gives
// every test as the configure step read it (it multiplies CTest's bound of each test and the test script's bound of
// each stage too), for a machine slower still.
inline int boundScale()
{
    const char* text = std::getenv("TEST_BOUND_SCALE");
    const int scale = text ? std::atoi(text) : 1;
    return scale > 0 ? scale : 1;
}

// How long a test waits for another thread to reach a point before it calls it a hang. Only a guard: a test holds the
// thread at a known point instead of counting on its speed, and a ThreadSanitizer build on two busy cores is slow.
inline const int kHangGuardMs = 120000 * boundScale();

// Removes the folder and everything in it by the names' bytes, so that names of any encoding go too (QDir cannot
// name a file whose name is not UTF-8, and leaves it and its folder behind).
void RemoveTree(const QString& path);

// A fresh folder for one test in the run's sandbox, removed with its contents when the object goes.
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
