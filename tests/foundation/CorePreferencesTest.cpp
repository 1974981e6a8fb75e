/*
 * Checks the preference store: typed setters and getters, defaults, the hooks run by Load and
 * Save, and how changes get to the file. The store is shared by the whole process, so the fixture
 * resets it around each test and points it at a folder of its own. Load has to run before getters
 * return stored values or Save writes. Setters change memory and leave the disk to a writer
 * thread, which is why tests that look at the file call Synchronize or wait first.
 */
#include "foundation/CorePreferences.h"
#include "foundation/App.h"
#include "foundation/GlobalMethods.h"
#include "platform/Exceptions.h"
#include "platform/PlistDomain.h"
#include "platform/PlistFile.h"
#include "platform/SystemLog.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

#include <mutex>

#include <sys/stat.h>

using namespace CorePreferences;

namespace {

// Each test gets its own preference folder and a store that was never loaded.
class CorePreferencesTest : public ::testing::Test
{
protected:
    // The folder variable is set before the reset, so the store that is loaded afterwards already
    // uses the test's folder. The log sink comes last and collects lines in m_log.
    void SetUp() override
    {
        qputenv("TARNWICK_PREFS_DIR", m_dir.path().toUtf8());
        ResetForTests();
        m_logSink.emplace([this](const QString& line) { m_log << line; });
    }
    // The sink goes first, so nothing logged during the reset reaches m_log. The store is reset
    // while its folder still exists.
    void TearDown() override
    {
        m_logSink.reset();
        ResetForTests();
    }

