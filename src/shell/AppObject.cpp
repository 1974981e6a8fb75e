#include "shell/AppObject.h"

#include "files/FolderItemExtension.h"
#include "files/FolderItemExtension_TempFiles.h"
#include "foundation/CorePreferences.h"
#include "foundation/GlobalMethods.h"
#include "foundation/WorkerEndWait.h"
#include "platform/NamedMutex.h"
#include "platform/Presenter.h"
#include "platform/SystemLog.h"
#include "shell/CoreApplication_MsgBox.h"
#include "shell/DocumentHandOver.h"
#include "shell/ShellHooks.h"
#include "shell/Startup.h"
#include "ui/windows/WindowVBK.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QScopedValueRollback>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace App {

namespace {

// The one application object, reached from anywhere as the toolkit's own application object is.
Object* g_instance = nullptr;

[[noreturn]] void exitNow(int code)
{
    std::_Exit(code);
}
Seam<ExitProcess>& exitSeam()
{
    static Seam<ExitProcess> seam;
    return seam;
}

QString describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

} // namespace

Object::Object()
{
    g_instance = this;
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

Object::~Object()
{
    if (g_instance == this)
        g_instance = nullptr;
}

Object* Instance()
{
    return g_instance;
}

ScopedExitProcess::ScopedExitProcess(ExitProcess exitProcess)
    : Scoped(exitSeam(), exitProcess)
{
}

// The running program's lock is looked for in every folder that may hold it, whatever this launch's own environment:
// a launch from a shell without a runtime folder, or one whose runtime folder's lock name was taken for a time, put
// it in a later folder. Where none is held, the lock is made in the first private folder where its file can be made,
// the same on every launch, so that launches at the same moment meet at one lock. The state folder lies in the home
// folder, where no other user can make it first; the temporary folder is the last resort of a home that cannot be
// written.
std::unique_ptr<NamedMutex> Object::EnterInstanceLock()
{
    std::vector<std::unique_ptr<NamedMutex>> locks;
    locks.push_back(std::make_unique<NamedMutex>(LockName(), NamedMutex::RuntimeFolder()));
    locks.push_back(std::make_unique<NamedMutex>(
        LockName(), std::make_shared<OpenedFolder>(OpenedFolder::Own(FolderItemExtension::StateFolderPath(), true))));
    locks.push_back(std::make_unique<NamedMutex>(
        LockName(), std::make_shared<OpenedFolder>(FolderItemExtension::OpenTemporaryFolder())));
    for (std::unique_ptr<NamedMutex>& lock : locks)
        if (lock->HeldElsewhere())
            return std::move(lock);
    QStringList passedOver;
    for (std::unique_ptr<NamedMutex>& lock : locks) {
        lock->TryEnter();
        if (!lock->OpenFailed()) {
            if (!passedOver.isEmpty())
                SystemLog::Log(QStringLiteral("The single-instance lock is in %1, not in %2")
                                   .arg(lock->LockPath(), passedOver.join(QStringLiteral(", nor in "))));
            return std::move(lock);
        }
        if (!lock->Refusal().isEmpty())
            passedOver << QStringLiteral("%1 (%2)").arg(lock->LockPath(), lock->Refusal());
    }
    if (!passedOver.isEmpty())
        SystemLog::Log(
            QStringLiteral("The single-instance lock could not be made: ") + passedOver.join(QStringLiteral(", ")));
    return std::move(locks.back());
}

void Object::SetLaunchDocuments(const QStringList& paths)
{
    m_launchDocuments = paths;
}

bool Object::PrevInstance()
{
    AppMutex = EnterInstanceLock();
    if (AppMutex->Held())
        return false;
    if (AppMutex->OpenFailed()) {
        // Better a second instance than no program at all; the person hears why a later launch starts one.
        Presenter::ShowMessage(QStringLiteral("Tarnwick 2 found no folder of yours that only you can use for its "
                                              "lock, so files opened while it runs will start another copy of it."));
        return false;
    }
    return true;
}

// Without files the launch is a reopen request, and the running instance shows its main window again; the launch
// still says why it goes. An instance that quits before it takes the files turns the launch away: the launch waits
// for the lock and starts in its place, or hands its files to whichever launch did.
bool Object::handedToRunningInstance()
{
    QDeadlineTimer deadline(kRunningInstanceMs);
    while (PrevInstance()) {
        const DocumentHandOver::Answer answer
            = DocumentHandOver::Send(*AppMutex->Folder(), SocketName(), m_launchDocuments, kConnectMs);
        if (answer == DocumentHandOver::Answer::TurnedAway)
            deadline.setRemainingTime(kQuittingInstanceMs);
        if (answer == DocumentHandOver::Answer::Taken || answer == DocumentHandOver::Answer::Unanswered
            || deadline.hasExpired()) {
            if (m_launchDocuments.isEmpty() || answer != DocumentHandOver::Answer::Taken)
                Presenter::ShowMessage(QStringLiteral("The application is already running!"));
            return true;
        }
    }
    return false;
}

void Object::Event_Open()
{
    if (handedToRunningInstance()) {
        QCoreApplication::exit(0);
        return;
    }
    if (AppMutex->Held()) {
        m_handOver = std::make_unique<DocumentHandOver>(AppMutex->Folder(), SocketName());
        m_handOver->Open = [this](const QList<FolderItem>& items) {
            for (const FolderItem& item : items)
                Event_OpenDocument(item);
        };
        // Start-up opens the main window at its end, and a quit under way opens nothing.
        m_handOver->Reopen = [this] {
            if (Startup::ApplicationStartupHandled && !m_closed)
                Event_NewDocument();
        };
        m_handOver->Listen();
    }
    for (const QString& path : std::as_const(m_launchDocuments))
        Event_OpenDocument(FolderItem(path));

    const StartupOptionsVBK options; // every step on
    if (!Startup::LoadEssentials(options) || !Startup::StandardInitialize()) {
        AppInitFailed(QString());
        return;
    }
    // A quit that came while start-up waited on a window of its own (a signal, the session's end) has closed
    // everything: nothing more is opened.
    if (m_closed)
        return;
    Startup::Finalize();
    // From here on, closing the last window quits through the normal quit path.
    QGuiApplication::setQuitOnLastWindowClosed(true);
}

void Object::Event_OpenDocument(const FolderItem& item)
{
    if (!Startup::ApplicationStartupHandled) {
        Startup::HaltedDocuments.append(item);
        return;
    }
    if (!item)
        return;
    QWidget* window = findMainWindow();
    if (!window)
        window = newMainWindow();
    if (!window)
        return;
    showWindow(window);
    if (const ShellHooks& hooks = Shell::Hooks(); hooks.AddNewItem)
        hooks.AddNewItem(window, item);
}

void Object::EventLoadedPrefs()
{
    for (const FolderItem& item : std::as_const(Startup::HaltedDocuments))
        if (item)
            Event_OpenDocument(item);
    OpenMainWindow();
}

void Object::Event_NewDocument()
{
    OpenMainWindow();
}

void Object::OpenMainWindow()
{
    QWidget* window = findMainWindow();
    if (!window)
        window = newMainWindow();
    if (window)
        showWindow(window);
}

QWidget* Object::newMainWindow()
{
    const ShellHooks& hooks = Shell::Hooks();
    QWidget* window = hooks.NewMainWindow ? hooks.NewMainWindow() : nullptr;
    // One brought back after the last closed opens where that one was, not wherever the window manager finds room.
    if (window && std::exchange(m_mainWindowMade, true) && hooks.PlaceReopenedMainWindow)
        hooks.PlaceReopenedMainWindow(window);
    return window;
}

void Object::showWindow(QWidget* window)
{
    window->show();
    if (std::exchange(m_bringForward, window))
        return;
    // Queued behind the events already posted: the rest of this hand-over's files, and any other launch's waiting.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (const QPointer<QWidget> front = std::exchange(m_bringForward, nullptr)) {
                front->raise();
                front->activateWindow();
            }
        },
        Qt::QueuedConnection);
}

