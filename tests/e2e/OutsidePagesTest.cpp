// Release notes from outside the program, as the setup assistant shows them from the program's resources: a page
// that once held the program for minutes shows at once, and the program goes on and quits as usual.
#include "ProgramEndToEnd.h"

#include "support/HostilePages.h"

#include <QFileInfo>

#include <functional>

using namespace E2E;

namespace {

// Places in the setup assistant, in its own coordinates.
const QRect kReleaseNotesIndicator(23, 88, 11, 11);
const QRect kAdditionalIndicator(23, 163, 11, 11);
const QRect kFirstLineOfTheNotes(185, 41, 160, 14);
// Only a guard against a hang, as every wait: such a page once held the program for minutes.
constexpr int kShownMs = TestSupport::kHangGuardMs;

bool holds(const QImage& shot, const QRect& area, const std::function<bool(const QColor&)>& test)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (shot.valid(x, y) && test(shot.pixelColor(x, y)))
                return true;
    return false;
}

// The indicator of the step shown, and the text of a page.
bool isBlue(const QColor& c)
{
    return c.blue() > c.red() + 60;
}
bool isText(const QColor& c)
{
    return c.value() < 96;
}

class OutsidePages : public ProgramEndToEnd
{
protected:
    // A copy of the built program, with resources of its own whose release notes are `html`.
    void UseReleaseNotes(const QString& html)
    {
        const QString bundle = m_account.file(QStringLiteral("app"));
        const QDir built = QFileInfo(QStringLiteral(TARNWICK_PROGRAM)).dir();
        ASSERT_TRUE(QDir().mkpath(bundle + QStringLiteral("/Resources/HTML")));
        Program = bundle + QStringLiteral("/tarnwick");
        ASSERT_TRUE(QFile::copy(QStringLiteral(TARNWICK_PROGRAM), Program));
        for (const QString& entry : entries(built.filePath(QStringLiteral("Resources")))) {
            if (entry == QLatin1String("HTML"))
                continue;
            ASSERT_TRUE(QFile::link(
                built.filePath(QStringLiteral("Resources/") + entry), bundle + QStringLiteral("/Resources/") + entry));
        }
        QFile notes(bundle + QStringLiteral("/Resources/HTML/releasenotes.html"));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write(html.toUtf8());
    }

    bool WaitShows(const QString& window, const QRect& area, bool (*test)(const QColor&), int guardMs = 120000)
    {
        return Desktop::WaitFor([&] { return holds(desk().Shot(window), area, test); }, guardMs);
    }
};

} // namespace

// A tree of tables three cells wide and seven deep, then nine nested tables around one word of 190,000 letters: once
// it held the main thread for minutes, with no window drawn and Ctrl+Q unanswered.
TEST_F(OutsidePages, ReleaseNotesThatOnceHeldTheProgramShowAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(UseReleaseNotes(
        TableTree(6) + QStringLiteral("<table><tr><td>").repeated(9) + QString(190000, QLatin1Char('x'))));
    Start({});
    const QString setup = desk().WaitWindow(kSetup);
    ASSERT_FALSE(setup.isEmpty()) << "no setup assistant";

    desk().Click(setup, kContinue[0], kContinue[1]);
    ASSERT_TRUE(WaitShows(setup, kReleaseNotesIndicator, isBlue, kShownMs)) << "the release notes step never shows";
    ASSERT_TRUE(WaitShows(setup, kFirstLineOfTheNotes, isText, kShownMs)) << "the release notes never show";

    desk().Click(setup, kContinue[0], kContinue[1]);
    ASSERT_TRUE(WaitShows(setup, kAdditionalIndicator, isBlue)) << "Continue on the release notes does nothing";
    desk().Click(setup, kContinue[0], kContinue[1]);
    const QString main = desk().WaitWindow(kMain);
    ASSERT_FALSE(main.isEmpty()) << "no main window";
    Quit(main);
}
