/*
 * Keeps typed preferences on top of a property-list domain. A getter reads the stored object,
 * converts it with ValueAsFwVBK and turns to the registered default when nothing usable is stored;
 * the setters pass through setOrRemove to the application's domain. The loaded flag, the defaults
 * and the hooks live in one global store, whose mutex is held only for short accesses. Load has to
 * come first: until it sets the flag, getters give empty values and Save does nothing, whereas
 * setters do not look at the flag.
 */
#include "foundation/CorePreferences.h"

#include "foundation/App.h"
#include "foundation/CoreFoundationExtension.h"
#include "foundation/GlobalMethods.h"
#include "platform/Exceptions.h"
#include "platform/NumberText.h"
#include "platform/PlistDomain.h"
#include "platform/PlistFile.h"
#include "platform/SystemLog.h"

#include <atomic>
#include <mutex>

namespace CorePreferences {

namespace {

// The program's one preference store, shared by every window and thread as its file is.
struct Store
{
    // Atomic so that getters can test it without the mutex. Load sets it only after the defaults
    // are registered, so a getter that sees true also finds them.
    std::atomic<bool> initialized { false };
    std::mutex mutex; // guards the defaults table, the hooks and Load
    // No value means that no table exists, which SetPrefsDefaultValue rejects; an empty table is a
    // different state and accepts entries.
    std::optional<Dictionary> defaults;
    LocalPreferencesHooks hooks;
};
Store g_store;

std::shared_ptr<PlistDomain> appDomain()
{
    return PlistDomain::ForName(PlistDomain::ApplicationID());
}

std::shared_ptr<PlistDomain> domainFor(const QString& domain)
{
    return PlistDomain::ForName(domain.isEmpty() ? PlistDomain::ApplicationID() : domain);
}

// Takes the mutex itself and returns a copy, so conversions run unlocked. It must not be called
// with the mutex held, because std::mutex cannot be locked twice by one thread.
QVariant registeredDefault(const QString& key)
{
    std::lock_guard lock(g_store.mutex);
    return g_store.defaults ? g_store.defaults->Value(key) : QVariant();
}

// Domain access: a write or removal is kept in memory; the domain's writer puts it on disk soon after.
bool SynchronizeVBK(PlistDomain& prefs)
{
    QString failure;
    if (prefs.Synchronize(&failure))
        return true;
    PlistDomain::LogFailedSynchronization(failure);
    return false;
}

// An invalid QVariant tells the getters that the key is not stored, which is their cue to look for
// a default.
QVariant AppGetKeyVBK(PlistDomain& prefs, const QString& key)
{
    const std::optional<PlistValue> stored = prefs.CopyValue(key);
    return stored ? CoreFoundationExtension::ValueAsFwVBK(*stored) : QVariant();
}

bool AppSetKeyVBK(PlistDomain& prefs, const QString& key, const QVariant& value)
{
    return prefs.SetValue(key, CoreFoundationExtension::ValueAsCFVBK(value));
}

bool AppRemoveKeyVBK(PlistDomain& prefs, const QString& key)
{
    return prefs.RemoveKey(key);
}

// The value is ignored when remove is true, so setters may pass any placeholder, such as 0.0 for a
// missing date.
void setOrRemove(const QString& key, bool remove, const QVariant& value)
{
    const auto domain = appDomain();
    if (remove)
        AppRemoveKeyVBK(*domain, key);
    else
        AppSetKeyVBK(*domain, key, value);
}

// These are the three numeric types that ValueAsFwVBK produces. A Boolean is deliberately not
// among them, which matters in GetPrefsNumberValue.
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

double toDouble(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString)
        return NumberText::Val(v.toString());
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    return isNumber(v) ? v.toDouble() : 0;
}

// A non-zero number is true and a text is judged by CBool; anything else, an invalid value
// included, is false.
bool toBool(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (isNumber(v))
        return v.toDouble() != 0;
    return v.typeId() == QMetaType::QString && GlobalMethods::CBool(v);
}

} // namespace

bool HasInitialized()
{
    return g_store.initialized.load();
}

void EnsureDefaultsTable()
{
    std::lock_guard lock(g_store.mutex);
    if (!g_store.defaults)
        g_store.defaults.emplace();
}

// Load copies the hooks when it starts, so they have to be installed before it. A later
// installation reaches only Save.
void SetLocalPreferencesHooks(LocalPreferencesHooks hooks)
{
    std::lock_guard lock(g_store.mutex);
    g_store.hooks = std::move(hooks);
}

