#include "ShellFixture.h"

#include "platform/NamedMutex.h"
#include "shell/AppObject.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A window that records its close requests and refuses the first `refusals` of them.
class RecordingWindow : public QWidget
{
public:
    RecordingWindow(const QString& name, QStringList& log, int refusals = 0)
        : m_log(log)
        , m_refusals(refusals)
    {
        setObjectName(name);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        m_log << objectName() + (isWindowModified() ? QStringLiteral("*") : QString());
        if (m_refusals-- > 0)
            event->ignore();
    }

private:
    QStringList& m_log;
    int m_refusals;
};

class AppObjectTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ShellHooks& hooks = Shell::Hooks();
        hooks.NewMainWindow = [this] {
            auto* window = new QWidget;
            window->setObjectName(QStringLiteral("main"));
            m_windows.emplace_back(window);
            return window;
        };
        hooks.IsMainWindow = [](const QWidget* w) { return w->objectName() == QLatin1String("main"); };
        hooks.AddNewItem = [this](QWidget*, const FolderItem& item) { Added << item.NativePath(); };
        hooks.OpenWindows = [this] {
            QList<QWidget*> open;
            for (auto& w : m_windows)
                if (w->isVisible())
                    open << w.get();
            return open;
        };
    }

    // Three shown windows with unsaved changes, front, middle and back, recording their closes; the middle one
    // refuses its first five. Each save of the preset store counts.
    void openChangedWindows(QStringList& closes, int& saves)
    {
        m_windows.emplace_back(new RecordingWindow(QStringLiteral("front"), closes));
        m_windows.emplace_back(new RecordingWindow(QStringLiteral("middle"), closes, 5));
        m_windows.emplace_back(new RecordingWindow(QStringLiteral("back"), closes));
        for (auto& w : m_windows) {
            w->setWindowTitle(QStringLiteral("[*]"));
            w->setWindowModified(true);
            w->show();
        }
        CorePreferences::SetLocalPreferencesHooks({ {}, {}, [&saves] { ++saves; } });
    }

    QStringList Added;
    std::vector<std::unique_ptr<QWidget>> m_windows; // index 0 the frontmost
};

// The application's own loop, as the program runs it, and what it ended with. Only a guard against a loop that never
// ends: 7 at the hang guard.
int runApplicationLoop()
{
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    guard.start(TestSupport::kHangGuardMs);
    const int code = QCoreApplication::exec();
    QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::Quit);
    return code;
}

TEST_F(AppObjectTest, DocumentsWaitForStartUpThenReachOneMainWindow)
{
    App::Object app;
    app.Event_OpenDocument(FolderItem(QStringLiteral("/tmp/a.jpg")));
    app.Event_OpenDocument(FolderItem());
    app.Event_OpenDocument(FolderItem(QStringLiteral("/tmp/b.png")));
    EXPECT_TRUE(Added.isEmpty());
    EXPECT_TRUE(m_windows.empty());

    app.Event_Open();
    EXPECT_TRUE(Startup::ApplicationStartupHandled);
    EXPECT_EQ(Added, (QStringList { "/tmp/a.jpg", "/tmp/b.png" }));
    ASSERT_EQ(m_windows.size(), 1u);
    EXPECT_TRUE(m_windows[0]->isVisible());

    // Later documents and a new-document request go to the same window.
    app.Event_OpenDocument(FolderItem(QStringLiteral("/tmp/c.gif")));
    app.Event_NewDocument();
    EXPECT_EQ(Added.size(), 3);
    EXPECT_EQ(m_windows.size(), 1u);
    app.Event_Close();
}

TEST_F(AppObjectTest, FailedStartUpOpensNoQueuedDocument)
{
    RemoveResource(QStringLiteral("a.txt"));
    App::Object app;
    app.SetLaunchDocuments({ QStringLiteral("/tmp/a.jpg") });
    app.Event_Open();
    EXPECT_EQ(Startup::HaltedDocuments.size(), 1);
    EXPECT_TRUE(Added.isEmpty());
    EXPECT_TRUE(m_windows.empty());
    EXPECT_EQ(Messages.size(), 1);
}

