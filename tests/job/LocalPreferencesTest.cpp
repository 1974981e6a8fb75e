/*
 * Checks how the list of presets and the default preset pass between the preference store and the
 * LocalPreferences globals, and how CoreEngine finds, numbers and deletes them. A typical test
 * writes presets with store(), calls restartProgram() to load them as a launch would, and then
 * looks at MainPresets, DefaultPreset and the current preset. The order matters, because store()
 * changes the preferences alone and the globals keep their old content until the reload. These
 * globals outlive a test, so SetUp empties the stored values and reloads before each one.
 */
#include "job/LocalPreferences.h"
#include "foundation/CorePreferences.h"
#include "job/CoreEngine.h"
#include "platform/SystemBeep.h"
#include "TWSettingsSamples.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

// Key of the preference that holds the identity of the chosen preset. An empty or unknown identity
// makes the default preset current.
const QString kCurrent = QStringLiteral("CurrentPresetUID");

// Goes through the record's own export, so the dictionary has the form a saved preset has, with
// all but the name and identity left at their defaults.
Dictionary storedPreset(const QString& name, const QString& uid)
{
    TWSettings s;
    s.Name = name;
    s.UniqueID = uid;
    return s.ExportAsDictionary();
}

// The form of a generated identity: exactly 32 upper-case hex digits. Short ones such as AAAA,
// used as stored identities here, do not match, so a kept one cannot pass for a new one.
bool isIdentity(const QString& uid)
{
    static const QRegularExpression form(QStringLiteral("^[0-9A-F]{32}$"));
    return form.match(uid).hasMatch();
}

// Every test starts from an empty preference domain and a freshly loaded preference store.
class PresetStore : public testing::Test
{
protected:
    void SetUp() override
    {
        // The stored values go first and the restart comes last; the other way round, the reload
        // would bring back the previous test's presets.
        CorePreferences::SetPrefsDictionariesValue(QStringLiteral("MainPresets"), {});
        CorePreferences::SetPrefsDictionaryValue(QStringLiteral("DefaultPreset"), std::nullopt);
        CorePreferences::SetPrefsValue(kCurrent, QString());
        restartProgram();
    }

    // What a new launch sees: the store forgets everything it held in memory and loads again from the file.
    static void restartProgram()
    {
        // Load runs last, with the hooks installed and both globals emptied, so nothing left from
        // before can be mistaken for a loaded value.
        CorePreferences::ResetForTests();
        LocalPreferences::MainPresets.clear();
        LocalPreferences::DefaultPreset.reset();
        LocalPreferences::InstallPreferenceHooks();
        CorePreferences::Load();
    }

    // A store that was never loaded: the quit routine of a launch that stopped early.
    static void forgetLoadedPresets()
    {
        LocalPreferences::MainPresets.clear();
        LocalPreferences::DefaultPreset.reset();
    }

    // Writes to the preferences alone; restartProgram() has to follow before the presets appear in
    // MainPresets.
    static void store(const QList<std::pair<QString, QString>>& namesAndIds)
    {
        DictionaryList list;
        for (const auto& [name, uid] : namesAndIds)
            list.append(storedPreset(name, uid));
        CorePreferences::SetPrefsDictionariesValue(QStringLiteral("MainPresets"), list);
    }

    static QStringList loadedNames()
    {
        QStringList names;
        for (const TWSettingsRef& p : std::as_const(LocalPreferences::MainPresets))
            names.append(p->Name);
        return names;
    }
};

} // namespace

TEST_F(PresetStore, NothingStoredGivesNoPresetsAndAnAllDefaultsDefaultPreset)
{
    // Names a preset that does not exist. The load has to leave this value as it is, although the
    // default preset becomes current.
    CorePreferences::SetPrefsValue(kCurrent, QStringLiteral("ABC"));
    restartProgram();
    EXPECT_TRUE(LocalPreferences::MainPresets.isEmpty());
    ASSERT_TRUE(LocalPreferences::DefaultPreset);
    EXPECT_EQ(*LocalPreferences::DefaultPreset, TWSettings());
    EXPECT_EQ(CorePreferences::GetPrefsStrValue(kCurrent), QStringLiteral("ABC"));
    // Compares the shared pointers, so it must be the same record and not an equal copy.
    EXPECT_EQ(CoreEngine::GetCurrentPreset(), LocalPreferences::DefaultPreset);
    EXPECT_FALSE(CorePreferences::GetPrefsBoolValue(QStringLiteral("RememberDestination")));
}