void SetPrefsDefaultValue(const QString& key, const QVariant& value)
{
    std::lock_guard lock(g_store.mutex);
    if (!g_store.defaults)
        throw NilObjectException(QStringLiteral("The preference defaults are not set up."));
    g_store.defaults->SetValue(key, value);
}

// Needs an existing defaults table, since the first call would throw otherwise. With nothing
// stored, GetPrefsNumberValue then answers 80 for "ProxyPort".
void SetupGlobalDefaults()
{
    SetPrefsDefaultValue(QStringLiteral("CheckUpdatesAtStartup"), true);
    SetPrefsDefaultValue(QStringLiteral("WebNoticesCheckEnabled"), true);
    SetPrefsDefaultValue(QStringLiteral("CompletedInitialSetup"), false);
    SetPrefsDefaultValue(QStringLiteral("ShowUnsupportedWarning"), true);
    SetPrefsDefaultValue(QStringLiteral("ShowDebugMenu"), false);
    SetPrefsDefaultValue(QStringLiteral("EnableLiveSearch"), true);
    SetPrefsDefaultValue(QStringLiteral("ProxyPort"), 80);
    SetPrefsDefaultValue(QStringLiteral("ResolveFileLocationsExtensively"), false);
    SetPrefsDefaultValue(QStringLiteral("SoftwareUpdateLastMsg"), QStringLiteral("Not checked."));
}

void Load()
{
    // One Load at a time; the hooks may call the getters and setters, which take the lock only briefly.
    static std::mutex loadMutex;
    // A second caller waits here until the first has finished, then leaves at the check below. A
    // hook must not call Load itself, as it would lock this mutex again on the same thread.
    std::lock_guard loading(loadMutex);
    if (g_store.initialized)
        return;
    LocalPreferencesHooks hooks;
    {
        std::lock_guard lock(g_store.mutex);
        // Starts a fresh table, so defaults registered earlier through EnsureDefaultsTable are
        // discarded at this point.
        g_store.defaults.emplace();
        // The hooks are copied out and run after the lock is released, because they may register
        // defaults or read values, and both lock the same mutex.
        hooks = g_store.hooks;
    }
    SetupGlobalDefaults();
    if (hooks.SetupLocalDefaults)
        hooks.SetupLocalDefaults();
    Synchronize();
    // Has to precede the next hook, whose getters would otherwise return empty values. Other
    // threads can therefore see the store as initialized while that hook is still running.
    g_store.initialized = true;
    if (hooks.LoadLocalPreferences)
        hooks.LoadLocalPreferences();
    SetPrefsValue(QStringLiteral("NSApplicationShowExceptions"), true, false);
}

// The version and whatever the hook sets go into memory first; the closing Synchronize then writes
// them together.
void Save()
{
    if (!g_store.initialized)
        return;
    SetPrefsValue(QStringLiteral("LastVersion"), App::ShortVersion());
    LocalPreferencesHooks hooks;
    {
        std::lock_guard lock(g_store.mutex);
        hooks = g_store.hooks;
    }
    if (hooks.SaveLocalPreferences)
        hooks.SaveLocalPreferences();
    Synchronize();
}

std::optional<PlistDomain::DamagedFile> TakeDamagedFile()
{
    return appDomain()->TakeDamagedFile();
}

// When both attempts fail the caller is not told; the failure appears in the log alone.
void Synchronize()
{
    const auto domain = appDomain();
    if (SynchronizeVBK(*domain))
        return;
    // The second way to the disk is one more attempt at the same write; its reason was logged by the first.
    QString failure;
    if (!domain->Synchronize(&failure))
        SystemLog::Log(QStringLiteral("NSUserDefaultsMBS: Failed to synchronize preferences between RAM and disk."));
}

QString GetPrefsStrValue(const QString& key, bool /*encrypted*/)
{
    if (!g_store.initialized)
        return {};
    const QVariant stored = AppGetKeyVBK(*appDomain(), key);
    if (stored.isValid())
        return NumberText::CStr(stored);
    return NumberText::CStr(registeredDefault(key));
}

// Any stored value wins over the default, even one of an unsuitable kind: a stored dictionary
// reads as false although the default may be true.
bool GetPrefsBoolValue(const QString& key, const QString& domain)
{
    if (!g_store.initialized)
        return false;
    const QVariant stored = AppGetKeyVBK(*domainFor(domain), key);
    return toBool(stored.isValid() ? stored : registeredDefault(key));
}

bool HasPrefsValue(const QString& key, const QString& domain)
{
    if (!g_store.initialized)
        return false;
    // Defaults are registered by key alone, so a default counts whichever domain is asked.
    return AppGetKeyVBK(*domainFor(domain), key).isValid() || registeredDefault(key).isValid();
}

