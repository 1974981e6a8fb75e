// The program under Wayland on the screens people have (a small laptop, a common laptop, a desktop monitor) at the
// scales a desktop offers, as a person meets its windows after a crash: the setup assistant, the crash report, the
// main window, the message about a photo that is not there, About and Preferences each open whole below the panel,
// Preferences stays whole on its tallest page, and the program lives. A window that cannot grow is never maximized: its
// maximise button, which the toolkit draws on every window, leaves it as it was.
#include "WaylandSession.h"

#include <functional>
#include <string>

using namespace E2E;

namespace {

const QString kCrashReportWindow = QStringLiteral("Crash Report$");
// The message and the About window are named after the program.
const QString kNamedAfterTheProgram = QStringLiteral("^Tarnwick 2$");
const QString kSoftwareUpdatePage = QStringLiteral("^Software Update$");

class WaylandWindows : public WaylandSession
{
protected:
    void SetUp() override
    {
        WaylandSession::SetUp();
        ProgramErrorFile = m_account.file(QStringLiteral("stderr.txt"));
    }

    bool Lives() const { return m_program.state() == QProcess::Running; }

    // The last the program wrote to its error output.
    std::string Told() const
    {
        QFile errors(ProgramErrorFile);
        return errors.open(QIODevice::ReadOnly) ? errors.readAll().right(400).toStdString() : std::string();
    }
    // How the program ended, and the last it wrote.
    std::string Ended() const
    {
        return "the program ended with " + std::to_string(m_program.exitCode()) + ": " + Told();
    }

    // The program's windows, front first.
    std::string Titles() const
    {
        std::string titles;
        for (const View& view : AllViews())
            titles += "\"" + view.title.toStdString() + "\" at " + Where(view) + " ";
        return titles;
    }

    static std::string Where(const View& view)
    {
        const QRect& at = view.place;
        return std::to_string(at.x()) + "," + std::to_string(at.y()) + " " + std::to_string(at.width()) + "x"
            + std::to_string(at.height());
    }

    // Where a point is not one pixel the toolkit rounds the picture's size up: it may run one pixel past the window's
    // own size, which the compositor takes.
    int Rounding() const { return ProgramScaleFactor.isEmpty() || ProgramScaleFactor == QLatin1String("1") ? 0 : 1; }

    // The window of the title once the compositor shows it whole below the panel; nullopt, the case failed, where it
    // does not or the program ended.
    std::optional<View> WholeView(const QString& title, const char* what)
    {
        const QRect free = FreeArea().adjusted(0, 0, Rounding(), Rounding());
        std::optional<View> view;
        const bool whole = Desktop::WaitFor([&] {
            const QList<View> found = Views(title);
            if (!found.isEmpty())
                view = found.first();
            return !Lives() || (view && free.contains(view->place));
        });
        if (!Lives())
            ADD_FAILURE() << what << ": " << Ended();
        else if (!whole)
            ADD_FAILURE() << what << (view ? " lies at " + Where(*view) : " never shows; " + ProgramThreads())
                          << ", not whole below the panel";
        return Lives() && whole ? view : std::nullopt;
    }

    void CloseWindow(const QString& title, const char* what)
    {
        const QList<View> found = Views(title);
        ASSERT_FALSE(found.isEmpty()) << what << " is gone";
        ClickAt(CloseButton(found.first()));
        ASSERT_TRUE(WaitNoView(title)) << "the close button does not close " << what
                                       << "; the windows then: " << Titles() << "\nits error output: " << Told() << "\n"
                                       << ProgramThreads();
        ASSERT_TRUE(Lives()) << "after closing " << what << ": " << Ended();
    }

