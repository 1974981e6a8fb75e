// The keyboard with a dialog inside its window on a small Wayland screen: the menus' shortcuts do what they do under
// X11, where the dialog is a modal window of its own and a shortcut's key goes to the control that has the focus
// (Quit's keys quit, the others do nothing there), and Tab, Shift+Tab, Space and Return work the dialog's controls
// without ever leaving it; the setup assistant's cancel question lies inside the assistant.
#include "WaylandSession.h"

using namespace E2E;

namespace {

// "There were no files to process.", and the question on cancelling the setup.
constexpr QSize kNoFilesMessage { 475, 132 };
constexpr QSize kCancelQuestion { 318, 110 };

// Controls of the dialogs, in the dialog's own points.
constexpr QRect kNameStop(96, 150, 79, 20);
constexpr QRect kNameRemember(96, 118, 181, 20);
constexpr QRect kNameSkip(187, 150, 80, 20);
constexpr QRect kNameNewName(279, 150, 98, 20);
constexpr QRect kNameReplace(389, 150, 84, 20);
constexpr QRect kSheetCancel(332, 37, 80, 20);
constexpr QRect kMessageOK(371, 91, 80, 20);
// The main window's File menu on its menu bar.
constexpr QPoint kFileMenu(19, 8);

// Every shortcut of the menus but Quit's.
const QStringList kShortcuts = { QStringLiteral("ctrl+o"), QStringLiteral("ctrl+w"), QStringLiteral("ctrl+z"),
    QStringLiteral("ctrl+x"), QStringLiteral("ctrl+c"), QStringLiteral("ctrl+v"), QStringLiteral("ctrl+a"),
    QStringLiteral("ctrl+comma"), QStringLiteral("ctrl+bar"), QStringLiteral("ctrl+m"), QStringLiteral("ctrl+1"),
    QStringLiteral("ctrl+question") };

// The dialogs a person meets inside the main window. (The question on a file that cannot be read is the name
// question's kind, and no run asks it: such a file is logged.)
enum class Dialog { FolderChooser, Message, NameQuestion, ProgressSheet };

class WaylandDialogKeys : public WaylandSession
{
protected:
    // Where a control of the dialog shows its focus ring on the output: the control and a little room round it.
    static QRect Ring(const QRect& dialog, const QRect& control)
    {
        return control.translated(dialog.topLeft()).adjusted(-4, -4, 4, 4);
    }
    // One key, after which the focus ring shows round that control.
    [[nodiscard]] bool KeyFocuses(const QString& keys, const QRect& ring)
    {
        return desk().KeyChanging(QStringLiteral("root"), keys) && desk().ShowsFocus(QStringLiteral("root"), ring);
    }

    // The first start with the photos, the main window shown and done with adding them.
    std::optional<View> StartWith(const QStringList& photos)
    {
        std::optional<View> main = StartFirstTimeByKeys(photos);
        if (main) {
            EXPECT_TRUE(desk().WaitStill(QStringLiteral("root"), main->place)) << "the photos are never all added";
        }
        return main;
    }

    // "w01.jpg" to "w07.jpg" listed, then processed into out/, which holds photos of a person's named like w03's and
    // w05's outputs. Up to the name question about w03.
    struct Asked
    {
        View main;
        QString out;
        QMap<QString, ino_t> persons;
    };
    void ProcessToTheNameQuestion(Asked& run)
    {
        QStringList photos;
        for (const char* name : { "w01.jpg", "w03.jpg", "w05.jpg", "w07.jpg" })
            photos << MakePhoto(QString::fromLatin1(name), Qt::darkGreen);
        run.out = m_account.file(QStringLiteral("out"));
        QDir().mkpath(run.out);
        const QString persons = MakePhoto(QStringLiteral("persons.jpg"), Qt::darkRed);
        for (const QString& name : { QStringLiteral("w03.jpg"), QStringLiteral("w05.jpg") }) {
            QFile::copy(persons, run.out + QLatin1Char('/') + name);
            run.persons.insert(name, inode(run.out + QLatin1Char('/') + name));
        }
        const std::optional<View> main = StartWith(photos);
        ASSERT_TRUE(main);
        run.main = *main;
        ASSERT_NO_FATAL_FAILURE(Process(run.main, run.out));
        ASSERT_TRUE(Desktop::WaitFor([&] { return ShowsInside(run.main, kNameQuestion, false); }))
            << "no name question in the middle of the main window";
    }
    void ExpectThePersonsPhotosKept(const Asked& run)
    {
        for (auto photo = run.persons.cbegin(); photo != run.persons.cend(); ++photo)
            EXPECT_EQ(inode(run.out + QLatin1Char('/') + photo.key()), photo.value())
                << "the person's " << photo.key().toStdString() << " was replaced";
    }

