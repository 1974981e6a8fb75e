// The program on a small Wayland screen (weston at 1024 x 600 with its panel along the top), as a person meets it:
// the main window lies whole below the panel; the folder chooser, the progress sheet and the name question lie inside
// it, which the compositor could not place beside it, and answer the keys as ever; the close button quits with the
// question up.
#include "WaylandSession.h"

using namespace E2E;

namespace {

class WaylandSmallScreen : public WaylandSession
{
protected:
    // The first start with "first.jpg", processed into out/, then processed again, up to the name question; with
    // preferencesAside, Preferences is opened before the runs and minimised, a window of the program still open.
    struct AskedAgain
    {
        View main;
        QString out;
        ino_t output = 0;
    };
    void ProcessTwiceToTheQuestion(AskedAgain& run, bool preferencesAside = false)
    {
        const std::optional<View> main
            = StartFirstTimeByKeys({ MakePhoto(QStringLiteral("first.jpg"), Qt::darkGreen) });
        ASSERT_TRUE(main);
        run.out = m_account.file(QStringLiteral("out"));
        QDir().mkpath(run.out);
        // Maximized within the bounds weston gives it, below the panel.
        const QRect free(
            QPoint(0, Compositor().Panel().bottom() + 1), QPoint(kOutput.width() - 1, kOutput.height() - 1));
        ASSERT_TRUE(Desktop::WaitFor([&] {
            const QList<View> views = Views(kMain);
            return !views.isEmpty() && free.contains((run.main = views.first()).place);
        })) << "the main window lies at "
            << run.main.place.x() << "," << run.main.place.y() << " " << run.main.place.width() << "x"
            << run.main.place.height() << ", not within the free area below the panel";
        if (preferencesAside) {
            desk().Key(QStringLiteral("ctrl+comma"));
            std::optional<View> preferences;
            ASSERT_TRUE(Desktop::WaitFor([&] {
                const QList<View> views = AllViews();
                if (views.size() == 2)
                    preferences = views.first();
                return preferences.has_value();
            })) << "Ctrl+, opens no Preferences";
            ClickAt(MinimiseButton(*preferences));
            ASSERT_TRUE(Desktop::WaitFor([&] { return AllViews().size() == 1; })) << "Preferences is not minimised";
            // The main window made the active one again, by a click on its empty list.
            ClickAt(Content(run.main, { 200, 400 }));
        }
        ASSERT_NO_FATAL_FAILURE(Process(run.main, run.out));
        ASSERT_TRUE(Desktop::WaitFor([&] { return QFile::exists(run.out + QStringLiteral("/first.jpg")); }));
        ASSERT_TRUE(Desktop::WaitFor([&] { return !ShowsInside(run.main, kProgressSheet, true); }))
            << "the progress sheet stays after the run";
        run.output = inode(run.out + QStringLiteral("/first.jpg"));
        ASSERT_NO_FATAL_FAILURE(Process(run.main, run.out));
        ASSERT_TRUE(Desktop::WaitFor([&] { return ShowsInside(run.main, kNameQuestion, false); }))
            << "no name question in the middle of the main window";
    }
};

} // namespace

TEST_F(WaylandSmallScreen, TheMainWindowIsWholeAndItsSheetAndQuestionLieInsideItAnsweringTheKeys)
{
    AskedAgain run;
    ASSERT_NO_FATAL_FAILURE(ProcessTwiceToTheQuestion(run));
    EXPECT_TRUE(ShowsInside(run.main, kProgressSheet, true)) << "no progress sheet at the top of the main window";
    EXPECT_EQ(AllViews().size(), 1) << "the sheet or the question is a window of its own";
    // The question about the program's own output: Return replaces it.
    desk().Key(QStringLiteral("Return"));
    ASSERT_TRUE(Desktop::WaitFor([&] { return inode(run.out + QStringLiteral("/first.jpg")) != run.output; }))
        << "Return does not answer the question";
    EXPECT_TRUE(Desktop::WaitFor([&] { return !ShowsInside(run.main, kProgressSheet, true); }));
    EXPECT_EQ(entries(run.out), QStringList { QStringLiteral("first.jpg") });
    desk().Key(QStringLiteral("ctrl+q"));
    ASSERT_TRUE(m_program.waitForFinished(TestSupport::kHangGuardMs)) << "Ctrl+Q does not quit";
    EXPECT_EQ(m_program.exitCode(), 0);
}

// As under X11: the program quits, also with another of its windows open, the run stops, nothing is asked, and the
// destination holds the earlier output untouched.
TEST_F(WaylandSmallScreen, TheCloseButtonWithTheNameQuestionUpQuitsAndLeavesTheOutputsWhole)
{
    AskedAgain run;
    ASSERT_NO_FATAL_FAILURE(ProcessTwiceToTheQuestion(run, true));
    ClickAt(CloseButton(run.main));
    ASSERT_TRUE(m_program.waitForFinished(TestSupport::kHangGuardMs)) << "the close button does not quit";
    EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_program.exitCode(), 0);
    EXPECT_EQ(entries(run.out), QStringList { QStringLiteral("first.jpg") });
    EXPECT_EQ(inode(run.out + QStringLiteral("/first.jpg")), run.output);
}

// On Wayland as under X11, a run onto a slow disk ended by SIGTERM while a write there waits: the lock is held until
// the write has ended, nothing staged is left, and the program's end is its own, not cut by the bound on the window
// system's connection.
TEST_F(WaylandSmallScreen, SigtermDuringASlowWriteHoldsTheLockUntilTheWriteHasEnded)
{
    const QString out = m_account.file(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    SlowDisk disk;
    if (!OnASlowDisk(out, disk))
        GTEST_SKIP() << "this machine does not preload the failing-disk library into the program";
    const QString log = ProgramErrorFile = m_account.file(QStringLiteral("stderr.log"));
    std::optional<View> main = StartFirstTimeByKeys({ MakePhoto(QStringLiteral("photo-1.jpg"), Qt::darkRed),
        MakePhoto(QStringLiteral("photo-2.jpg"), Qt::darkCyan) });
    ASSERT_TRUE(main);
    ASSERT_TRUE(Desktop::WaitFor([&] {
        const QList<View> views = Views(kMain);
        return !views.isEmpty() && FreeArea().contains((main = views.first())->place);
    })) << "the main window is not placed below the panel";
    ASSERT_NO_FATAL_FAILURE(Process(*main, out));
    ExpectTheLockHeldUntilTheWriteHasEnded(disk, out, [&] { m_program.terminate(); });
    QFile written(log);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_FALSE(written.readAll().contains("the window system's connection did not end"));
}
