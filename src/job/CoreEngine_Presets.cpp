/*
 * Looks up, names and removes user presets through one linear search of
 * LocalPreferences::MainPresets, whose end means "not found". The default preset is not searched;
 * it only stands in when the current identity is empty or matches nothing.
 */
#include "job/CoreEngine.h"

#include <QUuid>

#include "foundation/CorePreferences.h"
#include "job/LocalPreferences.h"
#include "platform/SystemBeep.h"
#include "platform/TextCompare.h"

namespace CoreEngine {

namespace {

QList<TWSettingsRef>::const_iterator findPreset(const QString& uid)
{
    const QList<TWSettingsRef>& presets = LocalPreferences::MainPresets;
    // The first match wins, so with duplicate identities a look-up and a deletion reach the same
    // record.
    return std::find_if(presets.cbegin(), presets.cend(),
        [&](const TWSettingsRef& p) { return TextCompare::EqualsText(p->UniqueID, uid); });
}

} // namespace

QString GenerateNewPresetUID()
{
    for (;;) {
        const QString uid = QUuid::createUuid().toString(QUuid::Id128).toUpper();
        // A clash, however unlikely, draws another UUID, so the loop ends only with an unused
        // identity.
        if (findPreset(uid) == LocalPreferences::MainPresets.cend())
            return uid;
    }
}

TWSettingsRef GetCurrentPreset()
{
    const QString uid = CorePreferences::GetPrefsStrValue(QStringLiteral("CurrentPresetUID"));
    if (!uid.isEmpty()) {
        if (TWSettingsRef preset = GetPresetRefForUID(uid))
            return preset;
    }
    return LocalPreferences::DefaultPreset;
}

TWSettingsRef GetPresetRefForUID(const QString& uid)
{
    const auto it = findPreset(uid);
    return it != LocalPreferences::MainPresets.cend() ? *it : nullptr;
}

void DeletePresetForUID(const QString& uid)
{
    const auto it = findPreset(uid);
    if (it == LocalPreferences::MainPresets.cend()) {
        SystemBeep::Beep();
        return;
    }
    // The iterator is valid only while the list is unchanged, so nothing may alter the list
    // between the search and this line.
    LocalPreferences::MainPresets.erase(it);
}

} // namespace CoreEngine
