/*
 * Drives the launch through its stages on the fixture's own bundle and pretended machine:
 * LoadEssentials checks the shipped resources, StandardInitialize checks the machine and prepares
 * the program, and Finalize ends the start-up. Each test spoils one thing, or several in turn, and
 * compares the stage's result with the recorded messages, log lines and hook calls. The preference
 * store and the start-up state belong to the whole process, so a test that plays several launches
 * resets or keeps them on purpose. The last test goes through the application object instead and
 * looks at the preference file left behind.
 */
#include "ShellFixture.h"

#include "files/FolderItemExtension.h"
#include "graphics/AppPictures.h"
#include "shell/AppObject.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace {

class StartupTest : public ShellFixture
{
protected:
    // The first stage with default options; a test that needs others calls LoadEssentials itself.
    bool Stage1() { return Startup::LoadEssentials(StartupOptionsVBK()); }

    // From here on the plain boxes' explanations are recorded too.
    void RecordExplanations()
    {
        // This recorder stands in front of the fixture's, which then no longer hears the messages,
        // so the message text has to be recorded here as well. Each message and its explanation
        // share an index.
        RecordMessages([this](const Presenter::MessageRequest& r) {
            PlainMessages << r.message;
            Explanations << r.explanation;
            return 0;
        });
    }

    QStringList Explanations;
};

TEST_F(StartupTest, InventoryOfEveryShippedItemPasses)
{
    struct Case
    {
        const char* inventory;
        bool passes;
        QString message;
    };
    WriteResource(QStringLiteral("b.txt"), "b");
    // A trailing space belongs to the item's name, so "b.txt " is not the shipped b.txt. That row
    // also lists "missing", yet only the first bad item is told. The last row shows that a lone
    // carriage return ends a line too: "a.txt" passes and "gone" is named.
    const Case cases[] = {
        { "a.txt\nb.txt\n", true, {} },
        { "a.txt\r\nb.txt", true, {} }, // other line ends, no final line end
        { "\n\n\n", true, {} }, // only empty lines
        { "a.txt\nb.txt \nmissing\n", false, Startup::InventoryItemMessage(QStringLiteral("b.txt ")) }, // first only
        { "a.txt\rgone\r", false, Startup::InventoryItemMessage(QStringLiteral("gone")) },
    };
    for (const Case& c : cases) {
        Messages.clear();
        WriteResource(QStringLiteral("ResourceInventory.txt"), c.inventory);
        EXPECT_EQ(Stage1(), c.passes) << c.inventory;
        EXPECT_EQ(Messages, c.passes ? QStringList() : QStringList { c.message }) << c.inventory;
    }
    EXPECT_TRUE(Log.isEmpty()); // the first stage writes nothing to the log
}

// The pictures are drawn unchecked at the first paint: one that is missing or damaged stops the launch with the
// damaged-copy message that names it.
TEST_F(StartupTest, AMissingOrDamagedProgramPictureStopsTheLaunch)
{
    // The real pictures beside the test program are copied into the fixture's bundle, so that the
    // first stage finds a full set before one is spoiled.
    const QDir shipped(QCoreApplication::applicationDirPath() + QStringLiteral("/Resources/Pictures"));
    const QStringList pictures = shipped.entryList(QDir::Files);
    ASSERT_FALSE(pictures.isEmpty());
    for (const QString& name : pictures) {
        QFile file(shipped.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        WriteResource(QStringLiteral("Pictures/") + name, file.readAll());
    }
    // The inventory names only the folder, which stays in place throughout. A message that names a
    // single picture must therefore come from the check of the pictures themselves.
    WriteResource(QStringLiteral("ResourceInventory.txt"), "a.txt\nPictures\n");
    // Runs even when an ASSERT leaves the test early, so later tests do not draw on pictures
    // cached from this bundle.
    const auto forget = qScopeGuard([] { AppPictures::ResetCache(); });
    struct Case
    {
        const char* picture;
        QByteArray contents; // empty: the file is removed
    };
    // The eight-byte PNG signature followed by forty bytes that form no valid chunk: it passes for
    // a PNG by its start but cannot be decoded.
    const QByteArray damaged = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, '\x7f');
    for (const Case& c : { Case { "imgDropImagesHere.png", damaged }, Case { "imgDropImagesHere@2x.png", {} } }) {
        // Forgets the pictures of the round before, so that the changed file is looked at.
        AppPictures::ResetCache();
        Messages.clear();
        if (c.contents.isEmpty())
            RemoveResource(QStringLiteral("Pictures/") + c.picture);
        else
            WriteResource(QStringLiteral("Pictures/") + c.picture, c.contents);
        EXPECT_FALSE(Stage1()) << c.picture;
        EXPECT_EQ(Messages, QStringList { Startup::InventoryItemMessage(QStringLiteral("Pictures/") + c.picture) });
        // The shipped picture is put back, so each round has exactly one bad picture and the
        // launch after the loop can pass.
        QFile original(shipped.filePath(c.picture));
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        WriteResource(QStringLiteral("Pictures/") + c.picture, original.readAll());
    }
    AppPictures::ResetCache();
    Messages.clear();
    EXPECT_TRUE(Stage1());
    EXPECT_TRUE(Messages.isEmpty());
}

