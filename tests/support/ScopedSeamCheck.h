#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// One seam as a test sees it: what its callers get now, and a fake put in for the life of the object returned,
// which makes callers get `tag`.
struct ScopedSeamCase
{
    const char* name;
    std::function<QString()> observe;
    std::function<std::shared_ptr<void>(const QString& tag)> put;
};

// A fake put in front of another takes over; as each ends, what it replaced comes back, down to what the seam was
// before the test began, so a test that sets a seam leaves it as it found it.
inline void ExpectScopedSeam(const ScopedSeamCase& seam)
{
    SCOPED_TRACE(seam.name);
    const QString before = seam.observe();
    ASSERT_NE(before, QStringLiteral("outer"));
    {
        const auto outer = seam.put(QStringLiteral("outer"));
        EXPECT_EQ(seam.observe(), QStringLiteral("outer"));
        {
            const auto inner = seam.put(QStringLiteral("inner"));
            EXPECT_EQ(seam.observe(), QStringLiteral("inner"));
        }
        EXPECT_EQ(seam.observe(), QStringLiteral("outer"));
    }
    EXPECT_EQ(seam.observe(), before);
}
