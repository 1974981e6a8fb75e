#pragma once

#include "platform/PlistValue.h"

#include <QString>

#include <memory>
#include <mutex>
#include <optional>

// A preference domain of the current user: keys to property-list values, kept in one XML property-list file that
// is parsed once and then held in memory. Synchronising writes the file only when a value changed. Safe to use
// from any thread.
class PlistDomain
{
public:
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

    std::optional<PlistValue> CopyValue(const QString& key);
    // Sets or, for a nil value, removes the key. False for a domain that refuses writes.
    bool SetValue(const QString& key, const PlistValue& value);
    bool RemoveKey(const QString& key);
    // Makes the file hold what memory holds; no I/O when nothing changed. False when writing failed.
    bool Synchronize();

private:
    explicit PlistDomain(QString path)
        : m_path(std::move(path))
    {
    }
    void loadLocked();

    const QString m_path; // empty for a domain without a file
    std::mutex m_mutex;
    bool m_loaded = false;
    bool m_writable = false; // false while the file could not be read or kept aside
    bool m_dirty = false;
    PlistValue::DictItems m_entries;
};
