// The windows laid out for the desktop's font, the sessions' own (Noto Sans) and Debian's default (DejaVu Sans): on the
// small laptop's screen each lies whole, Start Processing is within reach, and the controls' height check, which the
// debug flag turns on, finds every control as high as its kind.
#include "ProgramEndToEnd.h"
#include "WindowManagerView.h"

using namespace E2E;

namespace {

class DesktopFont : public ProgramEndToEnd, public ::testing::WithParamInterface<SessionFont>
{
protected:
    static void SetUpTestSuite() { s_desktop = new Desktop(QSize(1024, 600)); }

    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        ASSERT_EQ(SansSerifFamily(GetParam()), GetParam().family) << "the font is not installed";
        ProgramEnvironment.insert(QStringLiteral("FONTCONFIG_FILE"), GetParam().config);
        ProgramErrorFile = m_account.file(QStringLiteral("stderr.log"));
        QFile prefs(PrefsFile());
        ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
        prefs.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<plist version=\"1.0\"><dict><key>ShowDebugMenu</key><true/></dict></plist>\n");
    }
};

} // namespace

TEST_P(DesktopFont, EveryWindowIsWholeOnASmallScreenAndItsControlsAsHighAsTheirKinds)
{
    WindowManagerView places(desk().Display());
    const QString main = StartFirstTime({ MakePhoto(QStringLiteral("first.jpg"), Qt::darkGreen) });
    ASSERT_FALSE(main.isEmpty());
    EXPECT_TRUE(places.OnScreen(main)) << "the main window";
    ASSERT_NO_FATAL_FAILURE(ClickStartProcessing(main));
    const QString chooser = desk().WaitWindow(kDestination);
    EXPECT_TRUE(places.OnScreen(chooser)) << "the folder chooser";
    desk().Activate(chooser);
    desk().Key(QStringLiteral("Escape"));
    ASSERT_TRUE(desk().WaitNoWindow(kDestination));

    // Preferences, on its tallest pane: the Debug pane, which only the debug flag shows.
    desk().Activate(main);
    desk().Key(QStringLiteral("ctrl+comma"));
    const QString preferences = desk().WaitWindow(kPreferences);
    ASSERT_FALSE(preferences.isEmpty()) << "ctrl+, shows no Preferences";
    QPoint debug;
    ASSERT_TRUE(Desktop::WaitFor([&] {
        return !(debug = desk().Find(preferences, Picture(QStringLiteral("picToolbarDebug")))).isNull();
    })) << "Preferences shows no Debug button";
    desk().Click(preferences, debug.x(), debug.y());
    ASSERT_FALSE(desk().WaitWindow(QStringLiteral("^Debug$")).isEmpty()) << "no Debug pane";
    ASSERT_TRUE(desk().WaitStill(preferences, places.Screen())) << "the Preferences window never settles";
    EXPECT_TRUE(places.OnScreen(preferences)) << "Preferences";
    desk().Close(preferences);
    ASSERT_TRUE(desk().WaitNoWindow(QStringLiteral("^Debug$")));
    Quit(main);

    QFile log(ProgramErrorFile);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split(u'\n');
    const QStringList invalid = lines.filter(QStringLiteral("Invalid Control"));
    EXPECT_TRUE(invalid.isEmpty()) << invalid.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Fonts, DesktopFont, ::testing::Values(kNotoSans, kDejaVuSans),
    [](const ::testing::TestParamInfo<SessionFont>& info) {
        return QString(info.param.family).remove(u' ').toStdString();
    });
