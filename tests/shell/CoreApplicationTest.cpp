#include "shell/CoreApplication.h"
#include "graphics/ui/KeyboardAccess.h"
#include "platform/ShowURL.h"
#include "ShellFixture.h"
#include "support/gui/GuiTestKit.h"
#include "ui/controls/ButtonCanvasVBK.h"

#include <QUrl>

#include <optional>

namespace {

class CoreApplicationTest : public ShellFixture
{
};

TEST_F(CoreApplicationTest, ReleaseNotesOpenTheShippedPageOrSayTheyAreMissing)
{
    QStringList opened;
    const ScopedURLOpener opener([&](const QString& url) {
        opened << url;
        return true;
    });
    CoreApplication::ShowReleaseNotes();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0],
        QStringLiteral("Failed to locate the release notes for this product.\n\nPlease redownload and "
                       "install this application. If the problem persists, please contact Velbrook "
                       "Software."));
    EXPECT_TRUE(opened.isEmpty());

    WriteResource(QStringLiteral("HTML/releasenotes.html"), "<html></html>");
    CoreApplication::ShowReleaseNotes();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(QUrl(opened[0]).isLocalFile());
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("HTML/releasenotes.html")));
    EXPECT_EQ(Messages.size(), 1);
}

// Full keyboard access is the system's setting: absent, as on this desktop, Tab reaches buttons; a value answered for
// the system domain counts, and the same key in the program's own store does not.
TEST_F(CoreApplicationTest, DrawnButtonsTakeTheFocusUnlessTheSystemTurnsFullKeyboardAccessOff)
{
    struct Case
    {
        std::optional<int> systemMode;
        std::optional<int> ownMode;
        bool focus;
    };
    const Case cases[] = {
        { std::nullopt, std::nullopt, true },
        { 2, std::nullopt, false },
        { 0, std::nullopt, false },
        { 3, std::nullopt, true },
        { std::nullopt, 2, true },
    };
    const ScopedKeyboardAccess programsAnswer(CoreApplication::ButtonsAcceptFocus);
    for (const Case& c : cases) {
        CorePreferences::ResetForTests();
        CorePreferences::Load();
        // The system domain is read-only here, so its answer can only come from a default.
        if (c.systemMode)
            CorePreferences::SetPrefsDefaultValue(QStringLiteral("AppleKeyboardUIMode"), *c.systemMode);
        if (c.ownMode)
            CorePreferences::SetPrefsValue(QStringLiteral("AppleKeyboardUIMode"), *c.ownMode);
        ButtonCanvasVBK button;
        QObject::connect(&button, &ButtonCanvasVBK::Action, [] {});
        GuiTestKit::ShowAndWait(&button);
        EXPECT_EQ(button.focusPolicy(), c.focus ? Qt::StrongFocus : Qt::NoFocus)
            << c.systemMode.value_or(-1) << " / " << c.ownMode.value_or(-1);
    }
}

} // namespace