TEST_F(AppObjectTest, QuitClosesBackToFrontAndSavesOnce)
{
    QStringList closes;
    int saves = 0;
    openChangedWindows(closes, saves);
    App::Object app;
    app.Event_Open();
    saves = 0;
    closes.clear();
    app.PerformAlmostQuit();
    // The refusing window is asked once more with its changes mark cleared, then the sequence goes on.
    EXPECT_EQ(closes, (QStringList { "back*", "middle*", "middle", "front*" }));
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(app.AppMutex->Held());
}

// A request to quit while the program runs (the Quit command, a forced quit) runs the quit sequence before the toolkit
// could close the windows itself, and ends the loop even though a window refuses to close.
TEST_F(AppObjectTest, AQuitRequestRunsTheQuitSequenceOnceAndEndsTheLoop)
{
    QStringList closes;
    int saves = 0;
    openChangedWindows(closes, saves);
    App::Object app;
    app.Event_Open();
    // The windows closing must not post a quit of their own that outlives this test.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    saves = 0;
    closes.clear();

    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    EXPECT_EQ(runApplicationLoop(), 0);
    EXPECT_EQ(closes, (QStringList { "back*", "middle*", "middle", "front*" }));
    EXPECT_EQ(saves, 1);
    app.Event_Close();
    EXPECT_EQ(saves, 1) << "the sequence ran again after the loop";
}

// The lock goes last: a new instance cannot start while this one still closes its windows or writes the
// preferences that the new one would read.
TEST_F(AppObjectTest, TheQuitSequenceLeavesTheLockLast)
{
    App::Object app;
    app.Event_Open();
    bool freeWhileSaving = true;
    CorePreferences::SetLocalPreferencesHooks(
        { {}, {}, [&freeWhileSaving] { freeWhileSaving = App::Object::EnterInstanceLock()->Held(); } });
    app.PerformAlmostQuit();
    EXPECT_FALSE(freeWhileSaving) << "the lock was free before the preferences were written";
    EXPECT_FALSE(app.AppMutex->Held());
}

// A quit that comes while start-up waits on a window of its own (here, the crash-log offer) ends start-up there: no
// main window opens after the quit sequence has closed everything.
TEST_F(AppObjectTest, AQuitDuringStartUpOpensNothingAfterIt)
{
    App::Object app;
    app.SetLaunchDocuments({ QStringLiteral("/tmp/a.jpg") });
    Shell::Hooks().CrashLogCheck = [&app] { app.Event_Close(); };
    app.Event_Open();
    EXPECT_TRUE(m_windows.empty());
    EXPECT_TRUE(Added.isEmpty());
}

// A second quit request while the sequence waits on the event loop (for a run to stop) neither runs the sequence
// again nor ends that wait.
TEST_F(AppObjectTest, ASecondQuitRequestDuringTheSequenceIsIgnored)
{
    App::Object app;
    app.Event_Open();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    int saves = 0;
    CorePreferences::SetLocalPreferencesHooks({ {}, {}, [&saves] { ++saves; } });
    bool waiting = false;
    bool waitEnded = false;
    Shell::Hooks().OpenWindows = [&waiting, &waitEnded] {
        // The sequence waits on the event loop, as a main window waits for its run to stop; the second request comes
        // meanwhile, and the wait ends only on a timer that fires after it.
        if (!std::exchange(waiting, true)) {
            QEventLoop wait;
            QTimer::singleShot(0, [] { QCoreApplication::quit(); });
            QTimer::singleShot(1, &wait, [&] {
                waitEnded = true;
                wait.quit();
            });
            wait.exec();
        }
        return QList<QWidget*>();
    };

    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    guard.start(TestSupport::kHangGuardMs);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::Quit);
    EXPECT_TRUE(waitEnded) << "the second request ended the wait";
    EXPECT_EQ(saves, 1);
}

TEST_F(AppObjectTest, SecondInstanceIsRefusedAndLeavesTheLockAlone)
{
    const std::unique_ptr<NamedMutex> running = App::Object::EnterInstanceLock();
    ASSERT_TRUE(running->Held());
    {
        App::Object app;
        // Opened as the program opens it, from the application's loop: the refusal ends the loop, with 0.
        QTimer::singleShot(0, [&app] { app.Event_Open(); });
        EXPECT_EQ(runApplicationLoop(), 0);
        EXPECT_EQ(PlainMessages, QStringList { QStringLiteral("The application is already running!") });
        EXPECT_FALSE(Startup::ApplicationStartupHandled);
        app.Event_Close();
        EXPECT_FALSE(CorePreferences::HasInitialized());
    }
    EXPECT_FALSE(QFile::exists(PrefsFile()));
    // The running instance still holds its lock: a third launch is refused as well.
    const std::unique_ptr<NamedMutex> third = App::Object::EnterInstanceLock();
    EXPECT_FALSE(third->Held());
    running->Leave();
    EXPECT_TRUE(third->TryEnter());
}

