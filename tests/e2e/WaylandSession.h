#pragma once

// The built program on a Wayland session, as on a person's small laptop: weston's desktop on an output of 1024 x 600
// with its panel along the top, shown full screen on the virtual display, whose keys and pointer are weston's seat
// (its X11 backend), so that keys and clicks reach the program as a person's do. The program runs there
// (QT_QPA_PLATFORM=wayland) with an account of its own, as in every end-to-end case; its windows are found, with
// where they lie, in what the compositor tells (weston's scene graph), and their pictures are read off the display.
#include "ProgramEndToEnd.h"

#include "support/wayland/Weston.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <string>

namespace E2E {

class WaylandSession : public ProgramEndToEnd
{
protected:
    using View = TestSupport::Weston::View;
    static constexpr QSize kOutput { 1024, 600 };
    // The decoration the toolkit draws round a Wayland window: its title bar and a thin border.
    static constexpr int kTitleBar = 30;
    static constexpr int kBorder = 3;

    static void SetUpTestSuite()
    {
        s_desktop = new Desktop(kOutput);
        s_weston = new TestSupport::Weston({ kOutput, 1, true, s_desktop->Display() });
    }
    static void TearDownTestSuite()
    {
        delete s_weston;
        s_weston = nullptr;
        ProgramEndToEnd::TearDownTestSuite();
    }

    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        if (s_weston->Missing())
            GTEST_SKIP() << "no Wayland compositor: " << s_weston->Failure().toStdString();
        ASSERT_TRUE(s_weston->Ready()) << "no Wayland compositor: " << s_weston->Failure().toStdString();
        ProgramEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        ProgramEnvironment.insert(QStringLiteral("WAYLAND_DISPLAY"), s_weston->Socket());
    }

    TestSupport::Weston& Compositor() { return *s_weston; }

    // A virtual display and a compositor with an output of that size in place of the suite's, for a case that picks
    // its own screen: from its SetUp, before WaylandSession::SetUp.
    static void StartSession(QSize output)
    {
        TearDownTestSuite();
        s_output = output;
        s_desktop = new Desktop(output);
        s_weston = new TestSupport::Weston({ output, 1, true, s_desktop->Display() });
    }
    static QSize Output() { return s_output; }
    // Where a window may lie on the output: below the panel.
    QRect FreeArea() const
    {
        return QRect(QPoint(0, s_weston->Panel().bottom() + 1), QPoint(s_output.width() - 1, s_output.height() - 1));
    }

    // The program's windows whose title matches, front first, as the compositor shows them.
    QList<View> Views(const QString& title) const
    {
        const QRegularExpression pattern(title);
        QList<View> found;
        for (const View& view : s_weston->Toplevels())
            if (view.pid == pid_t(m_program.processId()) && pattern.match(view.title).hasMatch())
                found << view;
        return found;
    }
    // The program's windows of any title.
    QList<View> AllViews() const { return Views(QStringLiteral(".*")); }
    // The first window of the title once there is one.
    std::optional<View> WaitView(const QString& title)
    {
        QList<View> found;
        if (!Desktop::WaitFor([&] { return !(found = Views(title)).isEmpty(); }))
            return std::nullopt;
        return found.first();
    }
    [[nodiscard]] bool WaitNoView(const QString& title)
    {
        return Desktop::WaitFor([&] { return Views(title).isEmpty(); });
    }

