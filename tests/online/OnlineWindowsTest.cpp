#include "OnlineFixture.h"

#include "online/wndSuggestUpgrade.h"
#include "online/wndUpdateAvailable.h"
#include "online/wndWebNotice.h"
#include "platform/ShowURL.h"
#include "shell/ShellHooks.h"
#include "ui/controls/ApplicationIconCanvas.h"
#include "ui/controls/HTMLViewerVBK.h"
#include "ui/windows/CheckboxVBK.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include <memory>

namespace {

UpdateReply sampleReply()
{
    return { QStringLiteral("2.4.1"), {}, QStringLiteral("https://example.com/Tarnwick2.tar.gz"),
        QStringLiteral("<p>Faster previews.</p>"), {} };
}

struct Made
{
    const char* name;
    std::function<WindowVBK*()> make;
};

const Made kWindows[] = {
    { "update available", [] { return new wndUpdateAvailable(sampleReply()); } },
    { "web notice",
        [] {
            return new wndWebNotice({ 7, QStringLiteral("<p>News</p>"), {} });
        } },
    { "suggest upgrade", [] { return new wndSuggestUpgrade(); } },
};

// How wide a control needs to be to show all of its text on one line.
int neededWidth(QWidget* control)
{
    auto* label = qobject_cast<QLabel*>(control);
    return label && label->wordWrap() ? 0 : control->sizeHint().width();
}

// A key as the user presses it: to the control that has the focus, which passes on what it does not take.
void press(QWidget* window, Qt::Key key)
{
    GuiTestKit::Key(window->focusWidget() ? window->focusWidget() : window, key);
}

class OnlineWindowsTest : public OnlineFixture
{
protected:
    void SetUp() override
    {
        OnlineFixture::SetUp();
        m_opener.emplace([this](const QString& url) {
            Browsed << QUrl(url);
            return true;
        });
    }
    void TearDown() override
    {
        m_opener.reset();
        OnlineFixture::TearDown();
    }

    QList<QUrl> Browsed;

private:
    std::optional<ScopedURLOpener> m_opener;
};

// Each window: a fixed size, the application icon at the top left, every control inside the window and clear of
// the others, every text whole, and one enabled default button.
TEST_F(OnlineWindowsTest, WindowsShowTheirControlsWhole)
{
    for (const Made& made : kWindows) {
        SCOPED_TRACE(made.name);
        std::unique_ptr<WindowVBK> window(made.make());
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        GuiTestKit::ShowAndWait(window.get());
        EXPECT_EQ(window->minimumSize(), window->maximumSize());

        const QList<QWidget*> controls = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        const QList<ApplicationIconCanvas*> icons = window->findChildren<ApplicationIconCanvas*>();
        ASSERT_EQ(icons.size(), 1);
        EXPECT_EQ(icons[0]->geometry(), QRect(20, 20, 64, 64));
        int defaults = 0;
        for (QWidget* control : controls) {
            const QString name = QString::fromLatin1(control->metaObject()->className());
            EXPECT_TRUE(window->rect().contains(control->geometry())) << name.toStdString();
            EXPECT_LE(neededWidth(control), control->width()) << name.toStdString();
            if (auto* label = qobject_cast<QLabel*>(control); label && label->wordWrap()) {
                EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->text().toStdString();
            }
            for (QWidget* other : controls) {
                EXPECT_TRUE(other == control || !other->geometry().intersects(control->geometry()))
                    << name.toStdString() << " overlaps " << other->metaObject()->className();
            }
            if (auto* button = qobject_cast<QPushButton*>(control); button && button->isDefault()) {
                ++defaults;
                EXPECT_TRUE(button->isEnabled());
            }
        }
        EXPECT_EQ(defaults, 1);
    }
}

// What a server sends reaches labels of these windows (a version text, for one): none reads its text as markup.
TEST_F(OnlineWindowsTest, LabelsShowTheirTextAsWritten)
{
    for (const Made& made : kWindows) {
        std::unique_ptr<WindowVBK> window(made.make());
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        for (const QLabel* label : window->findChildren<QLabel*>())
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << made.name << ": " << label->text().toStdString();
    }
}

// A plain window has no dialog's keys of its own: Return presses the default button, Escape the cancelling one.
TEST_F(OnlineWindowsTest, ReturnAndEscapePressTheirButtons)
{
    auto* update = new wndUpdateAvailable(sampleReply());
    QPointer<WindowVBK> guard(update);
    GuiTestKit::ShowAndWait(update);
    press(update, Qt::Key_Return);
    EXPECT_TRUE(GuiTestKit::WaitFor([&] { return guard.isNull(); }));
    EXPECT_EQ(Browsed, QList<QUrl> { QUrl(sampleReply().downloadPath) });

    update = new wndUpdateAvailable(sampleReply());
    guard = update;
    GuiTestKit::ShowAndWait(update);
    press(update, Qt::Key_Escape);
    EXPECT_TRUE(GuiTestKit::WaitFor([&] { return guard.isNull(); }));
    EXPECT_EQ(Browsed.size(), 1); // later: nothing opened, nothing ignored
    EXPECT_TRUE(CorePreferences::GetPrefsStrValue(VelbrookUpdates::IgnoredVersionKey()).isEmpty());

    auto* notice = new wndWebNotice({ 9, QStringLiteral("<p>News</p>"), {} });
    guard = notice;
    GuiTestKit::ShowAndWait(notice);
    press(notice, Qt::Key_Escape);
    EXPECT_FALSE(guard.isNull()); // a notice is settled only by its buttons
    press(notice, Qt::Key_Enter);
    EXPECT_TRUE(GuiTestKit::WaitFor([&] { return guard.isNull(); }));
    EXPECT_EQ(WebNotices::ReadList(QStringLiteral("WebNoticesAcknowledged")), QList<qint64> { 9 });

    wndSuggestUpgrade warning;
    GuiTestKit::ShowAndWait(&warning);
    warning.chkShowWarning->SetValue(false);
    press(&warning, Qt::Key_Return);
    EXPECT_TRUE(GuiTestKit::WaitFor([&] { return !warning.isVisible(); }));
    EXPECT_FALSE(CorePreferences::GetPrefsBoolValue(QStringLiteral("ShowUnsupportedWarning")));
}

// The update window's release notes and a notice, each showing the page, with their viewers; the reply came from
// `address`.
std::vector<std::pair<WindowVBK*, HTMLViewerVBK*>> windowsShowing(const QString& page, const QString& address = {})
{
    UpdateReply reply = sampleReply();
    reply.releaseNotes = page;
    reply.address = address;
    auto* update = new wndUpdateAvailable(reply);
    auto* notice = new wndWebNotice({ 11, page, address });
    return { { update, update->htmlReleaseNotes }, { notice, notice->htmlMessage } };
}

void clickText(HTMLViewerVBK* viewer, const QString& text)
{
    QTextCursor link(viewer->document());
    link.setPosition(int(viewer->toPlainText().indexOf(text)));
    GuiTestKit::Click(viewer->viewport(), viewer->cursorRect(link).center() + QPoint(2, 0));
}

} // namespace

