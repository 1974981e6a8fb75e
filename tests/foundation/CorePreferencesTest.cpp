#include "foundation/CorePreferences.h"
#include "foundation/App.h"
#include "foundation/GlobalMethods.h"
#include "platform/PlistDomain.h"
#include "platform/PlistFile.h"
#include "platform/SystemLog.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace CorePreferences;

namespace {

// Each test gets its own preference folder and a store that was never loaded.
class CorePreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("TARNWICK_PREFS_DIR", m_dir.path().toUtf8());
        ResetForTests();
        m_oldSink = SystemLog::SetSink([this](const QString& line) { m_log << line; });
    }
    void TearDown() override
    {
        SystemLog::SetSink(m_oldSink);
        ResetForTests();
    }

    QString prefsFile() const { return m_dir.file("com.velbrooksw.Tarnwick.plist"); }
    void writeFile(const QByteArray& bytes)
    {
        QFile f(prefsFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile() const
    {
        QFile f(prefsFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Forgets the store held in memory and loads it again from the file.
    void reload()
    {
        ResetForTests();
        Load();
    }

    TestSupport::TempDir m_dir;
    QStringList m_log;
    SystemLog::Sink m_oldSink;
};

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
    struct stat st
    {
    };
    ASSERT_EQ(stat(QFile::encodeName(prefsFile()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file left";
}

TEST_F(CorePreferencesTest, EveryTypedValueSurvivesAFreshLoad)
{
    Load();
    Date when(3.5e9, 0);
    SetPrefsValue("Text", QString("Grüße & <tags>\r\n"));
    SetPrefsValue("On", true);
    SetPrefsValue("Ratio", 2.25);
    SetPrefsValue("When", when);
    Dictionary nested = preset(1);
    nested.SetValue("Inner", QVariant::fromValue(preset(2)));
    nested.SetValue("Big", qint64(1) << 40);
    nested.SetValue("Blob", QByteArray("\x00\xFF", 2));
    SetPrefsDictionaryValue("One", nested);
    SetPrefsDictionariesValue("Many", { preset(3), preset(4) });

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
    const DictionaryList many = GetPrefsDictionariesValue("Many");
    ASSERT_EQ(many.size(), 2);
    EXPECT_EQ(many[0], preset(3));
    EXPECT_EQ(many[1], preset(4));
}

TEST_F(CorePreferencesTest, SaveBeforeLoadWritesNothing)
{
    const QByteArray before
        = PlistFile::Write(PlistValue::Dictionary({ { "MainPresets", PlistValue::String("kept") } }));
    writeFile(before);
    bool presetsSaved = false;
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
            SetPrefsDefaultValue("RememberDestination", false);
        },
        [&] { calls << QString("load:%1").arg(HasInitialized()); },
        [&] { calls << "save"; },
    });
    EXPECT_EQ(GetPrefsStrValue("SoftwareUpdateLastMsg"), "") << "empty before Load";
    Load();
    Load();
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