// An inventory far beyond what the build writes (here 200 MB, sparse) is a damaged copy: told at once, without
// reading it.
TEST_F(StartupTest, AHugeInventoryIsToldAsDamagedAtOnce)
{
    WriteResource(QStringLiteral("ResourceInventory.txt"), "a.txt\n");
    {
        // Growing the file with resize sets its length to 209715200 bytes without writing them.
        // The block closes the file before the first stage opens it.
        QFile inventory(FolderItemExtension::GetLocalSupportFileVBK(false, { QStringLiteral("ResourceInventory.txt") })
                            .NativePath());
        ASSERT_TRUE(inventory.resize(200 * 1024 * 1024));
    }
    EXPECT_FALSE(Stage1());
    EXPECT_EQ(Messages, QStringList { Startup::InventoryFileMessage() });
}

// A damaged inventory's line can be of any length: the message names a shortened item, so it fits on a screen.
TEST_F(StartupTest, AnOverlongInventoryLineIsNamedShortened)
{
    // One line of 102400 characters, which no shipped item matches.
    WriteResource(QStringLiteral("ResourceInventory.txt"), QByteArray(100 * 1024, 'x') + "\n");
    EXPECT_FALSE(Stage1());
    ASSERT_EQ(Messages.size(), 1);
    // The limit is on the whole message, its fixed text included. The name itself is cut to its
    // first 120 characters, followed by an ellipsis and the closing quote.
    EXPECT_LT(Messages[0].size(), 600);
    EXPECT_TRUE(Messages[0].contains(QString(120, u'x') + QChar(0x2026) + u'"'));
}

// A damaged preference file is set aside and the defaults take its place: the person is told once, and where the old
// file was kept.
TEST_F(StartupTest, ADamagedPreferenceFileIsToldOnceWithWhereItWasKept)
{
    {
        // The dictionary and the list are never closed, so this is no valid property list, though
        // it starts like one. The block closes the file before the launch reads it.
        QFile prefs(PrefsFile());
        ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
        prefs.write("<plist><dict><key>CompletedInitialSetup</key><true/>");
    }
    RecordExplanations();
    const QDir folder = QFileInfo(PrefsFile()).dir();
    const auto damagedCopies = [&] { return folder.entryList({ "*.damaged-*" }, QDir::Files); };
    // Copies kept by earlier runs may already lie in the folder. They are noted before the launch
    // and taken out afterwards, so that only the new one is counted.
    const QStringList before = damagedCopies();
    ASSERT_TRUE(Stage1());
    EXPECT_TRUE(Startup::StandardInitialize());
    QStringList kept = damagedCopies();
    for (const QString& old : before)
        kept.removeOne(old);
    ASSERT_EQ(kept.size(), 1);
    // Set up only after the size check, because it uses the first entry; it runs at the end of the
    // test, so the copy does not pile up in the folder.
    const auto removeCopy = qScopeGuard([&] { QFile::remove(folder.filePath(kept[0])); });
    EXPECT_EQ(PlainMessages, QStringList { Startup::DamagedPreferencesMessage() });
    // The explanation is built from the place of the kept copy and true, for a file that was set
    // aside. The test with a folder passes the original place and false.
    EXPECT_EQ(Explanations, QStringList { Startup::DamagedPreferencesExplanation({ folder.filePath(kept[0]), true }) });

    // The next launch finds the defaults written in its place: nothing more to tell.
    CorePreferences::Save();
    // Both resets together stand for a new process: the store is read from disk again and the
    // start-up state is fresh.
    CorePreferences::ResetForTests();
    Startup::ResetForTests();
    PlainMessages.clear();
    ASSERT_TRUE(Stage1());
    EXPECT_TRUE(Startup::StandardInitialize());
    EXPECT_TRUE(PlainMessages.isEmpty());
}

