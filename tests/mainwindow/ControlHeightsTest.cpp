#include "MainWindowFixture.h"

#include "mainwindow/wndSetPresetName.h"
#include "platform/SystemLog.h"
#include "setup/wndInitialSetup.h"
#include "shell/wndAbout.h"
#include "support/gui/GuiTestKit.h"

#include <QApplication>
#include <QFontInfo>

#include <functional>
#include <utility>

namespace {

// The windows opened with the debug flag on, in a desktop font of 13 pixels: the font of the windows' design
// (DejaVu Sans stands in for it) and one whose lines are taller (Noto Sans, the default of Fedora and KDE Plasma).
class ControlHeights : public MainWindowFixture, public testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        QFont font { QString::fromLatin1(GetParam()) };
        font.setPixelSize(13);
        QApplication::setFont(font);
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        QApplication::setFont(m_font);
    }

private:
    const QFont m_font = QApplication::font();
};

} // namespace

// In every window, every control is its kind's standard height or, a label, as high as its text or whole lines of
// its font: the opening check logs none of them.
TEST_P(ControlHeights, TheOpeningCheckFindsEveryControlAsHighAsItsKind)
{
    ASSERT_EQ(QFontInfo(QApplication::font()).family(), QLatin1String(GetParam())) << "the font is not installed";
    CorePreferences::SetPrefsValue(QStringLiteral("ShowDebugMenu"), true);
    const std::pair<const char*, std::function<QWidget*()>> windows[] = {
        { "main window", [&] { return NewMainWindow(); } },
        { "setup assistant",
            [] {
                auto* setup = new wndInitialSetup;
                setup->ConfigureControls();
                return setup;
            } },
        { "About", [] { return new wndAbout; } },
        { "preset name", [] { return new wndSetPresetName; } },
    };
    for (const auto& [name, make] : windows) {
        QStringList logged;
        const ScopedSystemLog log([&](const QString& line) { logged << line; });
        QWidget* window = make();
        Track(window);
        GuiTestKit::ShowAndWait(window);
        EXPECT_EQ(logged.filter(QStringLiteral("Invalid Control")), QStringList()) << name << ":\n"
                                                                                   << logged.join(u'\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, ControlHeights, testing::Values("DejaVu Sans", "Noto Sans"),
    [](const testing::TestParamInfo<const char*>& info) {
        return QString::fromLatin1(info.param).remove(u' ').toStdString();
    });
