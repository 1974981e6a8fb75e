/*
 * Moves the presets between the preference store and two shared static fields.
 * InstallPreferenceHooks() hands the store three functions: its load call ends in Load_Presets(),
 * which builds records from dictionaries, and its save call ends in Save_Presets(), which turns
 * the records back into dictionaries.
 */
#include "job/LocalPreferences.h"

#include <QSet>

#include "foundation/CorePreferences.h"
#include "job/CoreEngine.h"
#include "platform/TextCompare.h"

namespace {

const QString kMainPresets = QStringLiteral("MainPresets");
const QString kDefaultPreset = QStringLiteral("DefaultPreset");
const QString kCurrentPresetUID = QStringLiteral("CurrentPresetUID");

} // namespace

void LocalPreferences::InstallPreferenceHooks()
{
    CorePreferences::SetLocalPreferencesHooks({ &SetupLocalDefaults, &LoadLocalPreferences, &SaveLocalPreferences });
}

void LocalPreferences::SetupLocalDefaults()
{
    CorePreferences::SetPrefsDefaultValue(QStringLiteral("RememberDestination"), false);
}

void LocalPreferences::LoadLocalPreferences()
{
    Load_Presets();
}

void LocalPreferences::SaveLocalPreferences()
{
    Save_Presets();
}

void LocalPreferences::Load_Presets()
{
    QList<TWSettingsRef> presets;
    QSet<QString> seen; // folded identities, so equality ignores ASCII case like every identity comparison
    bool needsRepair = false;
    for (const Dictionary& stored : CorePreferences::GetPrefsDictionariesValue(kMainPresets)) {
        auto preset = std::make_shared<TWSettings>(stored);
        const QString folded = TextCompare::FoldAscii(preset->UniqueID);
        // One bad entry marks the whole list: "A1" followed by "a1" is enough, as both fold to the
        // same text.
        if (folded.isEmpty() || seen.contains(folded))
            needsRepair = true;
        else
            seen.insert(folded);
        presets.append(std::move(preset));
    }
    MainPresets = std::move(presets);

    if (needsRepair) {
        // Every identity is about to change, so a stored one would no longer point at its preset.
        // The new identities stay in memory until Save_Presets() writes them.
        CorePreferences::SetPrefsValue(kCurrentPresetUID, QString());
        for (const TWSettingsRef& preset : std::as_const(MainPresets))
            preset->UniqueID = CoreEngine::GenerateNewPresetUID();
    }

    const std::optional<Dictionary> storedDefault = CorePreferences::GetPrefsDictionaryValue(kDefaultPreset);
    // With nothing stored, the empty dictionary gives a record with every field at its default, so
    // the pointer is set either way.
    DefaultPreset = std::make_shared<TWSettings>(storedDefault.value_or(Dictionary()));
}

void LocalPreferences::Save_Presets()
{
    // Saving at this point would replace the stored presets with the still empty list.
    if (!DefaultPreset)
        return;
    DictionaryList stored;
    stored.reserve(MainPresets.size());
    for (const TWSettingsRef& preset : std::as_const(MainPresets))
        stored.append(preset->ExportAsDictionary());
    CorePreferences::SetPrefsDictionariesValue(kMainPresets, stored);
    CorePreferences::SetPrefsDictionaryValue(kDefaultPreset, DefaultPreset->ExportAsDictionary());
}
