// After a run the keys go to the image list: a Return meant for something else does not start the same run again.
#include "ProgramEndToEnd.h"

using namespace E2E;

namespace {

// The main window's first two rows of the image list, in its content's coordinates.
const QRect kFirstRows(0, 303, 195, 92);

} // namespace

// The whole job by keys: Tab to Start Processing, Space, the folder typed, the run. Then Return and Down: Return does
// nothing in the list, and Down selects a row there.
TEST_F(ProgramEndToEnd, AfterARunReturnDoesNotStartAnotherRun)
{
    const QStringList photos { MakePhoto(QStringLiteral("apple.jpg"), Qt::darkRed),
        MakePhoto(QStringLiteral("banana.jpg"), Qt::darkYellow) };
    const QString main = StartByKeyboard(photos);
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the photos are never all added";
    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);
    ASSERT_NO_FATAL_FAILURE(ProcessByKeyboard(main, out));
    ASSERT_TRUE(Desktop::WaitFor([&] { return entries(out).size() == 2 && !desk().HasWindow(kProgress); }))
        << "the run does not end";

    desk().Activate(main);
    const QRect rows = InMain(main, kFirstRows);
    ASSERT_TRUE(desk().WaitStill(main, rows));
    const QImage before = desk().Shot(main).copy(rows);
    desk().Key(QStringLiteral("Return"));
    desk().Key(QStringLiteral("Down"));
    ASSERT_TRUE(Desktop::WaitFor([&] {
        return desk().HasWindow(kDestination) || desk().HasWindow(kProgress) || desk().Shot(main).copy(rows) != before;
    })) << "neither key does anything";
    EXPECT_FALSE(desk().HasWindow(kDestination)) << "Return after the run starts it again";
    EXPECT_FALSE(desk().HasWindow(kProgress)) << "Return after the run starts it again";
    EXPECT_EQ(entries(out).size(), 2);
    Quit(main);
}