// Something other than a file in the preference file's place (here a folder) is told as a damaged file is, and left
// where it is.
TEST_F(StartupTest, SomethingOtherThanAFileInThePreferencesPlaceIsToldAndLeftAlone)
{
    ASSERT_TRUE(QDir().mkdir(PrefsFile()));
    // The fixture's clean-up removes a file and cannot remove a folder, so without this guard the
    // folder would stay in the way of later tests.
    const auto removeFolder = qScopeGuard([&] { QDir().rmdir(PrefsFile()); });
    RecordExplanations();
    ASSERT_TRUE(Stage1());
    EXPECT_TRUE(Startup::StandardInitialize());
    EXPECT_EQ(PlainMessages, QStringList { Startup::DamagedPreferencesMessage() });
    EXPECT_EQ(Explanations, QStringList { Startup::DamagedPreferencesExplanation({ PrefsFile(), false }) });
    EXPECT_TRUE(QFileInfo(PrefsFile()).isDir());
}

// Compares with the message function and also pins the words at both ends, so a change to the
// shown text is noticed here.
TEST_F(StartupTest, MissingInventoryFileStopsTheLaunch)
{
    RemoveResource(QStringLiteral("ResourceInventory.txt"));
    EXPECT_FALSE(Stage1());
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], Startup::InventoryFileMessage());
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("Tarnwick 2 could not be launched as the internal resource "
                                                      "inventory file could not be found or read.\n\nThis copy of")));
    EXPECT_TRUE(Messages[0].endsWith(QStringLiteral("from the Pelmira web site.")));
}

TEST_F(StartupTest, FreeSpaceBoundary)
{
    struct Case
    {
        qint64 free;
        bool passes;
    };
    // The limit itself is enough: 100000000 bytes pass and 99999999 fail. A negative number does
    // not stop the launch.
    for (const Case c : { Case { 100000000, true }, Case { 99999999, false }, Case { -1, true } }) {
        CorePreferences::ResetForTests();
        Messages.clear();
        Log.clear();
        // The case is copied into the function, which the environment keeps after this round's
        // variable is gone.
        Environment().FreeSpace = [c] { return Startup::BootVolume { c.free, QStringLiteral("Disk") }; };
        EXPECT_EQ(Startup::StandardInitialize(), c.passes) << c.free;
        if (c.passes) {
            EXPECT_TRUE(Messages.isEmpty());
            continue;
        }
        EXPECT_EQ(Messages,
            QStringList { QStringLiteral("A minium of 100 MB of free hard drive space is required on "
                                         "the startup disk \"Disk\" to use Tarnwick 2.\n\nPlease free "
                                         "up disk space and try again.") });
        EXPECT_TRUE(Log.contains(QStringLiteral("Failed to launch: Insufficient boot volume free disk space!")));
    }
}