TEST_F(PresetStore, MissingOrRepeatedIdentityGivesEveryPresetANewOneAndMakesTheDefaultCurrent)
{
    // One bad identity renumbers the whole list: in the second case "three" loses its sound BBBB
    // as well, because "two" has none.
    const QList<QList<std::pair<QString, QString>>> cases = {
        { { "one", "AAAA" }, { "two", "AAAA" } },
        { { "one", "AAAA" }, { "two", "" }, { "three", "BBBB" } },
        { { "one", "aaaa" }, { "two", "AAAA" } }, // identities compare without case
        { { "one", "" } },
    };
    for (const auto& stored : cases) {
        // The framework runs SetUp once per test, so each further case has to clear the store
        // itself.
        SetUp();
        store(stored);
        // Makes the first preset current by its old identity. That identity names nothing once the
        // presets are renumbered, so the load must clear the preference.
        CorePreferences::SetPrefsValue(kCurrent, stored.first().second);
        restartProgram();

        QStringList expectedNames;
        QSet<QString> ids;
        for (const auto& entry : stored) {
            expectedNames.append(entry.first);
            // Starts with the stored identities and takes in each new one below, so a single
            // lookup catches both a reused old identity and two equal new ones.
            ids.insert(entry.second);
        }
        EXPECT_EQ(loadedNames(), expectedNames);
        for (const TWSettingsRef& p : std::as_const(LocalPreferences::MainPresets)) {
            EXPECT_TRUE(isIdentity(p->UniqueID)) << p->UniqueID.toStdString();
            EXPECT_FALSE(ids.contains(p->UniqueID)) << "identity reused: " << p->UniqueID.toStdString();
            ids.insert(p->UniqueID);
        }
        EXPECT_TRUE(CorePreferences::GetPrefsStrValue(kCurrent).isEmpty());
        EXPECT_EQ(CoreEngine::GetCurrentPreset(), LocalPreferences::DefaultPreset);
    }
}

// AAAA and BBBB lack the generated form and are still kept: being present and distinct is enough.
TEST_F(PresetStore, SoundIdentitiesAndTheCurrentPresetAreKept)
{
    store({ { "one", "AAAA" }, { "two", "BBBB" } });
    CorePreferences::SetPrefsValue(kCurrent, QStringLiteral("BBBB"));
    restartProgram();
    ASSERT_EQ(LocalPreferences::MainPresets.size(), 2);
    EXPECT_EQ(LocalPreferences::MainPresets[0]->UniqueID, QStringLiteral("AAAA"));
    EXPECT_EQ(LocalPreferences::MainPresets[1]->UniqueID, QStringLiteral("BBBB"));
    EXPECT_EQ(CorePreferences::GetPrefsStrValue(kCurrent), QStringLiteral("BBBB"));
    EXPECT_EQ(CoreEngine::GetCurrentPreset(), LocalPreferences::MainPresets[1]);
}

// Through the preference file and back, the colour packing included (a transparency byte puts it above Int32).
TEST_F(PresetStore, SavedPresetsComeBackAtTheNextLaunchInOrderWithEveryField)
{
    for (int i = 0; i < 3; ++i) {
        auto p = std::make_shared<TWSettings>(TWSettingsSamples::everyFieldChanged());
        p->Name = QStringLiteral("Preset %1").arg(i);
        p->UniqueID = CoreEngine::GenerateNewPresetUID();
        // Each preset gets its own colour, 0xFF102030 for the first and 0xFF306090 for the third,
        // so presets that come back in the wrong order are noticed.
        p->BackgroundColor = Color(0xFF000000u | quint32(0x102030 * (i + 1)));
        LocalPreferences::MainPresets.append(p);
    }
    LocalPreferences::DefaultPreset->BackgroundColor = Color::RGB(1, 2, 3);
    LocalPreferences::DefaultPreset->SepiaEnabled = true;

    // Copies the values, so the comparison does not depend on the shared records that the restart
    // drops from the list.
    QList<TWSettings> saved;
    for (const TWSettingsRef& p : std::as_const(LocalPreferences::MainPresets))
        saved.append(*p);
    const TWSettings savedDefault = *LocalPreferences::DefaultPreset;
    // The general save is the sole call, so writing the presets has to be part of it.
    CorePreferences::Save();

    restartProgram();
    ASSERT_EQ(LocalPreferences::MainPresets.size(), saved.size());
    for (int i = 0; i < saved.size(); ++i)
        EXPECT_EQ(*LocalPreferences::MainPresets[i], saved[i]) << i;
    EXPECT_EQ(*LocalPreferences::DefaultPreset, savedDefault);
}

