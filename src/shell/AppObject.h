#pragma once

#include "platform/Seam.h"

#include "platform/Date.h"
#include "platform/FileType.h"
#include "platform/FolderItem.h"
#include "platform/PrivateFolder.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <exception>
#include <memory>
#include <optional>

class DocumentHandOver;
class NamedMutex;

// The application object: refuses a second instance, runs the start-up stages, routes the files the desktop hands
// over (queued until start-up has finished), runs the quit sequence when the program is asked to quit and takes every
// exception nothing else caught.
// Main thread only.
namespace App {

class Object : public QObject
{
    Q_OBJECT
public:
    Object();
    ~Object() override;

    // The files named on the command line: opened once start-up has finished, or handed to the running instance.
    void SetLaunchDocuments(const QStringList& paths);

    void Event_Open();
    void Event_OpenDocument(const FolderItem& item);
    void Event_NewDocument();
    // Runs the quit sequence, once however often the program is asked to quit.
    void Event_Close();
    // Reports the exception and ends the process with exit code 1; the quit sequence does not run.
    bool Event_UnhandledException(std::exception_ptr error);

    void EventLoadedPrefs();
    void PerformAlmostQuit();
    bool PrevInstance();
    // Shows the first open main window, or creates, configures and shows one.
    void OpenMainWindow();

    // The moment the program was built, or nothing when the build carried no date.
    static std::optional<Date> BuildDate();

    // The single-instance lock, nil until the open event tests for another instance.
    std::unique_ptr<NamedMutex> AppMutex;

    // The lock's name, and the lock, in the folder that also holds the hand-over socket: the running program's,
    // not entered, in whichever of the folders below it is held; else entered, in the first of the runtime folder when
    // it is the user's alone, the program's state folder in the home folder and the private temporary folder (each
    // checked through the descriptor then used) where the lock's file can be made. OpenFailed when it can be made in
    // none of them. The log names each lock file passed over, why, and where the lock is, or that it could not be
    // made.
    static QString LockName() { return QStringLiteral("Tarnwick 2"); }
    static QString SocketName() { return LockName() + QStringLiteral(".socket"); }
    static std::unique_ptr<NamedMutex> EnterInstanceLock();

protected:
    // Every request to quit (the Quit command, the last window closing, a forced quit, the desktop's session) runs
    // the quit sequence here, before the toolkit would close the windows on its own, and then ends the event loop.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Hands the launch's files to the running instance, or says why the launch goes: true when this launch ends
    // there, false when it holds the lock and runs.
    bool handedToRunningInstance();
    static constexpr int kConnectMs = 250; // tries at the socket between two looks at the lock
    static constexpr int kRunningInstanceMs = 5000; // for the lock's holder to listen
    static constexpr int kQuittingInstanceMs = 60000; // for one that turned the launch away to let the lock go
    void AppInitFailed(const QString& message);
    QWidget* findMainWindow() const;
    QWidget* newMainWindow();
    // Shows the window now and raises and activates it once the files handed over with it are in: once for a
    // launch's thousands of files, which the window manager would otherwise work through one by one.
    void showWindow(QWidget* window);

    QStringList m_launchDocuments;
    QPointer<QWidget> m_bringForward; // raised and activated when the events under way are done
    bool m_mainWindowMade = false; // a main window was made before in this run (and has closed since)
    std::unique_ptr<DocumentHandOver> m_handOver;
    bool m_closed = false;
    bool m_closing = false; // the quit sequence is under way
};

// The one application object, or nullptr before it exists.
Object* Instance();

// How the process ends at once after a crash (std::_Exit); tests put in their own for the life of a
// ScopedExitProcess.
using ExitProcess = void (*)(int code);
class ScopedExitProcess : Seam<ExitProcess>::Scoped
{
public:
    explicit ScopedExitProcess(ExitProcess exitProcess);
};

} // namespace App

// The program's file types: one that accepts any file or folder.
namespace myFileTypes {
const FileType& EveryFile();
}
