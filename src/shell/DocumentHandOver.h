#pragma once

#include "platform/FolderItem.h"
#include "platform/PrivateFolder.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Files given to a second launch reach the running instance over a local socket beside the single-instance lock,
// bound and reached through the descriptor of the private folder that was checked. Only this user's processes can
// connect (the folder is the user's alone and each peer's uid is checked), and a launch hands its files only to a
// server of this user's. A message is a 32-bit length and a list of file paths as bytes, so names that are not UTF-8
// arrive unchanged. The server answers a byte as soon as it has read a message, on a thread of its own, so a launch
// knows its message arrived however long the main thread is busy (adding an earlier launch's thousands of files);
// the files follow on the main thread, each launch's in the order given, and only then is the launch told they were
// taken. A quit turns away what has not been taken by then.
class DocumentHandOver : public QObject
{
    Q_OBJECT
public:
    DocumentHandOver(SharedFolder folder, const QString& socketName, QObject* parent = nullptr);
    ~DocumentHandOver() override;

    // Starts listening (the running instance holds the lock, so a socket file left by a killed one is removed).
    bool Listen();
    // Raised on the main thread with the files of one message, in the order they were given.
    std::function<void(const QList<FolderItem>&)> Open;
    // Raised on the main thread for a message that names no files: a launch without files, the desktop's way of
    // asking a running program to show itself again.
    std::function<void()> Reopen;
    // From now on nothing is taken: a launch's message is read but not delivered, and the launch hears it was turned
    // away once the hand-over goes, so that it waits for the lock instead of taking a quitting program for one that
    // has not started listening. Main thread.
    void TurnAway() { m_turningAway = true; }

    // The second launch's side: sends the paths (relative ones made absolute against this process's working folder;
    // none for a reopen request) to the socket in `folder` and waits for the answer. The running instance may still
    // be starting, so a refused connection is tried again until `connectMs` has passed; once its hand-over has read
    // the message, the launch waits for the files to be taken without a limit.
    enum class Answer {
        Taken,
        TurnedAway, // the files were not taken: the running instance quit first
        NotListening, // no running instance of this user's could be reached in time
        Unanswered, // one was reached and did not read the message in time (it may take the files yet), or would refuse
                    // it
    };
    static Answer Send(
        const OpenedFolder& folder, const QString& socketName, const QStringList& paths, int connectMs = 5000);

    // The largest message accepted.
    static constexpr quint32 kMaxMessageBytes = 16 * 1024 * 1024;

private:
    class Server;
    class Listener;
    // Whether the files were taken (not while turning away).
    bool deliver(const QList<QByteArray>& names);

    SharedFolder m_folder;
    QByteArray m_socketPath;
    std::unique_ptr<Listener> m_listener;
    bool m_turningAway = false;
};
