#pragma once

#include "platform/Date.h"
#include "platform/Dictionary.h"
#include "platform/PlistDomain.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// The one persistent store of the program: the preference domain "com.velbrooksw.Tarnwick" of the current user.
// Typed getters fall back to registered defaults (never written to disk). Setters change the store in memory at
// once; the file follows off the calling thread, coalesced to a few writes a second, always written whole and
// atomically (a write that changes nothing does no I/O). Safe to call from any thread.
namespace CorePreferences {

// Registers the defaults, calls the preset store's hooks and marks the store loaded; later calls do nothing.
void Load();
// Writes "LastVersion" and lets the preset store save itself, then synchronises. Does nothing while the store
// was never loaded, so that a quit before start-up finished cannot wipe the stored presets.
void Save();
// The flush: writes every change still pending, on the calling thread, and returns when it is on disk (one retry
// when the first write fails). The quit sequence calls it (through Save, or alone when the store never loaded), so
// that nothing set before quitting is lost.
void Synchronize();
void SetupGlobalDefaults();
// Registers the default of a key, in memory only. Throws NilObjectException when no defaults table exists yet
// (before Load, unless the debug flag was asked).
void SetPrefsDefaultValue(const QString& key, const QVariant& value);
bool HasInitialized();
// What stood in the store's file's place and could not be read (the defaults took its place): where it is now, moved
// aside or left as it was; answered once.
std::optional<PlistDomain::DamagedFile> TakeDamagedFile();
// Creates an empty defaults table when there is none (the debug flag asks before Load).
void EnsureDefaultsTable();

// The preset store's part of Load and Save, installed by the settings layer at start-up.
struct LocalPreferencesHooks
{
    std::function<void()> SetupLocalDefaults; // during Load, before the domain is synchronised
    std::function<void()> LoadLocalPreferences; // during Load, once the getters answer stored values
    std::function<void()> SaveLocalPreferences; // during Save, before the final synchronisation
};
void SetLocalPreferencesHooks(LocalPreferencesHooks hooks);

// Getters: the empty value before Load; the stored value when usable, else the registered default, else the
// empty value. `domain` empty means the application's own; any other domain is empty and read-only.
QString GetPrefsStrValue(const QString& key, bool encrypted = false);
bool GetPrefsBoolValue(const QString& key, const QString& domain = {});
// Whether the key has a value at all, stored or registered as a default (false before Load).
bool HasPrefsValue(const QString& key, const QString& domain = {});
// Usable when stored as a number or as a numeric text ("8080").
double GetPrefsNumberValue(const QString& key, const QString& domain = {});
Date GetPrefsDateValue(const QString& key, const Date& defaultValue, const QString& domain = {});
std::optional<Dictionary> GetPrefsDictionaryValue(const QString& key);
// A stored dictionary gives a list of one; a stored array gives its dictionaries in order.
DictionaryList GetPrefsDictionariesValue(const QString& key);

// Setters write to the application's domain even before Load.
void SetPrefsValue(const QString& key, const QString& value, bool encrypted = false); // empty removes the key
void SetPrefsValue(const QString& key, const char* value); // a text, not a Boolean
void SetPrefsValue(const QString& key, bool value, bool remove = false);
void SetPrefsValue(const QString& key, double value, bool remove = false); // stored as a real number
void SetPrefsValue(const QString& key, int value, bool remove = false); // the same as a Double
// Stored as a number: the date's TotalSeconds. Nil removes the key.
void SetPrefsValue(const QString& key, const std::optional<Date>& value);
inline void SetPrefsValue(const QString& key, const Date& value)
{
    SetPrefsValue(key, std::optional<Date>(value));
}
void SetPrefsDictionaryValue(const QString& key, const std::optional<Dictionary>& value); // nil removes the key
void SetPrefsDictionariesValue(const QString& key, const DictionaryList& values); // an empty list removes the key

// The dictionary as property-list XML text.
QString FwDictToNativeStr(const Dictionary& dict);

// Forgets the loaded state, the defaults, the hooks and the domain held in memory (tests only).
void ResetForTests();

} // namespace CorePreferences
