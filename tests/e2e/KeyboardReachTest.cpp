// Settings and the image list within the keyboard's reach: the built program driven by keys alone.
#include "ProgramEndToEnd.h"

using namespace E2E;

namespace {

// Where a focus ring shows in the main window, in its content's coordinates.
const QRect kFormatPageButton(276, 303, 80, 24);
const QRect kNewFormatMenu(326, 456, 193, 28);
const QRect kImageList(0, 303, 195, 262);
const QRect kOtherPageButton(562, 303, 88, 24);
const QRect kBackgroundWell(331, 510, 32, 32);
const QString kColourPicker = QStringLiteral("^Choose the +color$");

// How many pixels of the area are pure red.
int redPixels(const QImage& shot, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += shot.pixelColor(x, y) == QColor(Qt::red);
    return count;
}

} // namespace

class KeyboardReach : public ProgramEndToEnd
{
};

// Tab to the Format page's button, Space, Tab to the new format, "png" typed: the run writes PNG.
TEST_F(KeyboardReach, ASettingOnAnotherPageIsChangedByKeysAlone)
{
    const QString photo = MakePhoto(QStringLiteral("first.jpg"), Qt::darkGreen);
    const QString main = StartByKeyboard({ photo });
    ASSERT_FALSE(main.isEmpty());
    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);

    ASSERT_TRUE(desk().FocusInto(main, InMain(main, kFormatPageButton)))
        << "Tab never reaches the Format page's button";
    ASSERT_TRUE(desk().KeyChanging(main, QStringLiteral("space"))) << "Space shows no other page";
    ASSERT_TRUE(desk().FocusInto(main, InMain(main, kNewFormatMenu))) << "Tab never reaches the new format";
    desk().Type(QStringLiteral("png"));

    ASSERT_NO_FATAL_FAILURE(ProcessByKeyboard(main, out));
    ASSERT_TRUE(Desktop::WaitFor([&] { return !entries(out).isEmpty() && !desk().HasWindow(kProgress); }));
    EXPECT_EQ(entries(out), QStringList { QStringLiteral("first.png") });
    EXPECT_EQ(QImage(out + QStringLiteral("/first.png"), "PNG").size(), QSize(320, 240));
    Quit(main);
}

// Tab to the Other page's button, Space, Tab to the background colour well, Space: the colour picker opens, and a
// colour typed into it shows in the well.
TEST_F(KeyboardReach, TheBackgroundColourIsChosenByKeysAlone)
{
    const QString main = StartByKeyboard({});
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().FocusInto(main, InMain(main, kOtherPageButton))) << "Tab never reaches the Other page's button";
    ASSERT_TRUE(desk().KeyChanging(main, QStringLiteral("space"))) << "Space shows no other page";
    ASSERT_TRUE(desk().FocusInto(main, InMain(main, kBackgroundWell))) << "Tab never reaches the background colour";
    EXPECT_EQ(redPixels(desk().Shot(main), InMain(main, kBackgroundWell)), 0);

    desk().Key(QStringLiteral("space"));
    const QString picker = desk().WaitWindow(kColourPicker);
    ASSERT_FALSE(picker.isEmpty()) << "Space on the well opens no colour picker";
    desk().Activate(picker);
    desk().Key(QStringLiteral("alt+h")); // the picker's HTML field
    desk().Key(QStringLiteral("ctrl+a"));
    desk().Type(QStringLiteral("#ff0000"));
    desk().Key(QStringLiteral("Return"));
    ASSERT_TRUE(desk().WaitNoWindow(kColourPicker)) << "Return does not close the colour picker";
    EXPECT_TRUE(Desktop::WaitFor([&] { return redPixels(desk().Shot(main), InMain(main, kBackgroundWell)) > 100; }))
        << "the well does not show the colour chosen";
    Quit(main);
}

// The list takes the keys when the window opens: Down and Up select the first and last rows from nothing, Home and
// End move the selection, type-ahead finds a name, and Delete removes what each selected. One photo is left to run.
TEST_F(KeyboardReach, TheImageListIsDrivenByKeysAlone)
{
    const QString main = StartByKeyboard({});
    ASSERT_FALSE(main.isEmpty());
    const QColor warm[] = { Qt::darkRed, Qt::darkYellow, Qt::darkGreen, Qt::red, Qt::yellow, Qt::gray };
    int index = 0;
    for (const char* name : { "apple", "banana", "cherry", "damson", "elder", "fig" })
        ASSERT_NO_FATAL_FAILURE(
            AddByPanel(main, MakePhoto(QLatin1String(name) + QStringLiteral(".jpg"), warm[index++])));
    ASSERT_TRUE(desk().FocusInto(main, InMain(main, kImageList))) << "the list shows no focus";

    for (const QString& keys : { QStringLiteral("Down"), QStringLiteral("Delete"), // apple
             QStringLiteral("Up"), QStringLiteral("Delete"), // fig
             QStringLiteral("Up"), QStringLiteral("Home"), QStringLiteral("Delete"), // banana
             QStringLiteral("Down"), QStringLiteral("End"), QStringLiteral("Delete"), // elder
             QStringLiteral("d"), QStringLiteral("a"), QStringLiteral("Delete") }) // damson
        desk().Key(keys);

    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);
    ASSERT_NO_FATAL_FAILURE(ProcessByKeyboard(main, out));
    ASSERT_TRUE(Desktop::WaitFor([&] { return !entries(out).isEmpty() && !desk().HasWindow(kProgress); }));
    EXPECT_EQ(entries(out), QStringList { QStringLiteral("cherry.jpg") });
    Quit(main);
}

// Shift with End grows the selection to the last row, and Delete removes every row it holds.
TEST_F(KeyboardReach, ShiftEndSelectsToTheLastRow)
{
    QStringList photos;
    for (const char* name : { "apple", "banana", "cherry", "damson" })
        photos << MakePhoto(QLatin1String(name) + QStringLiteral(".jpg"), Qt::darkGreen);
    const QString main = StartByKeyboard(photos);
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the photos are never all added";
    ASSERT_TRUE(desk().FocusInto(main, InMain(main, kImageList))) << "the list shows no focus";
    for (const char* keys : { "Down", "Down", "shift+End", "Delete" })
        desk().Key(QString::fromLatin1(keys));

    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);
    ASSERT_NO_FATAL_FAILURE(ProcessByKeyboard(main, out));
    ASSERT_TRUE(Desktop::WaitFor([&] { return !entries(out).isEmpty() && !desk().HasWindow(kProgress); }));
    EXPECT_EQ(entries(out), QStringList { QStringLiteral("apple.jpg") });
    Quit(main);
}
