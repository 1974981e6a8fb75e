#pragma once

#include "platform/Date.h"
#include "platform/FolderItem.h"
#include "platform/PlistDomain.h"
#include "platform/Seam.h"
#include "shell/StartupOptionsVBK.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The start-up sequence: three stages run by the application object's open event. The first two answer whether the
// launch may go on; a stage that answers false has shown its own message.
namespace Startup {

// Module state, main thread only.
extern std::unique_ptr<StartupOptionsVBK> xStartupOptions;
extern QList<FolderItem> HaltedDocuments; // a nil entry is skipped at replay
extern bool ApplicationStartupHandled;
extern bool SparkleLoaded;

// Stage 1: options, colours, random source, the bug reporter's reserve and the resource inventory.
bool LoadEssentials(const StartupOptionsVBK& options);
void StandardInitialize_LoadColors();
// Stage 2: preferences, then the launch checks and set-ups in their fixed order.
bool StandardInitialize();
// Stage 3: update check, notices, then the end of start-up (queued documents, main window).
void Finalize();

// What the launch checks read of the machine; tests put their own values in.
struct BootVolume
{
    qint64 FreeBytes = -1; // negative: could not be read
    QString DisplayName;
};
struct Environment
{
    std::function<BootVolume()> FreeSpace;
    std::function<FolderItem()> ExecutableFile;
    std::function<std::optional<Date>()> BuildDate;
};
// The machine's own values.
Environment MachineEnvironment();
// What the launch checks read: the machine's values unless a test put in its own.
Environment CurrentEnvironment();

// Puts values of a test's own in place of the machine's for the life of this object. They start as the machine's;
// the test may change them meanwhile (main thread only, as start-up runs there).
class ScopedEnvironment
{
public:
    ScopedEnvironment();
    Environment& Values() { return m_values; }

private:
    Environment m_values = MachineEnvironment();
    Seam<const Environment*>::Scoped m_scope;
};

// Forgets the module state (tests only).
void ResetForTests();

// The launch messages and the free space a launch needs.
constexpr qint64 kMinimumFreeBytes = 100000000;
QString InventoryFileMessage();
QString InventoryItemMessage(const QString& item);
QString FreeSpaceMessage(const QString& volume);
// Told once, after the preferences load, when their file was damaged and set aside.
QString DamagedPreferencesMessage();
QString DamagedPreferencesExplanation(const PlistDomain::DamagedFile& damaged);
QString ExecutableMessage();
QString BuildDateMessage();

} // namespace Startup
