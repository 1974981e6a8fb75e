/*
 * Checks the About window both as CoreApplication opens it and as a directly built object whose
 * fonts and label sizes are measured. Open windows are found through the shared window registry.
 * The tests that open one therefore close it and wait until it is destroyed, so that the next test
 * starts with none.
 */
#include "shell/wndAbout.h"
#include "foundation/App.h"
#include "platform/ShowURL.h"
#include "shell/CoreApplication.h"
#include "shell/menuMain.h"
#include "support/gui/GuiTestKit.h"
#include "ui/windows/WindowRegistry.h"

#include <QApplication>
#include <QDate>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

using namespace GuiTestKit;

namespace {

// The pointers are good only while the windows live, so callers keep them in a QPointer.
QList<wndAbout*> openAboutWindows()
{
    QList<wndAbout*> found;
    for (int i = 0; i < WindowRegistry::WindowCount(); ++i)
        if (auto* about = qobject_cast<wndAbout*>(WindowRegistry::Window(i)))
            found << about;
    return found;
}

TEST(wndAbout, OneAtATimeWithTheBuildsVersionAndNeverInTheWindowMenu)
{
    CoreApplication::ShowAboutWindow(false);
    // Must hold before first() is called, which needs a list that is not empty.
    ASSERT_EQ(openAboutWindows().size(), 1);
    QPointer<wndAbout> about = openAboutWindows().first();
    CoreApplication::ShowAboutWindow(false);
    EXPECT_EQ(openAboutWindows().size(), 1);
    EXPECT_TRUE(about->isVisible());

    EXPECT_EQ(about->lblAppVersion->text(), QStringLiteral("Version ") + App::ShortVersion());
    EXPECT_EQ(about->lblAppVersion->text(), QStringLiteral("Version " TARNWICK_VERSION));
    EXPECT_EQ(about->lblAppName->text(), QStringLiteral("Tarnwick 2"));
    EXPECT_TRUE(about->lblCopyright->text().contains(QString::number(QDate::currentDate().year())));
    EXPECT_EQ(about->windowTitle(), QString());
    EXPECT_EQ(about->size(), QSize(284, 226));
    EXPECT_EQ(about->lblCompanyUrl->palette().color(QPalette::WindowText), QColor(0, 0, 0xFF));

    CoreApplication::CreateWindowMenuEnable();
    // Each entry carries the handle of its window as data, so the About window is looked for by
    // handle, not by its empty title.
    for (const QPointer<QAction>& entry : CoreApplication::xWindowMenuItems)
        EXPECT_NE(entry->data().toInt(), about->Handle());
    about->close();
    // The object is deleted some time after close returns, so the test waits for the QPointer to
    // become null.
    EXPECT_TRUE(WaitFor([&] { return about.isNull(); }));
}

TEST(wndAbout, EscapeClosesReturnDoesNotAndTheLinkOpensTheSiteThroughTheOpener)
{
    QStringList opened;
    const ScopedURLOpener opener([&](const QString& url) {
        opened << url;
        return true;
    });
    CoreApplication::ShowAboutWindow(false);
    QPointer<wndAbout> about = openAboutWindows().first();
    ShowAndWait(about);

    Click(about->lblCompanyUrl, QPoint(100, 5));
    EXPECT_EQ(opened, QStringList { QStringLiteral(TARNWICK_WEBSITE) });
    EXPECT_EQ(about->lblCompanyUrl->text(), QStringLiteral(TARNWICK_WEBSITE));
    // Return is tried before Escape, since Escape destroys the window.
    QTest::keyClick(about, Qt::Key_Return);
    EXPECT_TRUE(about->isVisible());
    QTest::keyClick(about, Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([&] { return about.isNull(); }));
}

// The application font is set in pixels here, as on many desktops: the small fonts must still shrink from it, and
// the copyright line must keep both of its lines inside the label's 26 points.
TEST(wndAbout, SmallFontsFollowAPixelSizedApplicationFontAndTheCopyrightKeepsBothLines)
{
    // A font sized in pixels reports a point size of -1. Shrinking that number would give Qt an
    // invalid size, and Qt would warn about it.
    ASSERT_GT(QApplication::font().pixelSize(), 0);
    // Static because a message handler is a plain function pointer, so the lambda cannot capture.
    // Cleared because it would keep its lines if the test ran again.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { warnings << message; });
    auto about = std::make_unique<wndAbout>();
    // Restored at once, so that only messages from the constructor are collected.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.filter(QStringLiteral("Point size")).isEmpty()) << warnings.join(u'\n').toStdString();

    EXPECT_LT(QFontInfo(about->lblAppInfo->font()).pixelSize(), QFontInfo(QApplication::font()).pixelSize());
    // QFontInfo tells the size of the font really used, not just the one asked for.
    for (const QLabel* small : { about->lblAppVersion, about->lblCompanyUrl, about->lblCopyright })
        EXPECT_EQ(QFontInfo(small->font()).pixelSize(), 10) << small->text().toStdString();

    const QLabel* copyright = about->lblCopyright;
    const QFontMetrics metrics(copyright->font());
    // The height of 1000 is only ample room; the label's width decides where the text wraps.
    const QRect needed
        = metrics.boundingRect(QRect(0, 0, copyright->width(), 1000), Qt::TextWordWrap, copyright->text());
    ASSERT_GT(needed.height(), metrics.height()); // the line does wrap at this width
    EXPECT_LE(needed.height(), copyright->height());
    // Asks the label itself as well, since its own layout may need more than the bare text.
    EXPECT_LE(copyright->heightForWidth(copyright->width()), copyright->height());
}

} // namespace