    // Up to the dialog, with its size, where it lies and the control a Tab first shows the focus on (none: the folder
    // chooser, which is typed the destination instead, and runs into it); the destination, and what it is to hold
    // once the program has quit from there.
    struct Reached
    {
        View main;
        QSize size;
        bool atTop = false;
        QRect firstTab;
        QString out;
        QStringList whole;
        Asked asked;
        LongRun run;
    };
    void Reach(Dialog dialog, Reached& reached)
    {
        reached.out = m_account.file(QStringLiteral("out"));
        std::optional<View> main;
        switch (dialog) {
        case Dialog::FolderChooser:
            main = StartWith({ MakePhoto(QStringLiteral("w01.jpg"), Qt::darkGreen) });
            ASSERT_TRUE(main);
            ASSERT_TRUE(ClickChangingAt(StartProcessing(*main))) << "Start Processing does nothing";
            reached.size = kFolderChooser;
            reached.atTop = true;
            reached.whole = { QStringLiteral("w01.jpg") };
            QDir().mkpath(reached.out);
            break;
        case Dialog::Message:
            main = StartWith({});
            ASSERT_TRUE(main);
            ASSERT_TRUE(ClickChangingAt(StartProcessing(*main))) << "Start Processing does nothing";
            reached.size = kNoFilesMessage;
            reached.firstTab = kMessageOK;
            break;
        case Dialog::NameQuestion: {
            Asked run;
            ASSERT_NO_FATAL_FAILURE(ProcessToTheNameQuestion(run));
            main = run.main;
            reached.asked = run;
            reached.whole = { QStringLiteral("w01.jpg"), QStringLiteral("w03.jpg"), QStringLiteral("w05.jpg") };
            reached.size = kNameQuestion;
            reached.firstTab = kNameReplace;
            break;
        }
        case Dialog::ProgressSheet:
            main = StartWith(MakeLongRunPhotos(reached.run));
            ASSERT_TRUE(main);
            ASSERT_NO_FATAL_FAILURE(Process(*main, reached.run.out));
            ASSERT_TRUE(Desktop::WaitFor([&] { return !entries(reached.run.out).isEmpty(); }))
                << "the run writes nothing";
            reached.size = kProgressSheet;
            reached.atTop = true;
            reached.firstTab = kSheetCancel;
            break;
        }
        reached.main = *main;
        ASSERT_TRUE(Desktop::WaitFor([&] { return ShowsInside(reached.main, reached.size, reached.atTop); }))
            << "the dialog is not shown inside the main window";
    }
};

const char* const kDialogNames[] = { "FolderChooser", "Message", "NameQuestion", "ProgressSheet" };
void PrintTo(Dialog dialog, std::ostream* out)
{
    *out << kDialogNames[int(dialog)];
}

class WaylandShortcutsWithADialogUp : public WaylandDialogKeys, public ::testing::WithParamInterface<Dialog>
{
};

// On the small laptop's screen and the common one's.
using WaylandDialogKeysOnScreen = OnScreen<WaylandDialogKeys>;

} // namespace