TEST_F(PresetStore, SavingNoPresetsRemovesTheListAndStillWritesTheDefaultPreset)
{
    store({ { "one", "AAAA" } });
    restartProgram();
    // An empty list beside a loaded default preset means the user has no presets left, so saving
    // must remove the stored "one".
    LocalPreferences::MainPresets.clear();
    LocalPreferences::DefaultPreset->BlurRadius = 9;
    LocalPreferences::Save_Presets();
    restartProgram();
    EXPECT_TRUE(LocalPreferences::MainPresets.isEmpty());
    EXPECT_EQ(LocalPreferences::DefaultPreset->BlurRadius, 9);
}

// A quit before start-up reached the load (a refused second launch, a failed first stage) must not wipe the presets.
TEST_F(PresetStore, SaveBeforeLoadLeavesStoredPresetsAlone)
{
    TWSettings storedDefault;
    storedDefault.BlurRadius = 9;
    store({ { "one", "AAAA" }, { "two", "BBBB" } });
    CorePreferences::SetPrefsDictionaryValue(QStringLiteral("DefaultPreset"), storedDefault.ExportAsDictionary());
    // Comes after the values are stored, so the preferences are full while memory holds an empty
    // list and a null default preset. Saving that as it stands would wipe both.
    forgetLoadedPresets();
    LocalPreferences::SaveLocalPreferences();
    restartProgram();
    EXPECT_EQ(loadedNames(), QStringList({ "one", "two" }));
    EXPECT_EQ(LocalPreferences::DefaultPreset->BlurRadius, 9);
}

TEST_F(PresetStore, CurrentPresetIsTheSharedRecordNamedByThePreferenceElseTheDefault)
{
    store({ { "one", "AAAA" }, { "two", "BBBB" } });
    restartProgram();
    // Taken after the restart, since loading creates new records and an earlier reference would
    // not be the one in the list.
    const TWSettingsRef two = LocalPreferences::MainPresets[1];

    const std::pair<QString, TWSettingsRef> cases[] = {
        { QString(), LocalPreferences::DefaultPreset },
        { QStringLiteral("CCCC"), LocalPreferences::DefaultPreset },
        { QStringLiteral("BBBB"), two },
        { QStringLiteral("bbbb"), two },
    };
    for (const auto& [uid, expected] : cases) {
        CorePreferences::SetPrefsValue(kCurrent, uid);
        EXPECT_EQ(CoreEngine::GetCurrentPreset(), expected) << uid.toStdString();
    }

    // The last case left "bbbb" as the current identity, so this changes preset "two" through the
    // returned reference. The second call must see 12, which a copy would not show.
    CoreEngine::GetCurrentPreset()->HueDegreeChange = 12;
    EXPECT_EQ(CoreEngine::GetCurrentPreset()->HueDegreeChange, 12);
    EXPECT_EQ(CoreEngine::GetPresetRefForUID(QStringLiteral("AAAA")), LocalPreferences::MainPresets[0]);
    // A lookup by identity gives null for an unknown one, whereas GetCurrentPreset falls back to
    // the default preset.
    EXPECT_EQ(CoreEngine::GetPresetRefForUID(QStringLiteral("CCCC")), nullptr);
}

TEST_F(PresetStore, NewIdentityIsUpperCaseHexAndNotAlreadyTaken)
{
    for (int i = 0; i < 50; ++i) {
        const QString uid = CoreEngine::GenerateNewPresetUID();
        EXPECT_TRUE(isIdentity(uid)) << uid.toStdString();
        EXPECT_EQ(CoreEngine::GetPresetRefForUID(uid), nullptr);
        // Adding the preset makes its identity a taken one for the rounds that follow.
        LocalPreferences::MainPresets.append(std::make_shared<TWSettings>(storedPreset("p", uid)));
    }
}

TEST_F(PresetStore, DeleteRemovesOneKnownPresetAndBeepsForAnUnknownOne)
{
    int beeps = 0;
    // Counts the beeps for as long as it is in scope.
    const ScopedBeep beeper([&] { ++beeps; });
    store({ { "one", "AAAA" }, { "two", "BBBB" }, { "three", "CCCC" } });
    restartProgram();

    // An unknown identity must leave the list untouched and beep once.
    CoreEngine::DeletePresetForUID(QStringLiteral("DDDD"));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(loadedNames(), QStringList({ "one", "two", "three" }));

    // Matches BBBB without regard to case. The count staying at 1 shows that a successful deletion
    // is silent.
    CoreEngine::DeletePresetForUID(QStringLiteral("bbbb"));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(loadedNames(), QStringList({ "one", "three" }));
}