// Sets an environment variable (a null value unsets it) for the life of the object.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const QString& value)
        : m_name(name)
        , m_before(qgetenv(name))
        , m_was(qEnvironmentVariableIsSet(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, QFile::encodeName(value));
    }
    ~ScopedVariable()
    {
        if (m_was)
            qputenv(m_name, m_before);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    QByteArray m_before;
    bool m_was;
};

// The lock and socket go to the runtime folder when it is the user's alone, else to the program's state folder in
// the home folder, else to its private temporary folder; where none can be used, the launch says so in one sentence
// and the program starts all the same.
TEST_F(AppObjectTest, TheLockGoesToTheFirstFolderOfTheUsersOwnAndTheProgramStartsWithoutOne)
{
    TestSupport::TempDir dir;
    const QString runtime = dir.file(QStringLiteral("runtime"));
    const QString shared = dir.file(QStringLiteral("shared"));
    const QString notAFolder = dir.file(QStringLiteral("a-file"));
    const QString temporary = dir.file(QStringLiteral("tmp"));
    const QString blocked = dir.file(QStringLiteral("blocked"));
    for (const QString& folder : { runtime, shared, temporary, blocked, blocked + QStringLiteral("/Tarnwick 2.lock") })
        ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(blocked).constData(), 0700), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    ASSERT_TRUE(QFile(notAFolder).open(QIODevice::WriteOnly));
    const QString state = dir.file(QStringLiteral("state"));
    const QString privateTemporary
        = temporary + QStringLiteral("/com.velbrooksw.Tarnwick-") + QString::number(::geteuid());
    struct Case
    {
        const char* what;
        QString runtime, state, temporary;
        QString lockFolder; // empty: none
    };
    const Case cases[] = {
        { "the runtime folder", runtime, state, temporary, runtime },
        { "no runtime folder", QString(), state, temporary, state + QStringLiteral("/com.velbrooksw.Tarnwick") },
        { "a shared one", shared, state, temporary, state + QStringLiteral("/com.velbrooksw.Tarnwick") },
        { "a folder at the lock's name", blocked, state, temporary,
            state + QStringLiteral("/com.velbrooksw.Tarnwick") },
        { "no state folder either", shared, notAFolder, temporary, privateTemporary },
        { "nothing", QString(), notAFolder, dir.file(QStringLiteral("no-such")), QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedVariable runtimeVariable("XDG_RUNTIME_DIR", c.runtime);
        const ScopedVariable stateVariable("XDG_STATE_HOME", c.state);
        const ScopedVariable temporaryVariable("TMPDIR", c.temporary);
        Startup::ResetForTests();
        PlainMessages.clear();
        {
            App::Object app;
            app.Event_Open();
            EXPECT_TRUE(Startup::ApplicationStartupHandled) << "the program does not start";
            ASSERT_TRUE(app.AppMutex);
            EXPECT_EQ(app.AppMutex->Held(), !c.lockFolder.isEmpty());
            EXPECT_TRUE(c.lockFolder.isEmpty() || QFile::exists(c.lockFolder + QStringLiteral("/Tarnwick 2.lock")));
            EXPECT_EQ(PlainMessages.size(), c.lockFolder.isEmpty() ? 1 : 0);
            app.Event_Close();
        }
        m_windows.clear();
    }
}

TEST_F(AppObjectTest, UnhandledExceptionReportsThenExitsWithOne)
{
    static int exitCode = -1;
    const App::ScopedExitProcess exitProcess([](int code) { exitCode = code; });
    QStringList reports;
    Shell::Hooks().HandleCrash = [&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            reports << QString::fromUtf8(e.what());
        }
    };
    App::Object app;
    app.Event_UnhandledException(std::make_exception_ptr(std::runtime_error("boom")));
    EXPECT_EQ(reports, QStringList { QStringLiteral("boom") });
    EXPECT_EQ(exitCode, 1);
    EXPECT_TRUE(Log.contains(QStringLiteral("Unhandled exception: boom")));
}

} // namespace