QWidget* Object::findMainWindow() const
{
    const ShellHooks& hooks = Shell::Hooks();
    if (!hooks.IsMainWindow)
        return nullptr;
    for (QWidget* window : Shell::OpenWindows())
        if (hooks.IsMainWindow(window))
            return window;
    return nullptr;
}

void Object::Event_Close()
{
    if (std::exchange(m_closed, true))
        return;
    const QScopedValueRollback closing(m_closing, true);
    PerformAlmostQuit();
}

// The toolkit's own quit closes (and deletes) every window in its own order and gives up at the first that refuses,
// leaving the quit sequence nothing to close; the sequence goes first, and the loop then ends whatever a window
// answered. The application object itself never refuses to quit.
bool Object::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Quit || watched != QCoreApplication::instance())
        return QObject::eventFilter(watched, event);
    // A second request while the sequence waits for a run to stop must not end that wait early.
    if (m_closing)
        return true;
    Event_Close();
    QCoreApplication::exit(0);
    return true;
}

void Object::PerformAlmostQuit()
{
    if (m_handOver)
        m_handOver->TurnAway();

    // Windows that may refuse to close hear that the application is quitting.
    WindowVBK::SetAppQuittingVBK(true);
    const QList<QWidget*> windows = Shell::OpenWindows();
    QList<QPointer<QWidget>> backToFront;
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        backToFront << QPointer<QWidget>(*it);
    for (const QPointer<QWidget>& window : std::as_const(backToFront)) {
        if (!window)
            continue;
        // A window that refused gets its unsaved-changes mark cleared and exactly one more request.
        if (!window->close() && window) {
            window->setWindowModified(false);
            window->close();
        }
    }
    // A worker its window stopped may still be writing (a slow disk holds it past the window's wait): every one ends
    // before the preferences are written and the lock is left, so that no new instance starts beside it.
    WorkerEndWait::EndAll();
    // Launches that came meanwhile hear now that they were turned away, and wait for the lock.
    m_handOver.reset();
    CorePreferences::Save(); // writes nothing while the store was never loaded
    // Last: a new instance must not start while this one still closes its windows, ends a run or writes the
    // preferences it would read.
    if (AppMutex)
        AppMutex->Leave();
}

bool Object::Event_UnhandledException(std::exception_ptr error)
{
    SystemLog::Log(QStringLiteral("Unhandled exception: ") + describe(error));
    if (Shell::Hooks().HandleCrash)
        Shell::Hooks().HandleCrash(error);
    const ExitProcess exitProcess = exitSeam().Get();
    (exitProcess ? exitProcess : exitNow)(1);
    return true;
}

void Object::AppInitFailed(const QString& message)
{
    if (!message.isEmpty()) {
        SystemLog::Log(message);
        CoreApplication::MsgBoxVBK(message, false, true, false, nullptr);
    }
    GlobalMethods::ForceQuit();
}

} // namespace App

namespace myFileTypes {

const FileType& EveryFile()
{
    static const FileType type { QStringLiteral("special/any"), QString() };
    return type;
}

} // namespace myFileTypes