// The checks of the second stage run in their order: with everything wrong, each repair shows the next message.
TEST_F(StartupTest, SecondStageChecksInOrder)
{
    Startup::Environment& env = Environment();
    env.FreeSpace = [] { return Startup::BootVolume { 5, QStringLiteral("/") }; };
    env.ExecutableFile = [] { return FolderItem(QStringLiteral("/nonexistent/tarnwick")); };
    env.BuildDate = [] { return std::optional<Date>(); };
    QStringList seen;
    // Rounds 0 to 2 each fail on the first check still unmet, and the repair after the call lets
    // the next round get one check further. Round 3 finds everything repaired and passes, so three
    // messages are gathered.
    for (int repair = 0; repair < 4; ++repair) {
        Messages.clear();
        const bool passed = Startup::StandardInitialize();
        EXPECT_EQ(passed, repair == 3);
        // Keeps the first line only, which is the header; the fixture records header, blank line
        // and body as one text.
        if (!Messages.isEmpty())
            seen << Messages.first().section(QLatin1Char('\n'), 0, 0);
        if (repair == 0)
            env.FreeSpace = [] { return Startup::BootVolume { 200000000, QStringLiteral("/") }; };
        if (repair == 1)
            env.ExecutableFile = [] { return FolderItem(QCoreApplication::applicationFilePath()); };
        if (repair == 2)
            env.BuildDate = [] { return std::optional<Date>(Date(3479628717.0, 0)); };
    }
    EXPECT_EQ(seen.size(), 3);
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("A minium of 100 MB")));
    EXPECT_EQ(
        seen[1], QStringLiteral("This application was unable to find the executable file from where it was launched."));
    EXPECT_EQ(seen[2], QStringLiteral("Unable to determine build date for this application."));
    EXPECT_TRUE(Log.contains(QStringLiteral("Unable to determine build date for this application.")));
}

TEST_F(StartupTest, StepsRunInOrderAndFinalizeEndsStartUp)
{
    QStringList calls;
    ShellHooks& hooks = Shell::Hooks();
    // Makes a hook that adds its name to the list. The name is copied because the hook outlives
    // the call that made it, while the list is shared by all of them.
    const auto record = [&](const QString& name) { return [&calls, name] { calls << name; }; };
    hooks.BugReporterInitialize = record(QStringLiteral("BugReporterInitialize"));
    hooks.CreateWebNoticeChecker = record(QStringLiteral("CreateWebNoticeChecker"));
    hooks.HideOnlineHelpItems = record(QStringLiteral("HideOnlineHelpItems"));
    hooks.ShowSuggestUpgrade = record(QStringLiteral("ShowSuggestUpgrade"));
    hooks.ConfigureSU = record(QStringLiteral("ConfigureSU"));
    hooks.CrashLogCheck = record(QStringLiteral("CrashLogCheck"));
    hooks.CreateBusinessMenu = record(QStringLiteral("CreateBusinessMenu"));
    // The flag is written as 0 or 1, so the expected lists check the argument along with the
    // order.
    hooks.ShowCheckForUpdates = [&](bool user) { calls << QStringLiteral("ShowCheckForUpdates:%1").arg(user); };
    hooks.SetAutomaticChecking = [&](bool on) { calls << QStringLiteral("SetAutomaticChecking:%1").arg(on); };
    hooks.AskToRate = record(QStringLiteral("AskToRate"));
    hooks.CheckForWebNotices = record(QStringLiteral("CheckForWebNotices"));
    // Has to mark the setup as completed, as the real one would; otherwise StandardInitialize ends
    // the launch, as the test of the unfinished setup shows.
    hooks.RunInitialSetup = [&] {
        calls << QStringLiteral("RunInitialSetup");
        CorePreferences::SetPrefsValue(QStringLiteral("CompletedInitialSetup"), true);
    };

    ASSERT_TRUE(Stage1());
    ASSERT_TRUE(Startup::StandardInitialize());
    EXPECT_FALSE(Startup::ApplicationStartupHandled);
    Startup::Finalize();
    EXPECT_TRUE(Startup::ApplicationStartupHandled);
    // ShowSuggestUpgrade and HideOnlineHelpItems are hooked too, so their absence from the list
    // shows that a launch with default options calls neither.
    EXPECT_EQ(calls,
        (QStringList { "BugReporterInitialize", "CreateWebNoticeChecker", "RunInitialSetup", "ConfigureSU",
            "CrashLogCheck", "CreateBusinessMenu", "ShowCheckForUpdates:0", "SetAutomaticChecking:1", "AskToRate",
            "CheckForWebNotices" }));
    EXPECT_TRUE(Messages.isEmpty());

    // Setup done, updates off at start-up, options without notices: no setup, no check, automatic checking off.
    calls.clear();
    // The store is not reset between the two launches, so the completed setup from the first still
    // holds and RunInitialSetup is not called again.
    CorePreferences::SetPrefsValue(QStringLiteral("CheckUpdatesAtStartup"), false);
    StartupOptionsVBK options;
    options.WebNoticeCheckingAllowed = false;
    options.HasOnlineHelp = false;
    ASSERT_TRUE(Startup::LoadEssentials(options));
    ASSERT_TRUE(Startup::StandardInitialize());
    Startup::Finalize();
    // Without web notices both the making of the checker and the later check drop out, and without
    // online help its items are hidden. With updates off at start-up, ShowCheckForUpdates is
    // missing and automatic checking is set to 0.
    EXPECT_EQ(calls,
        (QStringList { "BugReporterInitialize", "HideOnlineHelpItems", "ConfigureSU", "CrashLogCheck",
            "CreateBusinessMenu", "SetAutomaticChecking:0", "AskToRate" }));
}