    // Preferences, opened whole on its General page, goes to its tallest page, Software Update: the window stays whole
    // on the output. The compositor placed it for the size it opened with, and a window on Wayland cannot tell where
    // it lies, so a window that grew with its page could run past the output's bottom (Last Checked cut off).
    void GoToTheTallestPage(double scale)
    {
        const View preferences = Views(kPreferences).value(0);
        // The top of the page below the toolbar, which shows "Remember destination" on the General page and the
        // update text on the Software Update page; plain while the window shows no page.
        const QRect top = QRect(Content(preferences, (QPointF(0, 68) * scale).toPoint()),
            QSize(preferences.place.width() - 2 * kBorder, qRound(40 * scale)))
                              .intersected(preferences.place);
        const auto pageTop = [&] { return desk().Shot(QStringLiteral("root")).copy(top); };
        const QImage general = pageTop();
        ClickAt(Content(preferences, (QPointF(110, 30) * scale).toPoint()));
        const bool shown = Desktop::WaitFor([&] {
            const QImage now = pageTop();
            return !Lives() || (!Views(kSoftwareUpdatePage).isEmpty() && now != general && !Plain(now));
        });
        ASSERT_TRUE(Lives()) << "on the Software Update page: " << Ended();
        ASSERT_TRUE(shown) << "Preferences shows no Software Update page";
        const View update = Views(kSoftwareUpdatePage).value(0);
        EXPECT_EQ(update.place, preferences.place) << "on its Software Update page Preferences lies at "
                                                   << Where(update) << ", having opened at " << Where(preferences);
        EXPECT_TRUE(FreeArea().adjusted(0, 0, Rounding(), Rounding()).contains(update.place))
            << "on its Software Update page Preferences lies at " << Where(update) << ", not whole below the panel";
    }

    // Whether a picture is all of one colour.
    static bool Plain(const QImage& picture)
    {
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) != picture.pixel(0, 0))
                    return false;
        return true;
    }

    // The first start after a crash, with a photo and the name of one that is not there, at the program's scale:
    // the setup assistant (gone through with Return), the crash report, the main window with the message about the
    // missing photo, Help > About and Preferences (taken to its tallest page), each found whole and closed in turn;
    // then Ctrl+Q. `atEach` is done with each window but the main one, the windows that cannot grow.
    void GoThroughEveryWindow(double scale, const std::function<void(const View&, const QString&, const char*)>& atEach)
    {
        const QString reports = m_account.file(QStringLiteral("state/com.velbrooksw.Tarnwick/DiagnosticReports"));
        ASSERT_TRUE(QDir().mkpath(reports));
        QFile crash(reports + QStringLiteral("/Tarnwick 2_2026-01-01-000000_42.crash"));
        ASSERT_TRUE(crash.open(QIODevice::WriteOnly));
        crash.write("Process: Tarnwick 2\nReason: signal 11\n");
        crash.close();
        ASSERT_NO_FATAL_FAILURE(Start(
            { MakePhoto(QStringLiteral("first.jpg"), Qt::darkGreen), Photos() + QStringLiteral("/missing.jpg") }));

        const std::optional<View> setup = WholeView(kSetup, "the setup assistant");
        ASSERT_TRUE(setup);
        ASSERT_NO_FATAL_FAILURE(atEach(*setup, kSetup, "the setup assistant"));
        constexpr int kMostPages = 20;
        for (int page = 0; Lives() && !Views(kSetup).isEmpty(); ++page)
            ASSERT_TRUE(page < kMostPages && desk().KeyChanging(QStringLiteral("root"), QStringLiteral("Return")))
                << "the assistant does not go on with Return";

        const std::optional<View> report = WholeView(kCrashReportWindow, "the crash report");
        ASSERT_TRUE(report);
        ASSERT_NO_FATAL_FAILURE(atEach(*report, kCrashReportWindow, "the crash report"));
        ASSERT_NO_FATAL_FAILURE(CloseWindow(kCrashReportWindow, "the crash report"));

        const std::optional<View> main = WholeView(kMain, "the main window");
        ASSERT_TRUE(main);
        const std::optional<View> message = WholeView(kNamedAfterTheProgram, "the message about the missing photo");
        ASSERT_TRUE(message);
        ASSERT_NO_FATAL_FAILURE(atEach(*message, kNamedAfterTheProgram, "the message"));
        ASSERT_NO_FATAL_FAILURE(CloseWindow(kNamedAfterTheProgram, "the message"));

        // Help > About Tarnwick, the last item but one of the last menu.
        ClickAt(Content(Views(kMain).value(0, *main), (QPointF(260, 9) * scale).toPoint()));
        desk().Key(QStringLiteral("Up"));
        desk().Key(QStringLiteral("Up"));
        desk().Key(QStringLiteral("Return"));
        const std::optional<View> about = WholeView(kNamedAfterTheProgram, "About");
        ASSERT_TRUE(about);
        ASSERT_NO_FATAL_FAILURE(atEach(*about, kNamedAfterTheProgram, "About"));
        ASSERT_NO_FATAL_FAILURE(CloseWindow(kNamedAfterTheProgram, "About"));

        desk().Key(QStringLiteral("ctrl+comma"));
        const std::optional<View> preferences = WholeView(kPreferences, "Preferences");
        ASSERT_TRUE(preferences);
        ASSERT_NO_FATAL_FAILURE(atEach(*preferences, kPreferences, "Preferences"));
        ASSERT_NO_FATAL_FAILURE(GoToTheTallestPage(scale));
        ASSERT_NO_FATAL_FAILURE(CloseWindow(kSoftwareUpdatePage, "Preferences"));

        ASSERT_TRUE(Lives()) << Ended();
        desk().Key(QStringLiteral("ctrl+q"));
        ASSERT_TRUE(m_program.waitForFinished(TestSupport::kHangGuardMs))
            << "Ctrl+Q does not quit; the windows then: " << Titles() << "\n"
            << ProgramThreads();
        EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_program.exitCode(), 0) << Ended();
    }
};