// Release notes and a notice from the server are shown the same way: of nested tables (450 bytes of them froze the
// program, 3,000 crashed it) only the text is shown.
TEST_F(OnlineWindowsTest, ReleaseNotesAndANoticeNestedTooDeepAreShownAsText)
{
    for (const auto& [window, viewer] :
        windowsShowing(QStringLiteral("<table><tr><td>").repeated(25) + QStringLiteral("deep"))) {
        GuiTestKit::ShowAndWait(window);
        EXPECT_EQ(viewer->toPlainText(), QStringLiteral("deep"));
        EXPECT_TRUE(viewer->document()->rootFrame()->childFrames().isEmpty());
        window->close();
    }
}

// A link in release notes or a notice opens through the program's one way of opening addresses.
TEST_F(OnlineWindowsTest, ALinkInReleaseNotesOrANoticeOpens)
{
    for (const auto& [window, viewer] : windowsShowing(QStringLiteral(
             "<h2>News</h2><p>Read <a href=\"https://velbrook.example/news?a=1&amp;b=2\">the story</a>.</p>"))) {
        Browsed.clear();
        GuiTestKit::ShowAndWait(window);
        clickText(viewer, QStringLiteral("story"));
        EXPECT_EQ(Browsed, QList<QUrl> { QUrl(QStringLiteral("https://velbrook.example/news?a=1&b=2")) });
        window->close();
    }
}

// A relative link leads to the site's page beside the reply that brought the page, never to the file the page is
// shown from.
TEST_F(OnlineWindowsTest, ARelativeLinkLeadsToTheSitesPage)
{
    for (const auto& [window, viewer] : windowsShowing(QStringLiteral("<p><a href=\"notes/2.1.html\">notes</a></p>"),
             QStringLiteral("https://tarnwick.example/versions.php?fullappname=Tarnwick%202"))) {
        Browsed.clear();
        GuiTestKit::ShowAndWait(window);
        clickText(viewer, QStringLiteral("notes"));
        EXPECT_EQ(Browsed, QList<QUrl> { QUrl(QStringLiteral("https://tarnwick.example/notes/2.1.html")) });
        EXPECT_TRUE(PlainMessages.isEmpty());
        window->close();
    }
}

// The Software Update window and a notice open centred over the main window, wherever it is, as the run's
// questions do; with no main window shown, in the middle of the screen.
TEST_F(OnlineWindowsTest, TheWindowsOpenOverTheMainWindow)
{
    Shell::Hooks().IsMainWindow = [](const QWidget* window) { return window->objectName() == "main"; };
    WindowVBK main(WindowRegistry::Document);
    main.setObjectName("main");
    const QRect available = main.screen()->availableGeometry();
    // The tests' offscreen screens have room for these windows at either scale; on a smaller screen (another
    // platform's) they cannot open where they would (the desktop's screens are tested end to end).
    if (available.width() < 760 || available.height() < 610)
        GTEST_SKIP() << "the screen is smaller than the windows";
    main.setGeometry(available.left() + 60, available.top() + 50, 700, 560);
    GuiTestKit::ShowAndWait(&main);
    const auto opened = [](const char* title) -> QWidget* {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->windowTitle() == QLatin1String(title))
                return window;
        return nullptr;
    };

    wndUpdateAvailable::ShowFor(sampleReply());
    auto* notice = new wndWebNotice({ 12, QStringLiteral("<p>News</p>"), {} });
    notice->Show(true);
    for (const char* title : { "Software Update", "News" }) {
        QWidget* window = opened(title);
        ASSERT_NE(window, nullptr) << title;
        ASSERT_TRUE(GuiTestKit::WaitFor([&] { return window->isVisible(); }));
        EXPECT_LE((window->geometry().center() - main.geometry().center()).manhattanLength(), 2)
            << title << " at " << window->x() << ", " << window->y();
        window->close();
    }

    main.hide();
    auto* alone = new wndWebNotice({ 13, QStringLiteral("<p>News</p>"), {} });
    alone->Show(true);
    EXPECT_LE((alone->geometry().center() - available.center()).manhattanLength(), 2);
    alone->close();
}
