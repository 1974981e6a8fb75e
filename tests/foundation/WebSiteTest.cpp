#include "foundation/WebSite.h"

#include <gtest/gtest.h>

namespace {

// The built program is pointed at a test's server on this machine by the environment, and at nothing else.
TEST(WebSite, TheEnvironmentNamesOnlyAServerOnThisMachine)
{
    const QByteArray before = qgetenv("TARNWICK_TEST_WEBSITE");
    const QString built = QStringLiteral(TARNWICK_WEBSITE);
    const struct
    {
        const char* variable;
        QString address;
    } cases[] = {
        { "http://127.0.0.1:8123", "http://127.0.0.1:8123" },
        { "https://[::1]:8443/", "https://[::1]:8443" },
        { "https://tarnwick.example.org", built },
        { "http://10.0.0.1:80", built },
        { "http://127.0.0.1.evil.example", built },
        { "http://user@127.0.0.1:8123", built },
        { "http://127.0.0.1:8123/path", built },
        { "http://127.0.0.1:8123?q", built },
        { "file:///tmp", built },
        { "", built },
    };
    for (const auto& c : cases) {
        qputenv("TARNWICK_TEST_WEBSITE", c.variable);
        EXPECT_EQ(WebSite::Address().toStdString(), c.address.toStdString()) << c.variable;
    }
    {
        const ScopedWebSite site(QStringLiteral("http://127.0.0.1:9"));
        EXPECT_EQ(WebSite::Address(), QStringLiteral("http://127.0.0.1:9")); // a unit test's own goes first
    }
    if (before.isNull())
        qunsetenv("TARNWICK_TEST_WEBSITE");
    else
        qputenv("TARNWICK_TEST_WEBSITE", before);
}

} // namespace
