/*
 * Takes the program through its launch in three steps and decides whether it may go on.
 * LoadEssentials stores the options and can check the resource inventory; StandardInitialize loads
 * the preferences, tests disk space, executable and build date, and runs first-time setup;
 * Finalize starts the update and notice checks and tells the application object. The first two
 * return false when the launch must stop. They share the stored options, and reach the upper
 * layers through the shell hooks, where an empty hook is skipped. Machine facts come through an
 * Environment that can be replaced for a scope.
 */
#include "shell/Startup.h"

#include "files/FolderItemExtension.h"
#include "files/FolderItemExtension_TextFiles.h"
#include "foundation/CorePreferences.h"
#include "foundation/GlobalMethods.h"
#include "graphics/AppPictures.h"
#include "platform/LineEndings.h"
#include "platform/Presenter.h"
#include "platform/SystemLog.h"
#include "shell/AppObject.h"
#include "shell/CoreApplication_Colors.h"
#include "shell/CoreApplication_MsgBox.h"
#include "shell/ShellHooks.h"
#include "ui/controls/list/ListAppearance.h"

#include <QApplication>
#include <QPalette>
#include <QStorageInfo>

namespace CoreApplication {
// Both colors are set by StandardInitialize_LoadColors and hold no palette color before it runs.
Color InactiveHighlightColor;
Color DarkHighlightColor;
} // namespace CoreApplication