// Every shortcut but Quit's does nothing with the dialog up: the dialog stays, alone with its window, and takes the
// keys after them. Then Quit's keys quit, leaving only whole photos in the destination, and the person's own.
TEST_P(WaylandShortcutsWithADialogUp, DoWhatTheyDoUnderX11)
{
    const Dialog dialog = GetParam();
    Reached reached;
    ASSERT_NO_FATAL_FAILURE(Reach(dialog, reached));
    const QRect place = DialogPlace(reached.main, reached.size, reached.atTop);
    for (const QString& keys : kShortcuts)
        desk().Key(keys);
    // After the keys before them: the destination typed into the chooser's name field (in place of what the
    // shortcuts left there), or a Tab to the dialog's next control.
    if (dialog == Dialog::FolderChooser) {
        desk().Key(QStringLiteral("ctrl+a"));
        desk().Type(QLatin1Char('"') + reached.out + QLatin1Char('"'));
    } else {
        ASSERT_TRUE(KeyFocuses(QStringLiteral("Tab"), Ring(place, reached.firstTab))) << "the dialog takes no Tab";
    }
    ASSERT_EQ(m_program.state(), QProcess::Running) << "a shortcut ended the program";
    EXPECT_EQ(AllViews().size(), 1) << "a shortcut showed a window";
    EXPECT_TRUE(ShowsInside(reached.main, reached.size, reached.atTop)) << "a shortcut closed the dialog";
    // The chooser holds the folder as typed: Return runs into it.
    if (dialog == Dialog::FolderChooser) {
        desk().Key(QStringLiteral("Return"));
        ASSERT_TRUE(Desktop::WaitFor([&] {
            return entries(reached.out) == reached.whole && !ShowsInside(reached.main, kProgressSheet, true);
        })) << "the chooser does not take the folder typed into it";
    }

    desk().Key(QStringLiteral("ctrl+q"));
    if (dialog == Dialog::ProgressSheet) {
        ExpectStoppedAndQuit(reached.run);
        return;
    }
    ASSERT_TRUE(m_program.waitForFinished(TestSupport::kHangGuardMs)) << "Ctrl+Q does not quit";
    EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_program.exitCode(), 0);
    const QStringList written = entries(reached.out);
    EXPECT_EQ(written, reached.whole);
    expectWholePhotos(reached.out, written);
    ExpectThePersonsPhotosKept(reached.asked);
}

INSTANTIATE_TEST_SUITE_P(Wayland, WaylandShortcutsWithADialogUp,
    ::testing::Values(Dialog::FolderChooser, Dialog::Message, Dialog::NameQuestion, Dialog::ProgressSheet),
    [](const ::testing::TestParamInfo<Dialog>& info) { return std::string(kDialogNames[int(info.param)]); });

