#include "shell/CoreApplication.h"
#include "ShellFixture.h"
#include "platform/ShowURL.h"

#include <QUrl>

namespace {

class CoreApplicationTest : public ShellFixture
{
};

TEST_F(CoreApplicationTest, ReleaseNotesOpenTheShippedPageOrSayTheyAreMissing)
{
    QStringList opened;
    const URLOpener old = SetShowURLOpener([&](const QString& url) { opened << url; });
    CoreApplication::ShowReleaseNotes();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], QStringLiteral("Failed to locate the release notes for this product.\n\nPlease redownload and "
                                          "install this application. If the problem persists, please contact Velbrook "
                                          "Software."));
    EXPECT_TRUE(opened.isEmpty());

    WriteResource(QStringLiteral("HTML/releasenotes.html"), "<html></html>");
    CoreApplication::ShowReleaseNotes();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(QUrl(opened[0]).isLocalFile());
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("HTML/releasenotes.html")));
    EXPECT_EQ(Messages.size(), 1);
    SetShowURLOpener(old);
}

} // namespace