namespace Startup {

// Empty until LoadEssentials runs; StandardInitialize and Finalize then fall back on default
// options.
std::unique_ptr<StartupOptionsVBK> xStartupOptions;
QList<FolderItem> HaltedDocuments;
// Turns true near the end of Finalize, just before the application object is told.
bool ApplicationStartupHandled = false;
bool SparkleLoaded = false;

namespace {

const QString kName = QStringLiteral("Tarnwick 2");

// Holds the replacement environment, if one is set. A local static, so it is built on first use
// whatever the order of static initialization.
Seam<const Environment*>& environmentSeam()
{
    static Seam<const Environment*> seam;
    return seam;
}

void show(const QString& message)
{
    CoreApplication::MsgBoxVBK(message, false, true, false, nullptr);
}

QString twoParts(const QString& first, const QString& second)
{
    return first + QStringLiteral("\n\n") + second;
}

// Calling an empty std::function throws, and hooks may rightly be left empty, so optional ones go
// through here.
void call(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

// The program's pictures are drawn without a check wherever they are used, so a damaged one must stop the launch
// as a missing one does: the folder that holds them counts as readable only when every picture in it loads.
QString unreadableInside(const QString& item)
{
    // Every other item passes with an empty result, which means no damage found. A damaged picture
    // comes back as "Pictures/" and its name, ready for the message.
    if (item != QLatin1String("Pictures"))
        return {};
    const QString picture = AppPictures::FirstUnreadable();
    return picture.isEmpty() ? QString() : item + QLatin1Char('/') + picture;
}

// The inventory the build writes names a handful of items; one far beyond that is damaged, and reading it whole
// would hold the launch.
constexpr qint64 kMaxInventoryBytes = 1024 * 1024;

// Shows the message itself, for the first problem only, so the caller just stops on false.
bool inventoryPresent()
{
    const FolderItem inventory
        = FolderItemExtension::GetLocalSupportFileVBK(false, { QStringLiteral("ResourceInventory.txt") });
    TaggedText text;
    // A missing, unreadable or oversized inventory all end in the same message.
    if (!inventory || !inventory.Exists()
        || !FolderItemExtension::ReadContentsSmartVBK(
            inventory, text, TaggedText::Encoding::None, false, true, true, kMaxInventoryBytes)) {
        show(InventoryFileMessage());
        return false;
    }
    const FolderItem folder = FolderItemExtension::GetLocalSupportFileVBK(false);
    // A line end after the last entry yields an empty string here, which names no item and is
    // skipped.
    for (const QString& line : text.ToString().split(LineEndings::EndOfLine())) {
        if (line.isEmpty())
            continue;
        // Without a support folder the item stays empty, so the first entry is reported as
        // missing.
        const FolderItem item = folder ? folder.Child(line) : FolderItem();
        if (!item || !item.Exists() || !item.IsReadable()) {
            show(InventoryItemMessage(line));
            return false;
        }
        if (const QString damaged = unreadableInside(line); !damaged.isEmpty()) {
            show(InventoryItemMessage(damaged));
            return false;
        }
    }
    return true;
}

} // namespace

QString InventoryFileMessage()
{
    return twoParts(kName
            + QStringLiteral(" could not be launched as the internal resource inventory file could not be "
                             "found or read."),
        QStringLiteral("This copy of ") + kName
            + QStringLiteral(
                " is likely damaged. Please download and install a fresh copy from the Pelmira web site."));
}

QString InventoryItemMessage(const QString& item)
{
    // A damaged inventory can hold a line of any length; a box wider than any screen would never be seen.
    constexpr qsizetype kShownLength = 120;
    // A line of 300 characters is shown as its first 120 and an ellipsis; one of exactly 120 is
    // shown whole.
    const QString shown = item.size() > kShownLength ? item.left(kShownLength) + QChar(0x2026) : item;
    return twoParts(kName + QStringLiteral(" could not be launched as the internal resource \"") + shown
            + QStringLiteral("\" was missing or could not be read."),
        QStringLiteral("This copy of ") + kName
            + QStringLiteral(" is likely damaged. Please download and install a fresh copy from the Velbrook Software "
                             "web site."));
}

QString DamagedPreferencesMessage()
{
    return QStringLiteral("Your preferences could not be read, so ") + kName
        + QStringLiteral(" starts with its default settings.");
}

// The path is the kept copy's when the file was moved aside, and otherwise that of the file left
// in place.
QString DamagedPreferencesExplanation(const PlistDomain::DamagedFile& damaged)
{
    if (!damaged.movedAside)
        return QStringLiteral("\"") + damaged.path
            + QStringLiteral("\" is not a preferences file that can be read. It was left as it is.");
    return QStringLiteral("The damaged preferences file was kept as \"") + damaged.path + QStringLiteral("\".");
}

// The 100 MB is written into the text, not derived from kMinimumFreeBytes, so a change of that
// limit must be repeated here.
QString FreeSpaceMessage(const QString& volume)
{
    return twoParts(QStringLiteral("A minium of 100 MB of free hard drive space is required on the startup disk \"")
            + volume + QStringLiteral("\" to use ") + kName + QLatin1Char('.'),
        QStringLiteral("Please free up disk space and try again."));
}

QString ExecutableMessage()
{
    return twoParts(
        QStringLiteral("This application was unable to find the executable file from where it was launched."),
        QStringLiteral("Please report this error to Velbrook Software along with details about the installation of "
                       "this application."));
}

QString BuildDateMessage()
{
    return twoParts(QStringLiteral("Unable to determine build date for this application."),
        QStringLiteral("Please redownload this program."));
}

// Needs the application object for its palette. The active highlight becomes the dark color, and
// the lists receive the same pair, so list and program colors agree.
void StandardInitialize_LoadColors()
{
    const QPalette palette = QApplication::palette();
    CoreApplication::InactiveHighlightColor = Color::FromQColor(palette.color(QPalette::Inactive, QPalette::Highlight));
    CoreApplication::DarkHighlightColor = Color::FromQColor(palette.color(QPalette::Active, QPalette::Highlight));
    ListAppearance::SetHighlightColors(CoreApplication::DarkHighlightColor, CoreApplication::InactiveHighlightColor);
}

// Comes before StandardInitialize, which reads the options stored here. The inventory test is
// last, so the bug reporter is already set up when damage is reported.
bool LoadEssentials(const StartupOptionsVBK& options)
{
    // A copy, so the caller's options need not outlive the call.
    xStartupOptions = std::make_unique<StartupOptionsVBK>(options);
    StandardInitialize_LoadColors();
    GlobalMethods::CreateMasterRandom();
    call(Shell::Hooks().BugReporterInitialize);
    if (options.CheckInventory && !inventoryPresent())
        return false;
    return true;
}

bool StandardInitialize()
{
    const StartupOptionsVBK options = xStartupOptions ? *xStartupOptions : StartupOptionsVBK();
    const ShellHooks& hooks = Shell::Hooks();

    // Has to precede everything below that reads a preference, and the question about a damaged
    // file, which this load may have met.
    CorePreferences::Load();
    // Without a word the person would only see the defaults (and perhaps the first-run assistant) come back.
    if (const std::optional<PlistDomain::DamagedFile> damaged = CorePreferences::TakeDamagedFile())
        Presenter::Show(
            { DamagedPreferencesMessage(), DamagedPreferencesExplanation(*damaged), {}, Presenter::Icon::Caution });
    if (GlobalMethods::DebuggingEnabledVBK())
        SystemLog::Log(QStringLiteral("Debugging Enabled: ") + GlobalMethods::GetBundleName());

    // One snapshot serves all the machine checks below.
    const Environment environment = CurrentEnvironment();
    const BootVolume volume = environment.FreeSpace();
    // Tested first because the -1 that stands for an unreadable value would also fall below the
    // minimum and refuse the launch.
    if (volume.FreeBytes < 0) {
        // An unreadable value is no reason to refuse the launch.
        SystemLog::Log(QStringLiteral("The free space of the boot volume could not be read."));
    } else if (volume.FreeBytes < kMinimumFreeBytes) {
        SystemLog::Log(QStringLiteral("Failed to launch: Insufficient boot volume free disk space!"));
        show(FreeSpaceMessage(volume.DisplayName));
        return false;
    }

    // This hook and the next run before the executable and build date checks, so their effects are
    // already there if one of those stops the launch.
    if (options.WebNoticeCheckingAllowed)
        call(hooks.CreateWebNoticeChecker);
    if (!options.HasOnlineHelp)
        call(hooks.HideOnlineHelpItems);

    const FolderItem executable = environment.ExecutableFile();
    if (!executable || !executable.Exists()) {
        SystemLog::Log(QStringLiteral("This application was unable to find the executable file from where it was "
                                      "launched."));
        show(ExecutableMessage());
        return false;
    }

    if (!environment.BuildDate()) {
        SystemLog::Log(QStringLiteral("Unable to determine build date for this application."));
        show(BuildDateMessage());
        return false;
    }

    const QString completed = QStringLiteral("CompletedInitialSetup");
    // Without a setup hook the launch goes on even if setup was never completed.
    if (hooks.RunInitialSetup && !CorePreferences::GetPrefsBoolValue(completed) && options.FirstTimeSetupAllowed) {
        hooks.RunInitialSetup();
        // Read again because the setup sets it only on finishing. Leaving the assistant early ends
        // the launch without a message.
        if (!CorePreferences::GetPrefsBoolValue(completed))
            return false;
    }

    // The warning only informs; the launch continues after it.
    if (CorePreferences::GetPrefsBoolValue(QStringLiteral("ShowUnsupportedWarning"))
        && !GlobalMethods::IsSupportedOnOS())
        call(hooks.ShowSuggestUpgrade);

    // Reached only once every check has passed and setup is done or not required.
    call(hooks.ConfigureSU);
    call(hooks.CrashLogCheck);
    call(hooks.CreateBusinessMenu);
    return true;
}

// Belongs after a successful StandardInitialize, since it relies on the loaded preferences.
void Finalize()
{
    const StartupOptionsVBK options = xStartupOptions ? *xStartupOptions : StartupOptionsVBK();
    const ShellHooks& hooks = Shell::Hooks();
    // Evaluated at each use, so a preference changed during the update check below counts for the
    // automatic checking too.
    const auto checkAtStartup = [&] {
        return CorePreferences::GetPrefsBoolValue(QStringLiteral("CheckUpdatesAtStartup"))
            && options.UpdateCheckingAllowed;
    };

    // False marks the check as not asked for by the person.
    if (checkAtStartup() && hooks.ShowCheckForUpdates)
        hooks.ShowCheckForUpdates(false);
    // Called with false as well, so that automatic checking is switched off when the preference or
    // the options forbid it.
    if (hooks.SetAutomaticChecking)
        hooks.SetAutomaticChecking(checkAtStartup());
    call(hooks.AskToRate);
    if (options.WebNoticeCheckingAllowed)
        call(hooks.CheckForWebNotices);

    // Set before the notification, so code run by EventLoadedPrefs already sees the startup as
    // handled.
    ApplicationStartupHandled = true;
    if (App::Object* app = App::Instance())
        app->EventLoadedPrefs();
}

// The functions run only when called, so each call of FreeSpace measures the disk anew.
Environment MachineEnvironment()
{
    Environment env;
    env.FreeSpace = [] {
        const QStorageInfo root = QStorageInfo::root();
        // An invalid volume reports -1, which StandardInitialize logs and lets pass.
        return BootVolume { root.isValid() ? root.bytesAvailable() : -1, root.displayName() };
    };
    env.ExecutableFile = [] { return FolderItem(QCoreApplication::applicationFilePath()); };
    env.BuildDate = [] { return App::Object::BuildDate(); };
    return env;
}

// Returns a copy, so a caller keeps the functions it started with even if the replacement ends
// meanwhile.
Environment CurrentEnvironment()
{
    const Environment* values = environmentSeam().Get();
    return values ? *values : MachineEnvironment();
}

// The seam receives the address of m_values, so values filled in after construction are seen by
// the next CurrentEnvironment call.
ScopedEnvironment::ScopedEnvironment()
    : m_scope(environmentSeam(), &m_values)
{
}

// Restores this namespace's launch state only; the highlight colors, the hooks and a replaced
// environment stay as they are.
void ResetForTests()
{
    xStartupOptions.reset();
    HaltedDocuments.clear();
    ApplicationStartupHandled = false;
    SparkleLoaded = false;
}

} // namespace Startup