using WaylandEveryScreen = OnScreen<WaylandWindows>;

using WaylandFixedSizeWindows = WaylandWindows;

} // namespace

TEST_P(WaylandEveryScreen, EveryWindowOpensWholeAndTheProgramLives)
{
    GoThroughEveryWindow(ProgramScaleFactor.toDouble(), [](const View&, const QString&, const char*) {});
}

INSTANTIATE_TEST_SUITE_P(Wayland, WaylandEveryScreen,
    ::testing::Values(Screen { { 1024, 600 }, "1" }, Screen { { 1024, 600 }, "1.25" }, Screen { { 1024, 600 }, "1.5" },
        Screen { { 1024, 600 }, "1.75" }, Screen { { 1024, 600 }, "2" }, Screen { { 1366, 768 }, "1" },
        Screen { { 1366, 768 }, "1.25" }, Screen { { 1366, 768 }, "1.5" }, Screen { { 1366, 768 }, "1.75" },
        Screen { { 1366, 768 }, "2" }, Screen { { 1920, 1080 }, "1" }, Screen { { 1920, 1080 }, "1.25" },
        Screen { { 1920, 1080 }, "1.5" }, Screen { { 1920, 1080 }, "1.75" }, Screen { { 1920, 1080 }, "2" }),
    [](const ::testing::TestParamInfo<Screen>& info) { return ScreenName(info.param); });

// Each window that cannot grow, its maximise button clicked: the program lives, and the window keeps its size, whole
// below the panel. (Its picture is not compared: its title bar is drawn as the compositor's activation has it, which
// the click itself changes where a window shown as another of the program's closed was not made active.) The walk
// then closes the window and quits, so a program that dies of the maximise later fails there.
TEST_F(WaylandFixedSizeWindows, TheMaximiseButtonOfAWindowThatCannotGrowLeavesItAsItWas)
{
    GoThroughEveryWindow(1, [&](const View& view, const QString& title, const char* what) {
        // The window's picture, once two looks in a row agree: the program has drawn what the click made of it.
        const auto settled = [&](const QRect& place) {
            QImage now = desk().Shot(QStringLiteral("root")).copy(place);
            return Desktop::WaitFor([&] {
                const QImage last = std::exchange(now, desk().Shot(QStringLiteral("root")).copy(place));
                return last == now;
            });
        };
        const QPoint away(
            view.place.center().x() < Output().width() / 2 ? Output().width() - 1 : 0, Output().height() - 1);
        ClickAt(MaximiseButton(view));
        PointAt(away);
        View now = view;
        const bool asItWas = Desktop::WaitFor([&] {
            const QList<View> found = Views(title);
            if (!found.isEmpty())
                now = found.first();
            return !Lives()
                || (now.place.size() == view.place.size() && FreeArea().contains(now.place) && settled(now.place));
        });
        ASSERT_TRUE(Lives()) << "the maximise button of " << what << ": " << Ended();
        EXPECT_TRUE(asItWas) << "after its maximise button " << what << " lies at " << Where(now) << ", not "
                             << Where(view) << " as before";
    });
}
