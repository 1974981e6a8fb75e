#pragma once

#include "platform/FolderItem.h"

#include <QAction>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QMenu;

// One entry of the menu of the maker's installed applications: checked for the running application, always
// enabled, and launching its application when chosen.
class BusinessAppMenuItemVBK : public QAction
{
    Q_OBJECT

public:
    using QAction::QAction;
    QString BundleUID;
    FolderItem Application; // the application's launcher entry

    // Launches the application through the platform's launcher; answers false, as the framework expects.
    bool Event_Action();
};

// The menu of the maker's other applications, found through the user's preference domains. The platform parts
// are replaceable so that tests need no installed applications and launch nothing.
namespace BusinessMenu {

struct InstalledApplication
{
    FolderItem Application;
    QString Name; // the file's name without its extension
    QString DisplayName;
    bool IsRunningApplication = false;
};

struct Platform
{
    // The identifiers of the current user's preference domains, in the order found.
    std::function<QStringList()> ApplicationList;
    // The installed application of an identifier, or nothing.
    std::function<std::optional<InstalledApplication>(const QString& identifier)> FindApplication;
    // Starts the application with a fixed program and argument list, never through a shell.
    std::function<void(const FolderItem& application)> Launch;
};
// The platform in use; the defaults read the preference folder and the desktop's launcher entries.
Platform& CurrentPlatform();
void ResetPlatform();

// The maker's label that identifiers begin with.
inline const QString MakerLabel = QStringLiteral("com.velbrooksw");

// Builds the "Pelmira" menu, entries sorted by display name; nullptr when no application was found.
std::unique_ptr<QMenu> StandardInitialize_CreateBusinessMenu();

} // namespace BusinessMenu
