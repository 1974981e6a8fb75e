/*
 * Checks which addresses ShowURL hands on and what it tells the person about the others, without
 * starting a browser or showing a window. A scoped opener and a scoped presenter record the calls,
 * and a temporary folder stands as the program's bundle. Each address must end in exactly one of
 * the two records: opened as given, or explained in one message.
 */
#include "platform/ShowURL.h"
#include "platform/AppBundle.h"
#include "platform/Presenter.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Only web and mail addresses, and the pages the program ships, reach the browser; whatever a page, a reply or a field
// may hold besides (other files, other schemes) goes nowhere, and the person is told so, with where it leads.
TEST(ShowURL, OpensOnlyWebAndMailAddressesAndTheProgramsOwnPages)
{
    // Declared before the presenter that fills it by reference, so it outlives that fake.
    QList<Presenter::MessageRequest> shown;
    const ScopedPresenter presenter([&](const Presenter::MessageRequest& r) {
        shown << r;
        return 0;
    });
    TestSupport::TempDir bundle;
    ASSERT_TRUE(QDir().mkpath(bundle.file("Resources/HTML")));
    QFile page(bundle.file("Resources/HTML/releasenotes.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    // This page really exists, inside the bundle but outside Resources/HTML, so its refusal cannot
    // be put down to a missing file.
    QFile outside(bundle.file("secret.html"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    const ScopedBundleFolder bundleFolder(FolderItem(bundle.path()));
    QStringList opened;
    const ScopedURLOpener opener([&](const QString& url) {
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
        shown.clear();
        EXPECT_EQ(ShowURL(c.url), c.opens) << c.url.toStdString();
        EXPECT_EQ(opened, c.opens ? QStringList { c.url } : QStringList()) << c.url.toStdString();
        if (c.opens) {
            EXPECT_TRUE(shown.isEmpty()) << c.url.toStdString();
            continue;
        }
        // ASSERT, because the lines below read shown[0], which an empty list does not have.
        ASSERT_EQ(shown.size(), 1) << c.url.toStdString();
        EXPECT_EQ(shown[0].message, "The link was not opened.");
        EXPECT_EQ(shown[0].icon, Presenter::Icon::Caution);
        EXPECT_TRUE(shown[0].buttons.isEmpty());
        EXPECT_TRUE(shown[0].explanation.startsWith("Only links to web pages and e-mail addresses are opened"))
            << shown[0].explanation.toStdString();
        // Covers both outcomes: an address stands last, after a blank line, while for an empty one
        // the text must not end in a bare blank line.
        EXPECT_EQ(shown[0].explanation.endsWith("\n\n" + c.url), !c.url.isEmpty())
            << shown[0].explanation.toStdString();
    }
}

// Where a refused link leads is shown as written, cut short when it is long.
TEST(ShowURL, ARefusedLinkShowsWhereItLeadsWithinReason)
{
    QStringList explained;
    const ScopedPresenter presenter([&](const Presenter::MessageRequest& r) {
        explained << r.explanation;
        return 0;
    });
    // 13 characters and 5000 more. The cut keeps the first 300, so 13 and 287 of the x's, then
    // adds an ellipsis; with the blank line before it that makes 303, leaving under 297 for the
    // sentence in front.
    const QString longLink = "smb://server/" + QString(5000, 'x');
    EXPECT_FALSE(ShowURL(longLink));
    // The tags in this address must come through as typed, neither dropped nor escaped.
    EXPECT_FALSE(ShowURL("javascript:alert('<b>x</b>')"));
    ASSERT_EQ(explained.size(), 2);
    EXPECT_LT(explained[0].size(), 600);
    EXPECT_TRUE(explained[0].endsWith("\n\n" + longLink.left(300) + QChar(0x2026)));
    EXPECT_TRUE(explained[1].endsWith("\n\njavascript:alert('<b>x</b>')"));
}

} // namespace