double GetPrefsNumberValue(const QString& key, const QString& domain)
{
    if (!g_store.initialized)
        return 0;
    const QVariant stored = AppGetKeyVBK(*domainFor(domain), key);
    // A stored "8080" gives 8080. A text that is not numeric, or a stored Boolean, is passed over
    // in favour of the default.
    if (isNumber(stored) || (stored.typeId() == QMetaType::QString && NumberText::IsNumeric(stored.toString())))
        return toDouble(stored);
    return toDouble(registeredDefault(key));
}

Date GetPrefsDateValue(const QString& key, const Date& defaultValue, const QString& domain)
{
    if (!g_store.initialized)
        return defaultValue;
    const QVariant stored = AppGetKeyVBK(*domainFor(domain), key);
    if (stored.isValid()) {
        if (stored.typeId() == qMetaTypeId<Date>())
            return stored.value<Date>();
        // The setter stores only the total seconds, not the GMT offset, so the date is rebuilt
        // from that number on a newly made Date.
        Date date;
        date.SetTotalSeconds(toDouble(stored));
        return date;
    }
    const QVariant registered = registeredDefault(key);
    return registered.isValid() ? registered.value<Date>() : defaultValue;
}

std::optional<Dictionary> GetPrefsDictionaryValue(const QString& key)
{
    if (!g_store.initialized)
        return std::nullopt;
    const QVariant stored = AppGetKeyVBK(*appDomain(), key);
    if (stored.typeId() == qMetaTypeId<Dictionary>())
        return stored.value<Dictionary>();
    const QVariant registered = registeredDefault(key);
    if (registered.isValid())
        return registered.value<Dictionary>();
    return std::nullopt;
}

DictionaryList GetPrefsDictionariesValue(const QString& key)
{
    DictionaryList out;
    if (!g_store.initialized)
        return out;
    const QVariant stored = AppGetKeyVBK(*appDomain(), key);
    if (stored.typeId() == qMetaTypeId<Dictionary>()) {
        out.append(stored.value<Dictionary>());
        return out;
    }
    // A stored array settles the answer: elements that are not dictionaries are skipped, and if
    // none is left the result is an empty list, not the default.
    if (stored.typeId() == QMetaType::QVariantList) {
        for (const QVariant& element : stored.toList())
            if (element.typeId() == qMetaTypeId<Dictionary>())
                out.append(element.value<Dictionary>());
        return out;
    }
    const QVariant registered = registeredDefault(key);
    return registered.isValid() ? registered.value<DictionaryList>() : out;
}

// After an empty text the key is gone, so the getter answers the default again:
// "SoftwareUpdateLastMsg" would read "Not checked."
void SetPrefsValue(const QString& key, const QString& value, bool /*encrypted*/)
{
    setOrRemove(key, value.isEmpty(), value);
}

// Without this overload a string literal would choose the bool version, since C++ prefers the
// built-in pointer-to-bool conversion to constructing a QString.
void SetPrefsValue(const QString& key, const char* value)
{
    SetPrefsValue(key, QString::fromUtf8(value));
}

void SetPrefsValue(const QString& key, bool value, bool remove)
{
    setOrRemove(key, remove, value);
}

void SetPrefsValue(const QString& key, double value, bool remove)
{
    setOrRemove(key, remove, value);
}

// Going through double gives whole numbers the same stored form as fractions: 80 is kept as the
// real 80.0 and read back by GetPrefsNumberValue as 80.
void SetPrefsValue(const QString& key, int value, bool remove)
{
    SetPrefsValue(key, double(value), remove);
}

void SetPrefsValue(const QString& key, const std::optional<Date>& value)
{
    setOrRemove(key, !value, value ? value->TotalSeconds() : 0.0);
}

void SetPrefsDictionaryValue(const QString& key, const std::optional<Dictionary>& value)
{
    setOrRemove(key, !value, value ? QVariant::fromValue(*value) : QVariant());
}

void SetPrefsDictionariesValue(const QString& key, const DictionaryList& values)
{
    setOrRemove(key, values.isEmpty(), QVariant::fromValue(values));
}

QString FwDictToNativeStr(const Dictionary& dict)
{
    return QString::fromUtf8(PlistFile::Write(CoreFoundationExtension::ValueAsCFVBK(QVariant::fromValue(dict))));
}

// Does not take the mutex that serialises Load, so no Load may be running at the same time.
void ResetForTests()
{
    {
        std::lock_guard lock(g_store.mutex);
        g_store.defaults.reset();
        g_store.hooks = {};
    }
    g_store.initialized = false;
    PlistDomain::ForgetAll();
}

} // namespace CorePreferences
