#include "platform/ShowURL.h"
#include "platform/AppBundle.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Only web and mail addresses, and the pages the program ships, reach the browser; whatever a page, a reply or a field
// may hold besides (other files, other schemes) goes nowhere.
TEST(ShowURL, OpensOnlyWebAndMailAddressesAndTheProgramsOwnPages)
{
    TestSupport::TempDir bundle;
    ASSERT_TRUE(QDir().mkpath(bundle.file("Resources/HTML")));
    QFile page(bundle.file("Resources/HTML/releasenotes.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    QFile outside(bundle.file("secret.html"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    AppBundle::OverrideBundleFolder(FolderItem(bundle.path()));
    QStringList opened;
    const URLOpener old = SetShowURLOpener([&](const QString& url) {
        opened << url;
        return true;
    });

    const struct
    {
        QString url;
        bool opens;
    } cases[] = {
        { "https://tarnwick.example/support/", true },
        { "HTTP://tarnwick.example/a b", true },
        { "mailto:me%40example.com", true },
        { QUrl::fromLocalFile(bundle.file("Resources/HTML/releasenotes.html")).toString(), true },
        { QUrl::fromLocalFile(bundle.file("Resources/HTML/../../secret.html")).toString(), false },
        { QUrl::fromLocalFile(bundle.file("secret.html")).toString(), false },
        { "file:///etc/passwd", false },
        { "javascript://tarnwick.example/%0Aalert(1)", false },
        { "smb://server/share", false },
        { "https://", false },
        { "/usr/bin/xterm", false },
        { "", false },
    };
    for (const auto& c : cases) {
        opened.clear();
        EXPECT_EQ(ShowURL(c.url), c.opens) << c.url.toStdString();
        EXPECT_EQ(opened, c.opens ? QStringList { c.url } : QStringList()) << c.url.toStdString();
    }
    SetShowURLOpener(old);
    AppBundle::OverrideBundleFolder(FolderItem());
}

} // namespace
