#include "shell/wndAbout.h"
#include "foundation/App.h"
#include "platform/ShowURL.h"
#include "shell/CoreApplication.h"
#include "shell/menuMain.h"
#include "support/gui/GuiTestKit.h"
#include "ui/windows/WindowRegistry.h"

#include <QDate>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace GuiTestKit;

namespace {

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
    for (const QPointer<QAction>& entry : CoreApplication::xWindowMenuItems)
        EXPECT_NE(entry->data().toInt(), about->Handle());
    about->close();
    EXPECT_TRUE(WaitFor([&] { return about.isNull(); }));
}

TEST(wndAbout, EscapeClosesReturnDoesNotAndTheLinkOpensTheSiteThroughTheOpener)
{
    QStringList opened;
    const URLOpener old = SetShowURLOpener([&](const QString& url) { opened << url; });
    CoreApplication::ShowAboutWindow(false);
    QPointer<wndAbout> about = openAboutWindows().first();
    ShowAndWait(about);

    Click(about->lblCompanyUrl, QPoint(100, 5));
    EXPECT_EQ(opened, QStringList { QStringLiteral(TARNWICK_WEBSITE) });
    EXPECT_EQ(about->lblCompanyUrl->text(), QStringLiteral(TARNWICK_WEBSITE));
    QTest::keyClick(about, Qt::Key_Return);
    EXPECT_TRUE(about->isVisible());
    QTest::keyClick(about, Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([&] { return about.isNull(); }));
    SetShowURLOpener(old);
}

} // namespace
