#pragma once

#include "platform/PlistValue.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// A preference domain of the current user: keys to property-list values, kept in one XML property-list file that
// is parsed once and then held in memory. A change is written by the domain's own writer thread, coalesced: the
// first change after a quiet spell at once, later ones at most every WriteInterval, so a crash loses at most the
// changes of the last interval and the caller never waits for the disk. Synchronize writes what is pending at once
// (the quit sequence's flush). Safe to use from any thread.
class PlistDomain
{
public:
    static constexpr std::chrono::milliseconds WriteInterval { 250 };

    ~PlistDomain();
    PlistDomain(const PlistDomain&) = delete;
    PlistDomain& operator=(const PlistDomain&) = delete;

    // The domain of an application identifier, made on first use. Only the application's own domain has a file;
    // every other name ("NSGlobalDomain" among them) is an empty domain that refuses writes.
    static std::shared_ptr<PlistDomain> ForName(const QString& name);
    // The identifier of the domain that has a file.
    static QString ApplicationID();
    // The folder of the preference file: $TARNWICK_PREFS_DIR, else $XDG_CONFIG_HOME, else ~/.config.
    static QString Folder();
    // Drops every domain held in memory, so that the next use reads the files again (tests use it).
    static void ForgetAll();

    QString FilePath() const { return m_path; }
    // What stood in the file's place at load and could not be read: a damaged file, moved aside when it could be,
    // or something that is no file to read (a folder, a pipe, a device, a dangling link, an unreadable file), left
    // where it is. The defaults took its place.
    struct DamagedFile
    {
        QString path; // where it is now
        bool movedAside = false;
    };
    // Answered once, so the person is told once.
    std::optional<DamagedFile> TakeDamagedFile();

    std::optional<PlistValue> CopyValue(const QString& key);
    // Sets or, for a nil value, removes the key, and has the change written soon. False for a domain that refuses
    // writes.
    bool SetValue(const QString& key, const PlistValue& value);
    bool RemoveKey(const QString& key);
    // Makes the file hold what memory holds now, on the calling thread; no I/O when nothing changed. False when
    // writing failed: the reason goes to `failure` when given, else to the log as a failed synchronisation.
    bool Synchronize(QString* failure = nullptr);
    // The log lines of one failed synchronisation: the store's sentence, then the reason (when known) on its own.
    static void LogFailedSynchronization(const QString& failure);

private:
    explicit PlistDomain(QString path)
        : m_path(std::move(path))
    {
    }
    void loadLocked();
    void leaveDamagedLocked(const QString& why);
    // A value changed: the writer thread (started on the first change) is told.
    void changedLocked();
    void writerLoop();
    // Writes the file when memory holds changes it lacks; `onlyUntried` (the writer) leaves a version whose write
    // already failed for the next change or an explicit Synchronize. A failure is logged here, under the write's
    // lock, unless the caller takes the reason.
    bool write(bool onlyUntried, QString* failure);

    const QString m_path; // empty for a domain without a file
    std::mutex m_mutex; // guards everything below but m_writeMutex and m_writer
    std::condition_variable m_wake;
    bool m_loaded = false;
    bool m_writable = false; // false while the file could not be read or kept aside
    std::optional<DamagedFile> m_damaged; // not yet told
    PlistValue::DictItems m_entries;
    quint64 m_version = 0; // moves on at each change
    quint64 m_writtenVersion = 0; // the version the file holds
    quint64 m_attemptedVersion = 0; // the last version a write was tried for, so a failing disk is not retried
    std::chrono::steady_clock::time_point m_lastWrite {};
    bool m_stopping = false;
    std::mutex m_writeMutex; // one write of the file at a time
    std::thread m_writer;
};