TEST_F(StartupTest, UnfinishedSetupEndsTheLaunchWithoutMessage)
{
    int setups = 0;
    // Counts its calls but leaves CompletedInitialSetup unset, as when the person gives up. The
    // setup is offered once, not repeated, and the launch stops before the crash log check that
    // would follow.
    Shell::Hooks().RunInitialSetup = [&] { ++setups; };
    bool crashLogChecked = false;
    Shell::Hooks().CrashLogCheck = [&] { crashLogChecked = true; };
    ASSERT_TRUE(Stage1());
    EXPECT_FALSE(Startup::StandardInitialize());
    EXPECT_EQ(setups, 1);
    EXPECT_FALSE(crashLogChecked);
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(StartupTest, TheDebugFlagIsAnnouncedInTheLogWithTheProgramsName)
{
    for (const bool debugging : { false, true }) {
        CorePreferences::ResetForTests();
        CorePreferences::Load();
        // Marks the setup as done, so that the launch goes through whichever way the debug flag is
        // set.
        CorePreferences::SetPrefsValue(QStringLiteral("CompletedInitialSetup"), true);
        CorePreferences::SetPrefsValue(QStringLiteral("ShowDebugMenu"), debugging);
        Log.clear();
        ASSERT_TRUE(Stage1());
        ASSERT_TRUE(Startup::StandardInitialize());
        EXPECT_EQ(Log.contains(QStringLiteral("Debugging Enabled: Tarnwick 2")), debugging)
            << Log.join('|').toStdString();
    }
}

// A launch that fails before the store is loaded leaves the preference file as it was; one that fails later keeps
// the stored presets.
TEST_F(StartupTest, FailedLaunchNeverLosesPreferences)
{
    QFile file(PrefsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray original = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>MainPresets</key>"
                                "<array><dict><key>Name</key><string>Mine</string></dict></array></dict></plist>\n";
    file.write(original);
    // Closing writes out the buffered bytes; the launches below open the same path and must find
    // the whole file.
    file.close();
    // Compares byte for byte, so even a rewrite with the same content but another layout would
    // count as a change.
    const auto fileIsOriginal = [&] {
        QFile f(PrefsFile());
        return f.open(QIODevice::ReadOnly) && f.readAll() == original;
    };

    // Stage 1 fails (an item is missing).
    WriteResource(QStringLiteral("ResourceInventory.txt"), "missing\n");
    {
        // Opened and closed as in a whole run of the program, because closing is where preferences
        // could be written.
        App::Object app;
        app.Event_Open();
        app.Event_Close();
    }
    EXPECT_EQ(Messages.size(), 1);
    EXPECT_TRUE(fileIsOriginal());

    // Stage 2 fails after the store was loaded.
    WriteResource(QStringLiteral("ResourceInventory.txt"), "a.txt\n");
    Environment().FreeSpace = [] { return Startup::BootVolume { 1, QStringLiteral("/") }; };
    {
        App::Object app;
        app.Event_Open();
        app.Event_Close();
        // Proves that this launch got past loading the store, so the check of the file below
        // covers a later failure than the first block did.
        EXPECT_TRUE(CorePreferences::HasInitialized());
    }
    // The list is not cleared in between: one message from each failed launch.
    EXPECT_EQ(Messages.size(), 2);
    QFile after(PrefsFile());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // The file may have been rewritten by now, so only the stored preset is looked for, not the
    // original bytes.
    EXPECT_TRUE(after.readAll().contains("<string>Mine</string>"));
}

} // namespace