    // What the program's threads are doing, for a case that finds it not doing what it was asked (a window that
    // does not close, a quit that does not end it): whether it hangs, and where. Read with gdb where it is installed.
    std::string ProgramThreads() const
    {
        if (m_program.state() != QProcess::Running)
            return "the program has ended";
        const std::string states = threadStates();
        QProcess gdb;
        gdb.start(QStringLiteral("gdb"),
            { QStringLiteral("-nx"), QStringLiteral("-batch"), QStringLiteral("-p"),
                QString::number(m_program.processId()), QStringLiteral("-ex"),
                QStringLiteral("thread apply all bt 14") });
        if (!gdb.waitForStarted())
            return "no gdb to tell what the program's threads are doing";
        if (!gdb.waitForFinished(TestSupport::kHangGuardMs / 4))
            gdb.kill();
        // Each thread by its name and the functions it is in, alike threads once with their number. The innermost
        // frame tells waiting for input from waiting on a lock; the C library's frames above it, gdb's lines about
        // symbols and each call's arguments say nothing more.
        static const QRegularExpression thread(QStringLiteral("^Thread \\d+ .*\"(.*)\"\\):$"));
        static const QRegularExpression frame(QStringLiteral("^#\\d+\\s+(?:0x[0-9a-f]+ in )?([^ (]+)"));
        QStringList threads;
        const QString said = QString::fromUtf8(gdb.readAllStandardOutput());
        for (const QString& line : said.split(QLatin1Char('\n'))) {
            if (const QRegularExpressionMatch named = thread.match(line); named.hasMatch())
                threads << named.captured(1) + QLatin1Char(':');
            else if (const QRegularExpressionMatch in = frame.match(line); in.hasMatch() && !threads.isEmpty()
                     && (line.startsWith(QLatin1String("#0 "))
                         || (!in.captured(1).startsWith(QLatin1Char('_')) && in.captured(1) != QLatin1String("??"))))
                threads.last() += QLatin1Char(' ') + in.captured(1);
        }
        if (threads.isEmpty())
            return states + "; gdb tells no threads of it: "
                + (said + QString::fromUtf8(gdb.readAllStandardError())).right(600).toStdString();
        std::string told = states + "; the program's threads:";
        while (!threads.isEmpty()) {
            const QString first = threads.first();
            const qsizetype alike = threads.removeAll(first);
            told += "\n" + (alike > 1 ? std::to_string(alike) + " x " : std::string()) + first.toStdString();
        }
        return told;
    }

    // A point of a window's content, as the output's.
    static QPoint Content(const View& view, QPoint at)
    {
        return view.place.topLeft() + QPoint(kBorder, kTitleBar) + at;
    }
    // The main window's bar above its content: its menu bar.
    static constexpr int kMenuBar = 20;
    // Start Processing lies at the main window's bottom right corner, however large the window.
    static QPoint StartProcessing(const View& main)
    {
        return { main.place.right() - kBorder - 82, main.place.bottom() - kBorder - 24 };
    }
    // Where a dialog of that size lies inside a window, on the output: at the top of its content or in its middle,
    // below its bars (the main window's menu bar; none in the other windows).
    static QRect DialogPlace(const View& window, QSize dialog, bool atTop, int bars = kMenuBar)
    {
        const QRect content(window.place.left() + kBorder, window.place.top() + kTitleBar + bars,
            window.place.width() - 2 * kBorder, window.place.height() - kTitleBar - bars - kBorder);
        const int top = atTop ? content.top() : content.top() + (content.height() - dialog.height()) / 2;
        return { content.left() + (content.width() - dialog.width()) / 2, top, dialog.width(), dialog.height() };
    }
    // Whether a dialog of that size lies there: its face lighter than bands beside it, which the shade under the
    // dialog darkens (the brightness most of each area has, whatever text or pictures lie on it). Where the window
    // shows no dialog, the top of the main window's content is the dark preview and its middle the lists and
    // settings, alike on both sides of such a place, as the plain face of the other windows is.
    bool ShowsInside(const View& window, QSize dialog, bool atTop, int bars = kMenuBar)
    {
        const QImage shot = desk().Shot(QStringLiteral("root"));
        const QRect place = DialogPlace(window, dialog, atTop, bars);
        const auto brightness = [&](const QRect& area) {
            QList<int> grey;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    grey << qGray(shot.pixel(x, y));
            if (grey.isEmpty())
                return 0;
            std::nth_element(grey.begin(), grey.begin() + grey.size() / 2, grey.end());
            return grey[grey.size() / 2];
        };
        const QRect inside = place.adjusted(8, 8, -8, -8);
        const QRect left(place.left() - 48, inside.top(), 40, inside.height());
        const QRect right(place.right() + 9, inside.top(), 40, inside.height());
        return brightness(inside) > brightness(left) + 20 && brightness(inside) > brightness(right) + 20;
    }
    // Start Processing clicked, the folder typed into the chooser that opens inside the window, and Return.
    void Process(const View& main, const QString& destination)
    {
        ASSERT_TRUE(ClickChangingAt(StartProcessing(main))) << "Start Processing does nothing";
        ASSERT_TRUE(Desktop::WaitFor([&] { return ShowsInside(main, kFolderChooser, true); }))
            << "no folder chooser at the top of the main window";
        ASSERT_EQ(AllViews().size(), 1) << "the folder chooser opens as a window of its own";
        desk().Type(QLatin1Char('"') + destination + QLatin1Char('"'));
        desk().Key(QStringLiteral("Return"));
    }

