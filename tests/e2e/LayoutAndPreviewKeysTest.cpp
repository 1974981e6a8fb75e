// The live-preview switch and the size menu with the keyboard alone, and what a preview that fails says.
#include "ProgramEndToEnd.h"

#include <QRegularExpression>

using namespace E2E;

namespace {

// Places in the main window, in its content's coordinates.
const QRect kSwitchArea(62, 270, 45, 24);
const QRect kSizeMenuArea(466, 380, 30, 30);
const QPoint kPreviewCentre(325, 132);
// A menu that pops up has no title of its own: the desktop names it after the program.
const QString kPoppedMenu = QStringLiteral("^Tarnwick 2$");

bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 60;
}

} // namespace

class LayoutAndPreviewKeys : public ProgramEndToEnd
{
protected:
    QString StartByKeys(const QStringList& photos)
    {
        const QString main = StartByKeyboard(photos);
        EXPECT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the photos are never all added";
        return main;
    }

    QString Prefs() const
    {
        QFile file(PrefsFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Whether the preferences hold the value under the key (the first such key: the preset's).
    bool PrefsHold(const QString& key, const QString& value) const
    {
        return QRegularExpression(QStringLiteral("<key>%1</key>\\s*%2").arg(key, QRegularExpression::escape(value)))
            .match(Prefs())
            .hasMatch();
    }
};

// A preset whose scaling asks for more pixels than a picture can have, the live preview off. Tab to the switch and
// Return turn the live preview on; the render fails, and the preview says it was the scaling, with its size.
TEST_F(LayoutAndPreviewKeys, ReturnTurnsTheLivePreviewOnAndAFailedPreviewSaysWhichSettingFailed)
{
    QFile prefs(PrefsFile());
    ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
    prefs.write(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>DefaultPreset</key><dict>"
        "<key>ScaleWidthEnabled</key><true/><key>ScaleNewWidth</key><integer>60000</integer></dict></dict>"
        "</plist>\n");
    prefs.close();
    const QString log = ProgramErrorFile = m_account.file(QStringLiteral("stderr.log"));
    const QString main = StartByKeys({ MakePhoto(QStringLiteral("photo.jpg"), Qt::darkGreen) });
    ASSERT_FALSE(main.isEmpty());

    // Down selects the photo, shown as imported while the live preview is off.
    desk().Key(QStringLiteral("Down"));
    ASSERT_TRUE(Desktop::WaitFor([&] {
        return near(desk().Shot(main).pixelColor(InMain(main, kPreviewCentre)), Qt::darkGreen);
    })) << "the photo is not shown";
    ASSERT_TRUE(desk().FocusInto(main, InMain(main, kSwitchArea))) << "Tab never reaches the live-preview switch";
    desk().Key(QStringLiteral("Return"));
    const auto logged = [&] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    EXPECT_TRUE(Desktop::WaitFor([&] {
        return logged().contains(QStringLiteral("The preview could not be made: The scaling asks for 192000 x 240 "
                                                "pixels, more than a picture can have"));
    })) << "Return on the switch renders nothing, or the preview does not say why it failed";
    EXPECT_FALSE(near(desk().Shot(main).pixelColor(InMain(main, kPreviewCentre)), Qt::darkGreen))
        << "the photo is still shown";
    EXPECT_FALSE(logged().contains(QStringLiteral("Preview.app")));
    Quit(main);
    EXPECT_TRUE(PrefsHold(QStringLiteral("LivePreview"), QStringLiteral("<true/>")));
}

// The size menu's button is a stop of Tab: Return opens its menu, and a size chosen there with the arrows and Return
// fills the size fields, in exact pixels.
TEST_F(LayoutAndPreviewKeys, TheSizeMenuIsReachedByTabAndChoosesASizeByKeys)
{
    const QString main = StartByKeys({ MakePhoto(QStringLiteral("photo.jpg"), Qt::darkGreen) });
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().FocusInto(main, InMain(main, kSizeMenuArea))) << "Tab never reaches the size menu's button";
    desk().Key(QStringLiteral("Return"));
    const QString menu = desk().WaitWindow(kPoppedMenu);
    ASSERT_FALSE(menu.isEmpty()) << "Return on the button opens no menu";
    // The first group, its submenu, its second size.
    for (const char* key : { "Down", "Right", "Down" }) {
        desk().Key(QString::fromLatin1(key));
        ASSERT_TRUE(desk().WaitStill(menu, {})) << key;
    }
    desk().Key(QStringLiteral("Return"));
    ASSERT_TRUE(desk().WaitNoWindow(kPoppedMenu)) << "the menu stays open";
    EXPECT_TRUE(Desktop::WaitFor([&] {
        return PrefsHold(QStringLiteral("ScaleMode"), QStringLiteral("<integer>2</integer>"))
            && PrefsHold(QStringLiteral("ScaleNewWidth"), QStringLiteral("<integer>640</integer>"))
            && PrefsHold(QStringLiteral("ScaleNewHeight"), QStringLiteral("<integer>480</integer>"));
    })) << "no size chosen: "
        << Prefs().toStdString();
    Quit(main);
}
