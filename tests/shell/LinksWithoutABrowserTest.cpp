#include "ShellFixture.h"

#include "platform/ShowURL.h"
#include "shell/ApplicationMenuHandlers.h"
#include "shell/CoreApplication.h"
#include "shell/menuMain.h"
#include "shell/PlainMessageBox.h"
#include "shell/wndAbout.h"
#include "support/gui/GuiTestKit.h"
#include "ui/windows/WindowRegistry.h"

#include <QPointer>

#include <functional>

namespace {

// No browser takes any address: every link must say so.
class LinksWithoutABrowserTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ApplicationMenuHandlers::ApplicationAddMenuHandlers();
        // False reports the address as not opened, which is what makes a link go on to its
        // message.
        m_opener.emplace([](const QString&) { return false; });
        m_presenter.emplace([this](const Presenter::MessageRequest& r) {
            Told << r;
            return 0;
        });
    }
    void TearDown() override
    {
        // Both replacements go before the base fixture's own teardown; the presenter's lambda
        // captures `this` and writes to `Told`.
        m_presenter.reset();
        m_opener.reset();
        ShellFixture::TearDown();
    }

    QList<Presenter::MessageRequest> Told;

private:
    std::optional<ScopedURLOpener> m_opener;
    std::optional<ScopedPresenter> m_presenter;
};

void clickAboutsLink()
{
    CoreApplication::ShowAboutWindow(false);
    QPointer<wndAbout> about;
    for (int i = 0; i < WindowRegistry::WindowCount() && !about; ++i)
        about = qobject_cast<wndAbout*>(WindowRegistry::Window(i));
    // A failed ASSERT leaves only this helper. The calling test goes on to its own count of
    // messages, which then fails too.
    ASSERT_TRUE(about);
    GuiTestKit::ShowAndWait(about);
    GuiTestKit::Click(about->lblCompanyUrl, QPoint(100, 5));
    about->close();
}

// Each link tells the person that its address could not be opened, and shows the address so that it can be copied.
TEST_F(LinksWithoutABrowserTest, EveryLinkSaysItsAddressCouldNotBeOpenedAndShowsIt)
{
    WriteResource(QStringLiteral("HTML/releasenotes.html"), "<html></html>");
    const struct
    {
        const char* what;
        std::function<void()> follow;
        QString address; // how the explanation ends
    } cases[] = {
        { "Tarnwick Help", [] { menuMain::Instance().Perform("HelpHelp"); },
            ApplicationMenuHandlers::Pages::Support() },
        { "Release Notes", [] { menuMain::Instance().Perform("HelpReleaseNotes"); },
            QStringLiteral("/Resources/HTML/releasenotes.html") },
        { "About's link", clickAboutsLink, QStringLiteral(TARNWICK_WEBSITE) },
    };
    for (const auto& c : cases) {
        Told.clear();
        c.follow();
        // Exactly one: none would leave `Told[0]` below out of range, and two would mean the
        // person is told twice.
        ASSERT_EQ(Told.size(), 1) << c.what;
        EXPECT_EQ(Told[0].message, QStringLiteral("The address could not be opened.")) << c.what;
        EXPECT_TRUE(Told[0].explanation.endsWith(c.address)) << c.what << ": " << Told[0].explanation.toStdString();
        EXPECT_TRUE(Told[0].explanation.contains(QStringLiteral("\n\n"))) << c.what; // on a line of its own
    }
}

} // namespace