    // The sheets', questions' and the folder chooser's sizes, in the window's own points.
    static constexpr QSize kProgressSheet { 432, 109 };
    static constexpr QSize kNameQuestion { 493, 188 };
    static constexpr QSize kFolderChooser { 800, 480 };

    // The close and minimise buttons on a window's title bar.
    static QPoint CloseButton(const View& view) { return { view.place.right() - 17, view.place.top() + 15 }; }
    static QPoint MinimiseButton(const View& view) { return { view.place.right() - 63, view.place.top() + 15 }; }
    // The maximise button, which the toolkit draws on every window. The decoration is drawn in the output's pixels
    // whatever the program's scale: the buttons lie there at every scale.
    static QPoint MaximiseButton(const View& view) { return { view.place.right() - 40, view.place.top() + 15 }; }

    // The pointer at a point of the output, as a person's is before a click.
    void PointAt(QPoint at)
    {
        pointerFromTheCorner();
        desk().MovePointer(QStringLiteral("root"), at.x(), at.y());
    }
    // One click at a point of the output.
    void ClickAt(QPoint at)
    {
        pointerFromTheCorner();
        desk().ClickBehind(QStringLiteral("root"), at.x(), at.y());
    }
    // The same, which must change what the output shows: whether it did before the guard.
    [[nodiscard]] bool ClickChangingAt(QPoint at)
    {
        pointerFromTheCorner();
        return desk().ClickChanging(QStringLiteral("root"), at.x(), at.y());
    }

    // The first start with the photos: the setup assistant finished with Return on each page, then the main window.
    std::optional<View> StartFirstTimeByKeys(const QStringList& photos)
    {
        Start(photos);
        if (!WaitView(kSetup)) {
            ADD_FAILURE() << "no setup assistant";
            return std::nullopt;
        }
        constexpr int kMostPages = 20;
        for (int page = 0; !Views(kSetup).isEmpty(); ++page)
            if (page == kMostPages || !desk().KeyChanging(QStringLiteral("root"), QStringLiteral("Return"))) {
                ADD_FAILURE() << "the assistant does not go on with Return";
                return std::nullopt;
            }
        std::optional<View> main = WaitView(kMain);
        EXPECT_TRUE(main) << "no main window";
        return main;
    }

    static inline TestSupport::Weston* s_weston = nullptr;
    static inline QSize s_output = kOutput;

private:
    // The kernel's word on the program's threads (running, sleeping, stopped, in the kernel, ending): where gdb
    // cannot attach (a process that is ending, or that another tracer holds) or waits on a thread held in the kernel.
    std::string threadStates() const
    {
        const QString tasks = QStringLiteral("/proc/%1/task").arg(m_program.processId());
        std::map<std::string, int> counts;
        for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile status(tasks + QLatin1Char('/') + task + QStringLiteral("/status"));
            if (!status.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("State:"))
                    ++counts[line.mid(6).trimmed().toStdString()];
        }
        std::string told = "its threads are";
        for (const auto& [state, count] : counts)
            told += " " + std::to_string(count) + " " + state;
        return counts.empty() ? "its threads cannot be read" : told;
    }

    // The compositor follows the display's pointer by its moves alone: the pointer is taken to the output's far
    // corners first, where both stop at the edge, so that a move from there puts it where the display's is.
    void pointerFromTheCorner()
    {
        desk().MovePointer(QStringLiteral("root"), s_output.width() - 1, s_output.height() - 1);
        desk().MovePointer(QStringLiteral("root"), 0, 0);
    }
};

// A screen a case runs on: the compositor's output, and the program's QT_SCALE_FACTOR.
struct Screen
{
    QSize output;
    const char* scale = "1";
};

inline std::string ScreenName(const Screen& screen)
{
    return QStringLiteral("%1x%2At%3")
        .arg(screen.output.width())
        .arg(screen.output.height())
        .arg(QString::fromLatin1(screen.scale).replace(u'.', u'_'))
        .toStdString();
}

inline void PrintTo(const Screen& screen, std::ostream* out)
{
    *out << ScreenName(screen);
}

// The cases of a Wayland suite, each on a session of its own screen.
template <class Suite> class OnScreen : public Suite, public ::testing::WithParamInterface<Screen>
{
protected:
    static void SetUpTestSuite() { }

    void SetUp() override
    {
        Suite::StartSession(this->GetParam().output);
        Suite::SetUp();
        this->ProgramScaleFactor = QString::fromLatin1(this->GetParam().scale);
    }
};

} // namespace E2E