// The name question: Tab and Shift+Tab go round its controls in their order and never to the window behind, Space
// checks and clears the box and answers the button that has the focus; at the next question Return answers the
// focused Stop, not the default New Name.
TEST_P(WaylandDialogKeysOnScreen, TabShiftTabSpaceAndReturnWorkTheQuestionsControls)
{
    Asked run;
    ASSERT_NO_FATAL_FAILURE(ProcessToTheNameQuestion(run));
    const QRect place = DialogPlace(run.main, kNameQuestion, false);
    for (const QRect& control : { kNameReplace, kNameRemember, kNameStop, kNameSkip, kNameNewName, kNameReplace })
        ASSERT_TRUE(KeyFocuses(QStringLiteral("Tab"), Ring(place, control)))
            << "Tab does not go on to the control at " << control.x() << "," << control.y();
    for (const QRect& control : { kNameNewName, kNameSkip, kNameStop, kNameRemember })
        ASSERT_TRUE(KeyFocuses(QStringLiteral("shift+Tab"), Ring(place, control)))
            << "Shift+Tab does not go back to the control at " << control.x() << "," << control.y();
    // Checked and cleared again: a remembered answer would answer the next question too.
    ASSERT_TRUE(desk().KeyChanging(QStringLiteral("root"), QStringLiteral("space"))) << "Space does not check the box";
    ASSERT_TRUE(desk().KeyChanging(QStringLiteral("root"), QStringLiteral("space"))) << "Space does not clear the box";
    ASSERT_TRUE(KeyFocuses(QStringLiteral("Tab"), Ring(place, kNameStop)));
    ASSERT_TRUE(KeyFocuses(QStringLiteral("Tab"), Ring(place, kNameSkip)));
    desk().Key(QStringLiteral("space"));

    // Skipped: the question about w05 follows, its default New Name focused.
    ASSERT_TRUE(Desktop::WaitFor([&] { return desk().ShowsFocus(QStringLiteral("root"), Ring(place, kNameNewName)); }))
        << "Space does not answer Skip";
    for (const QRect& control : { kNameReplace, kNameRemember, kNameStop })
        ASSERT_TRUE(KeyFocuses(QStringLiteral("Tab"), Ring(place, control)));
    desk().Key(QStringLiteral("Return"));
    // Stopped: w05 is not written under a new name, nor w07.
    ASSERT_TRUE(WaitView(kErrorLog)) << "Return does not answer the question";
    EXPECT_EQ(entries(run.out),
        (QStringList { QStringLiteral("w01.jpg"), QStringLiteral("w03.jpg"), QStringLiteral("w05.jpg") }));
    ExpectThePersonsPhotosKept(run);
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Wayland, WaylandDialogKeysOnScreen,
    ::testing::Values(Screen { { 1024, 600 } }, Screen { { 1366, 768 } }),
    [](const ::testing::TestParamInfo<Screen>& info) { return ScreenName(info.param); });

// The message's one control: Tab shows the focus on it, Shift+Tab keeps it there, Space answers it.
TEST_F(WaylandDialogKeys, TabKeepsTheFocusOnTheMessagesButtonAndSpaceAnswersIt)
{
    Reached reached;
    ASSERT_NO_FATAL_FAILURE(Reach(Dialog::Message, reached));
    const QRect message = DialogPlace(reached.main, kNoFilesMessage, false);
    ASSERT_TRUE(KeyFocuses(QStringLiteral("Tab"), Ring(message, kMessageOK))) << "Tab shows no focus on OK";
    desk().Key(QStringLiteral("shift+Tab"));
    desk().Key(QStringLiteral("space"));
    ASSERT_TRUE(Desktop::WaitFor([&] { return !ShowsInside(reached.main, kNoFilesMessage, false); }))
        << "Space does not answer the message";
    EXPECT_EQ(m_program.state(), QProcess::Running);
    EXPECT_EQ(AllViews().size(), 1) << "the message closed the main window";
}

// The assistant's close button asks whether to cancel setup inside the assistant; Escape answers Resume Setup, and
// Quit, reached with Tab and pressed with Space, quits.
TEST_F(WaylandDialogKeys, TheSetupAssistantsCancelQuestionLiesInsideItAndAnswersItsKeys)
{
    Start({});
    const std::optional<View> setup = WaitView(kSetup);
    ASSERT_TRUE(setup) << "no setup assistant";
    const auto asked = [&] { return ShowsInside(*setup, kCancelQuestion, false, 0); };
    ClickAt(CloseButton(*setup));
    ASSERT_TRUE(Desktop::WaitFor(asked)) << "no question in the middle of the assistant";
    EXPECT_EQ(AllViews().size(), 1) << "the question is a window of its own";
    desk().Key(QStringLiteral("Escape"));
    ASSERT_TRUE(Desktop::WaitFor([&] { return !asked(); })) << "Escape does not answer the question";
    EXPECT_EQ(Views(kSetup).size(), 1) << "Escape ends the setup";

    ClickAt(CloseButton(*setup));
    ASSERT_TRUE(Desktop::WaitFor(asked)) << "the question is not asked again";
    ASSERT_TRUE(desk().KeyChanging(QStringLiteral("root"), QStringLiteral("Tab"))) << "Tab does not go to Quit";
    desk().Key(QStringLiteral("space"));
    ASSERT_TRUE(m_program.waitForFinished(TestSupport::kHangGuardMs)) << "Quit does not quit";
    EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_program.exitCode(), 0);
}

