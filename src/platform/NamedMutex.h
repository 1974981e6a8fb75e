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
    // file cannot be opened, is not a file or is another user's (OpenFailed, and logged with the reason).
    bool TryEnter();
    bool OpenFailed() const { return m_openFailed; }
    // Releases the lock when this object holds it; otherwise nothing.
    void Leave();
    bool Held() const { return m_fd >= 0; }
    QString LockPath() const;
    // The folder the lock is in, for what goes beside it (the hand-over socket).
    const SharedFolder& Folder() const { return m_folder; }

    // $XDG_RUNTIME_DIR when it is set and is a private folder of the user's own, judged through the descriptor
    // returned; else nothing.
    static SharedFolder RuntimeFolder();

private:
    void refuse(const QString& why) const;

    QString m_name;
    SharedFolder m_folder;
    int m_fd = -1;
    bool m_openFailed = false;
};