    QString prefsFile() const { return m_dir.file("com.velbrooksw.Tarnwick.plist"); }
    // A failed ASSERT_TRUE leaves only this helper. The calling test is marked as failed but runs
    // on.
    void writeFile(const QByteArray& bytes)
    {
        QFile f(prefsFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Gives empty bytes when the file cannot be opened, so a test can poll it before the file has
    // been written.
    QByteArray readFile() const
    {
        QFile f(prefsFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Stores a property-list value directly, as another writer of the domain could have.
    void AppDomainValue(const QString& key, const PlistValue& value)
    {
        const auto domain = PlistDomain::ForName(PlistDomain::ApplicationID());
        domain->SetValue(key, value);
        domain->Synchronize();
    }
    // Forgets the store held in memory and loads it again from the file.
    void reload()
    {
        ResetForTests();
        Load();
    }

    TestSupport::TempDir m_dir;
    QStringList m_log;
    // Declared after m_log because members are destroyed in reverse order: the callback is gone
    // before the list it appends to.
    std::optional<ScopedSystemLog> m_logSink;
};

// Different numbers give different dictionaries, so a mix-up of entries shows. Scale always has a
// fraction, for example 1.5 for preset 1, and Quality is an int, which lets the tests tell the two
// types apart after a load.
Dictionary preset(int i)
{
    Dictionary d;
    d.SetValue("Name", QString("Preset %1").arg(i));
    d.SetValue("Enabled", i % 2 == 0);
    d.SetValue("Quality", i);
    d.SetValue("Scale", 0.5 + i);
    return d;
}

} // namespace

TEST_F(CorePreferencesTest, FileLivesInTheOverriddenFolderWithOwnerOnlyAccess)
{
    Load();
    SetPrefsValue("Greeting", "hello");
    Synchronize();
    struct stat st
    {
    };
    ASSERT_EQ(stat(QFile::encodeName(prefsFile()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Hidden files are listed too, since a temporary file could have a name that starts with a
    // dot.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file left";
}

TEST_F(CorePreferencesTest, EveryTypedValueSurvivesAFreshLoad)
{
    Load();
    Date when(3.5e9, 0);
    // The text has markup characters that must be escaped in XML, and a carriage return, which an
    // XML reader turns into a plain line feed unless it was written as a character reference.
    SetPrefsValue("Text", QString("Grüße & <tags>\r\n"));
    SetPrefsValue("On", true);
    SetPrefsValue("Ratio", 2.25);
    SetPrefsValue("When", when);
    Dictionary nested = preset(1);
    nested.SetValue("Inner", QVariant::fromValue(preset(2)));
    nested.SetValue("Big", qint64(1) << 40);
    // 0xFFFFFFFF does not fit an int but is kept as an unsigned 32-bit value and read back as a
    // 64-bit one. The qint64 above is dropped because of its type, whatever its value.
    nested.SetValue("Colour", quint32(0xFFFFFFFF));
    nested.SetValue("Blob", QByteArray("\x00\xFF", 2));
    SetPrefsDictionaryValue("One", nested);
    SetPrefsDictionariesValue("Many", { preset(3), preset(4) });

    // No Synchronize comes before this, so the reset inside reload must not lose changes that are
    // still waiting to be written.
    reload();
    EXPECT_EQ(GetPrefsStrValue("Text"), QString("Grüße & <tags>\r\n"));
    EXPECT_TRUE(GetPrefsBoolValue("On"));
    EXPECT_EQ(GetPrefsNumberValue("Ratio"), 2.25);
    EXPECT_EQ(GetPrefsDateValue("When", Date(0, 0)).TotalSeconds(), when.TotalSeconds());
    const std::optional<Dictionary> one = GetPrefsDictionaryValue("One");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->Value("Quality").typeId(), QMetaType::Int);
    EXPECT_EQ(one->Value("Scale").typeId(), QMetaType::Double);
    EXPECT_EQ(one->Value("Inner").value<Dictionary>(), preset(2));
    EXPECT_EQ(one->Value("Blob").toByteArray(), QByteArray("\x00\xFF", 2));
    EXPECT_FALSE(one->HasKey("Big")) << "Int64 has no property-list form";
    EXPECT_EQ(one->Value("Colour").toLongLong(), 0xFFFFFFFFLL) << "an unsigned packed colour keeps its bits";
    const DictionaryList many = GetPrefsDictionariesValue("Many");
    ASSERT_EQ(many.size(), 2);
    EXPECT_EQ(many[0], preset(3));
    EXPECT_EQ(many[1], preset(4));
}

TEST_F(CorePreferencesTest, SaveBeforeLoadWritesNothing)
{
    // The stored file must survive a Save that comes before Load. The memory is still empty then,
    // and writing it out would wipe what the user had.
    const QByteArray before
        = PlistFile::Write(PlistValue::Dictionary({ { "MainPresets", PlistValue::String("kept") } }));
    writeFile(before);
    bool presetsSaved = false;
    // Only the save hook is given; the setup and load hooks stay empty.
    SetLocalPreferencesHooks({ {}, {}, [&] { presetsSaved = true; } });
    Save();
    EXPECT_FALSE(presetsSaved);
    EXPECT_EQ(readFile(), before);
}

TEST_F(CorePreferencesTest, LoadRunsThePresetHooksInOrderAndOnlyOnce)
{
    QStringList calls;
    SetLocalPreferencesHooks({
        [&] {
            calls << "setup";
            // Setting a default throws while there is no table of defaults, so Load must have made
            // the table before it calls this hook.
            SetPrefsDefaultValue("RememberDestination", false);
        },
        [&] { calls << QString("load:%1").arg(HasInitialized()); },
        [&] { calls << "save"; },
    });
    EXPECT_EQ(GetPrefsStrValue("SoftwareUpdateLastMsg"), "") << "empty before Load";
    Load();
    Load();
    // The second Load did nothing. The 1 shows that the store already counts as initialized when
    // the load hook runs, so that hook can use the getters.
    EXPECT_EQ(calls, QStringList({ "setup", "load:1" }));
    EXPECT_EQ(GetPrefsStrValue("SoftwareUpdateLastMsg"), "Not checked.");
    EXPECT_EQ(GetPrefsNumberValue("ProxyPort"), 80);
    EXPECT_TRUE(GetPrefsBoolValue("CheckUpdatesAtStartup"));
    Save();
    EXPECT_EQ(calls.last(), "save");
    reload();
    EXPECT_EQ(GetPrefsStrValue("LastVersion"), App::ShortVersion());
    EXPECT_TRUE(GetPrefsBoolValue("NSApplicationShowExceptions"));
}

TEST_F(CorePreferencesTest, GettersBeforeLoadAnswerEmptyValuesWhateverIsStored)
{
    // The file holds real values, so the empty answers below come from the missing Load and not
    // from missing data.
    writeFile(PlistFile::Write(PlistValue::Dictionary({
        { "ShowDebugMenu", PlistValue::Boolean(true) },
        { "SoftwareUpdateLastMsg", PlistValue::String("Up to date.") },
        { "D", PlistValue::Dictionary({ { "a", PlistValue::Integer(1) } }) },
    })));
    EXPECT_FALSE(GetPrefsBoolValue("ShowDebugMenu"));
    EXPECT_FALSE(GlobalMethods::DebuggingEnabledVBK());
    EXPECT_EQ(GetPrefsStrValue("SoftwareUpdateLastMsg"), "");
    EXPECT_FALSE(GetPrefsDictionaryValue("D"));
    EXPECT_TRUE(GetPrefsDictionariesValue("D").isEmpty());
    const Date given(123, 0);
    // The date getter has no empty value to give and returns the date passed in by the caller.
    EXPECT_EQ(GetPrefsDateValue("Never", given), given);
    Load();
    // The answer changes from false to true after Load, so the early call must not have fixed it
    // for good.
    EXPECT_TRUE(GlobalMethods::DebuggingEnabledVBK());
}

TEST_F(CorePreferencesTest, NumbersReadFromNumericTextsElseTheDefault)
{
    Load();
    struct Case
    {
        const char* stored;
        double read;
    };
    // Spaces around the digits are accepted, and a text that is no number gives the default 80
    // instead of 0.
    for (const Case& c : { Case { "8080", 8080 }, Case { "abc", 80 }, Case { " 443 ", 443 } }) {
        SetPrefsValue("ProxyPort", c.stored);
        EXPECT_EQ(GetPrefsNumberValue("ProxyPort"), c.read) << c.stored;
    }
    // The file as the store holds it, not as its writer thread last got round to: the key is there first.
    Synchronize();
    ASSERT_TRUE(readFile().contains("ProxyPort"));
    SetPrefsValue("ProxyPort", "");
    Synchronize();
    EXPECT_FALSE(readFile().contains("ProxyPort")) << "the empty text removes the key";
    EXPECT_EQ(GetPrefsNumberValue("ProxyPort"), 80);
    SetPrefsDictionaryValue("ProxyPort", preset(1));
    EXPECT_EQ(GetPrefsNumberValue("ProxyPort"), 80) << "a stored value of the wrong kind";
    // A key with neither a stored value nor a default gives the zero value of the type asked for.
    EXPECT_EQ(GetPrefsNumberValue("Unknown"), 0);
    EXPECT_EQ(GetPrefsStrValue("Unknown"), "");
    EXPECT_FALSE(GetPrefsBoolValue("Unknown"));
}

TEST_F(CorePreferencesTest, DictionaryGettersTakeWhatIsUsable)
{
    Load();
    SetPrefsDictionariesValue("List", {});
    EXPECT_TRUE(GetPrefsDictionariesValue("List").isEmpty());

    // A single dictionary read through the list getter comes back as a list of one.
    SetPrefsDictionaryValue("Single", preset(1));
    EXPECT_EQ(GetPrefsDictionariesValue("Single"), DictionaryList { preset(1) });

    // Written through the domain because the list setter takes only dictionaries. The getter skips
    // the text and the number and keeps the two dictionaries in their order.
    AppDomainValue("Mixed",
        PlistValue::Array({ PlistValue::String("x"), PlistValue::Dictionary({ { "Name", PlistValue::String("a") } }),
            PlistValue::Integer(3), PlistValue::Dictionary({ { "Name", PlistValue::String("b") } }) }));
    const DictionaryList mixed = GetPrefsDictionariesValue("Mixed");
    ASSERT_EQ(mixed.size(), 2);
    EXPECT_EQ(mixed[0].Value("Name").toString(), "a");
    EXPECT_EQ(mixed[1].Value("Name").toString(), "b");

    SetPrefsValue("Text", "t");
    EXPECT_TRUE(GetPrefsDictionariesValue("Text").isEmpty());
    EXPECT_FALSE(GetPrefsDictionaryValue("Text"));
    // The stored text is of the wrong kind for a dictionary, so the getter goes on to the default
    // instead of giving nothing.
    SetPrefsDefaultValue("Text", QVariant::fromValue(preset(7)));
    EXPECT_EQ(GetPrefsDictionaryValue("Text"), preset(7));

    // Setting an empty optional removes the stored value.
    SetPrefsDictionaryValue("Single", std::nullopt);
    EXPECT_FALSE(GetPrefsDictionaryValue("Single"));
}

TEST_F(CorePreferencesTest, DatesAreStoredAsSeconds)
{
    Load();
    // Only the seconds are stored, as a real number. The second argument of the date leaves no
    // trace in the file, so the checks compare TotalSeconds and not whole dates.
    SetPrefsValue("When", Date(3786825600.0, 2));
    Synchronize();
    EXPECT_TRUE(readFile().contains("<real>3786825600</real>"));
    EXPECT_EQ(GetPrefsDateValue("When", Date(0, 0)).TotalSeconds(), 3786825600.0);
    // An empty date removes the key, and the caller's fallback of 5 seconds comes back.
    SetPrefsValue("When", std::optional<Date>());
    EXPECT_EQ(GetPrefsDateValue("When", Date(5, 0)).TotalSeconds(), 5);
}

TEST_F(CorePreferencesTest, DefaultsNeedTheTableThatLoadOrTheDebugFlagMakes)
{
    EXPECT_THROW(SetPrefsDefaultValue("k", 1), NilObjectException);
    // Called for its side effect: asking for the debug flag creates the table of defaults even
    // without Load. The result is not needed.
    GlobalMethods::DebuggingEnabledVBK();
    EXPECT_NO_THROW(SetPrefsDefaultValue("k", 1));
}

TEST_F(CorePreferencesTest, FailedWritesAreLoggedAndKeepTheValueInMemory)
{
    Load();
    // A file where the folder should be: the store cannot write.
    const QString blocked = m_dir.file("blocked");
    // A plain file now has the name that the preference path needs as a folder, so "blocked/sub"
    // cannot be created.
    QFile(blocked).open(QIODevice::WriteOnly);
    qputenv("TARNWICK_PREFS_DIR", (blocked + "/sub").toUtf8());
    // The store loaded before used the good folder. It has to be reset and loaded again to take up
    // the new path.
    ResetForTests();
    Load();
    SetPrefsValue("k", "v");
    Synchronize(); // after it, no write of this change is left to log
    EXPECT_TRUE(m_log.contains("CFPreferencesMBS: Failed to synchronize preferences between RAM and disk."));
    // The failed write does not undo the change: the value can still be read for the rest of the
    // run.
    EXPECT_EQ(GetPrefsStrValue("k"), "v");
}

// A setter's change is written by the store's writer thread; when that write fails, the log reads as a failed
// synchronisation, once per failed write, with the reason on the next line.
TEST_F(CorePreferencesTest, AFailedWriteOfASetterLogsTheFailedSynchronisationOnce)
{
    const QString sentence = "CFPreferencesMBS: Failed to synchronize preferences between RAM and disk.";
    const QString blocked = m_dir.file("blocked");
    QFile(blocked).open(QIODevice::WriteOnly);
    qputenv("TARNWICK_PREFS_DIR", (blocked + "/sub").toUtf8());
    ResetForTests();
    Load();
    Synchronize(); // whatever Load changed has been tried: the writer has nothing left to log
    // The sink runs on the writer thread while the test polls the list, so both sides use this
    // mutex. It and the list are declared before the sink and therefore outlive it.
    std::mutex mutex;
    QStringList log; // written by the writer thread
    const ScopedSystemLog logSink([&](const QString& line) {
        std::lock_guard lock(mutex);
        log << line;
    });
    // Returns a copy made under the lock. It must not be called while the mutex is held by the
    // same thread, since std::mutex cannot be locked twice.
    const auto logged = [&] {
        std::lock_guard lock(mutex);
        return log;
    };
    // The second value shows that a failure does not silence the next one: each failed write gives
    // its own two lines.
    for (const char* value : { "v", "w" }) {
        SetPrefsValue("k", value);
        // Waits for at least two lines, and the check for exactly two below then catches a failure
        // that was logged more than once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return logged().size() >= 2; }, TestSupport::kHangGuardMs)) << value;
        const QStringList lines = logged();
        ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
        EXPECT_EQ(lines[0], sentence);
        EXPECT_TRUE(lines[1].startsWith("Preferences: cannot write ")) << lines[1].toStdString();
        // Emptied before the next value is set, so the next round counts from zero.
        std::lock_guard lock(mutex);
        log.clear();
    }
}

TEST_F(CorePreferencesTest, ADamagedFileGivesTheDefaults)
{
    // The text breaks off after 8080, before the closing tags. The number is there to be seen, but
    // the file must be rejected as a whole, so the port is 80 and not 8080.
    writeFile("<plist><dict><key>ProxyPort</key><integer>8080");
    Load();
    EXPECT_EQ(GetPrefsNumberValue("ProxyPort"), 80);
    EXPECT_EQ(GetPrefsStrValue("SoftwareUpdateLastMsg"), "Not checked.");
    EXPECT_EQ(m_log.filter("damaged").size(), 1);
    // The unreadable file is kept under a new name, so its content is not lost when the store
    // writes again.
    EXPECT_EQ(QDir(m_dir.path()).entryList({ "*.damaged-*" }, QDir::Files).size(), 1);
}

// A setter never waits for the disk: the change reaches the file soon after on its own, and Synchronize (the quit
// sequence's flush) puts every pending change there before it returns.
TEST_F(CorePreferencesTest, ChangesReachTheFileSoonAndAtOnceWhenFlushed)
{
    Load();
    SetPrefsValue("Soon", "written");
    // No Synchronize here: the writer thread has to bring the change to the file by itself within
    // the time limit.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return readFile().contains("<string>written</string>"); }, TestSupport::kHangGuardMs));

    // 501 quick changes to one key. The file need not see the steps between, but after the flush
    // it must hold the last value.
    for (int i = 0; i <= 500; ++i)
        SetPrefsValue("Slider", i);
    Synchronize();
    // The setter was given an int, yet the number is stored as a real.
    EXPECT_TRUE(readFile().contains("<real>500</real>")) << readFile().toStdString();
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file left";
}