// A message that comes while the name question is up lies in front of it and answers its own keys and button; the
// question answers its own after. Stopped there, the run's Error Log opens, the active window; Start Processing clicked
// at once puts its folder chooser into the main window. A command chosen in the main window's menu bar while another
// window (Preferences) is the active one acts on the main window.
TEST_F(WaylandDialogKeys, AMessageOverTheQuestionAnswersItAndADialogOpensInTheWindowThatAskedForIt)
{
    Asked run;
    ASSERT_NO_FATAL_FAILURE(ProcessToTheNameQuestion(run));
    const QRect question = DialogPlace(run.main, kNameQuestion, false);
    // A launch given a photo that is not there: told in a message of its own in front.
    const auto launch = [&](int index) {
        QProcess second;
        second.setProcessEnvironment(m_program.processEnvironment());
        second.start(QStringLiteral(TARNWICK_PROGRAM), { m_account.file(QStringLiteral("gone-%1.jpg").arg(index)) });
        ASSERT_TRUE(second.waitForFinished(TestSupport::kHangGuardMs)) << "the launch does not end";
        ASSERT_TRUE(Desktop::WaitFor([&] { return AllViews().size() == 2; })) << "the launch is not told";
    };
    const auto answered = [&] { return Desktop::WaitFor([&] { return AllViews().size() == 1; }); };
    ASSERT_NO_FATAL_FAILURE(launch(0));
    desk().Key(QStringLiteral("Return"));
    ASSERT_TRUE(answered()) << "Return does not answer the message";
    ASSERT_NO_FATAL_FAILURE(launch(1));
    // OK lies at the message's bottom right, whatever its text.
    const QRect message = AllViews().first().place;
    ClickAt({ message.right() - kBorder - 64, message.bottom() - kBorder - 30 });
    ASSERT_TRUE(answered()) << "OK does not answer the message";
    EXPECT_TRUE(ShowsInside(run.main, kNameQuestion, false)) << "the message answered the question";
    ASSERT_TRUE(KeyFocuses(QStringLiteral("Tab"), Ring(question, kNameReplace))) << "the question takes no keys";
    ClickAt(question.topLeft() + kNameStop.center());
    const std::optional<View> log = WaitView(kErrorLog);
    ASSERT_TRUE(log) << "Stop does not stop the run";

    ASSERT_TRUE(ClickChangingAt(StartProcessing(run.main))) << "Start Processing does nothing";
    ASSERT_TRUE(Desktop::WaitFor([&] { return ShowsInside(run.main, kFolderChooser, true); }))
        << "no folder chooser at the top of the main window";
    EXPECT_EQ(AllViews().size(), 2) << "the folder chooser opens as a window of its own";
    desk().Key(QStringLiteral("Escape"));
    ASSERT_TRUE(Desktop::WaitFor([&] { return !ShowsInside(run.main, kFolderChooser, true); }))
        << "Escape does not cancel the chooser";
    // Preferences, opened with its keys, in front and active.
    desk().Key(QStringLiteral("ctrl+comma"));
    ASSERT_TRUE(Desktop::WaitFor([&] {
        const QList<View> views = AllViews();
        return !views.isEmpty() && QRegularExpression(kPreferences).match(views.first().title).hasMatch();
    })) << "no Preferences in front";
    // Choose Images, chosen from the main window's File menu with the keys the menu takes once it is open.
    ClickAt(Content(run.main, kFileMenu));
    desk().Key(QStringLiteral("Down"));
    desk().Key(QStringLiteral("Return"));
    ASSERT_TRUE(WaitView(kChooseImages)) << "Choose Images in the main window's menu does nothing";
    EXPECT_EQ(Views(kPreferences).size(), 1) << "the main window's menu closed Preferences";
}
