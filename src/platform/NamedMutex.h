#pragma once

#include "platform/PrivateFolder.h"

#include <QString>

// The framework's named, system-wide mutex, as an advisory lock (flock) on a file of that name in a folder of the
// user's own. The kernel releases the lock when its holder ends, however it ends, so a killed instance never
// blocks the next start. Only the holder's own descriptor is ever unlocked: a process that failed to enter never
// releases anything.
class NamedMutex
{
public:
    // The lock file is "<name>.lock" in `folder`, made through the folder's descriptor: in the folder that was
    // checked, whatever its path names by then. Nothing is opened until TryEnter.
    NamedMutex(const QString& name, SharedFolder folder);
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // Enters without waiting; false when another process holds the lock, or when there is no private folder, or the
    // file cannot be opened, is not a file or is another user's (OpenFailed, with the Refusal).
    bool TryEnter();
    bool OpenFailed() const { return m_openFailed; }
    // Why the lock's file could not be opened as the lock ("a link", "not a file", "another user's", the system's
    // reason); empty when it was, or when there was no private folder to open it in.
    const QString& Refusal() const { return m_refusal; }
    // Whether another process holds the lock now, looked at without making anything: its file is there, a file of
    // this user's, and locked.
    bool HeldElsewhere() const;
    // Releases the lock when this object holds it; otherwise nothing.
    void Leave();
    bool Held() const { return m_fd >= 0; }
    QString LockPath() const;
    // The folder the lock is in, for what goes beside it (the hand-over socket).
    const SharedFolder& Folder() const { return m_folder; }

    // $XDG_RUNTIME_DIR when it is set and is a private folder of the user's own, judged through the descriptor
    // returned; where it is unset (a shell from su or ssh, a cron job), the folder a session gives it,
    // /run/user/<uid> (or $TARNWICK_SESSION_RUNTIME_DIR when that is set), when that is the user's alone; else nothing.
    static SharedFolder RuntimeFolder();

private:
    // The lock's file, opened through the folder's descriptor without following a link (so that another user cannot
    // point it at a file of theirs) and checked to be a file of this user's; -1 with the refusal otherwise.
    int openLockFile(int flags, QString& refusal) const;

    QString m_name;
    SharedFolder m_folder;
    int m_fd = -1;
    bool m_openFailed = false;
    QString m_refusal;
};
