/*
 * Builds a menu of installed applications whose identifiers begin with the maker's label.
 * Identifiers come from the file names in the preference folder, each is looked up as a launcher
 * entry, and those found become menu entries. These steps and the launch go through the one shared
 * Platform value, so replacing its functions changes both building and launching.
 */
#include "shell/BusinessMenu.h"

#include "platform/PlistDomain.h"
#include "platform/TextCompare.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

// The launcher is read when the entry is chosen, not when the menu was built, so a platform
// replaced in between takes effect. An empty Launch is skipped.
bool BusinessAppMenuItemVBK::Event_Action()
{
    if (BusinessMenu::CurrentPlatform().Launch)
        BusinessMenu::CurrentPlatform().Launch(Application);
    return false;
}

namespace BusinessMenu {

namespace {

const QString RunningApplicationID = QStringLiteral("com.velbrooksw.Tarnwick");

QStringList preferenceDomains()
{
    QStringList identifiers;
    const QDir folder(PlistDomain::Folder());
    // The extension's six characters are cut off, so "com.velbrooksw.Tarnwick.plist" gives
    // "com.velbrooksw.Tarnwick".
    for (const QString& file : folder.entryList({ QStringLiteral("*.plist") }, QDir::Files, QDir::Name))
        identifiers << file.chopped(6);
    return identifiers;
}

// The "Name" of a launcher entry's main group.
QString desktopEntryName(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    bool mainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Each group header switches the flag on or off, so a "Name=" line in another group, such
        // as a launcher action, is passed over. Translated keys such as "Name[de]=" do not match
        // either. The caller replaces an empty result with the identifier.
        if (line.startsWith(QLatin1Char('[')))
            mainGroup = line == QLatin1String("[Desktop Entry]");
        else if (mainGroup && line.startsWith(QLatin1String("Name=")))
            return line.mid(5);
    }
    return {};
}

std::optional<InstalledApplication> findDesktopEntry(const QString& identifier)
{
    // Only plain identifiers name a launcher entry; nothing else is looked up.
    if (identifier.contains(QLatin1Char('/')) || identifier.startsWith(QLatin1Char('.')))
        return std::nullopt;
    // The result is empty when none of the standard application folders holds the entry.
    const QString path
        = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, identifier + QStringLiteral(".desktop"));
    if (path.isEmpty())
        return std::nullopt;
    const QString name = desktopEntryName(path);
    return InstalledApplication { FolderItem(path), name.isEmpty() ? identifier : name,
        name.isEmpty() ? identifier : name, identifier == RunningApplicationID };
}

void launchDesktopEntry(const FolderItem& application)
{
    // The argument is the entry's file name without its last extension only. baseName would stop
    // at the first dot and turn "com.velbrooksw.Tarnwick.desktop" into "com".
    QProcess::startDetached(QStringLiteral("gtk-launch"), { QFileInfo(application.NativePath()).completeBaseName() });
}

} // namespace

Platform& CurrentPlatform()
{
    static Platform platform { preferenceDomains, findDesktopEntry, launchDesktopEntry };
    return platform;
}

void ResetPlatform()
{
    // Assigns to the shared value in place, so references obtained earlier see the defaults too.
    CurrentPlatform() = Platform { preferenceDomains, findDesktopEntry, launchDesktopEntry };
}

std::unique_ptr<QMenu> StandardInitialize_CreateBusinessMenu()
{
    const Platform& platform = CurrentPlatform();
    const QStringList identifiers = platform.ApplicationList ? platform.ApplicationList() : QStringList();
    std::vector<std::pair<QString, BusinessAppMenuItemVBK*>> entries;
    QStringList taken;
    for (const QString& identifier : identifiers) {
        // An identifier joins the taken list only once an entry was made for it, so a repeated
        // identifier yields one entry.
        if (!TextCompare::EqualsText(identifier.left(MakerLabel.size()), MakerLabel) || taken.contains(identifier))
            continue;
        const std::optional<InstalledApplication> found = platform.FindApplication(identifier);
        if (!found)
            continue;
        auto* entry = new BusinessAppMenuItemVBK(found->Name);
        entry->Application = found->Application;
        entry->BundleUID = identifier;
        entry->setCheckable(true);
        entry->setChecked(found->IsRunningApplication);
        QObject::connect(entry, &QAction::triggered, entry, &BusinessAppMenuItemVBK::Event_Action);
        entries.emplace_back(found->DisplayName, entry);
        taken << identifier;
    }
    if (entries.empty())
        return nullptr;
    // Sorts by display name although the entry shows Name. The stable sort leaves equal names in
    // the order the platform listed them.
    std::stable_sort(entries.begin(), entries.end(),
        [](const auto& a, const auto& b) { return TextCompare::CompareText(a.first, b.first) < 0; });
    auto menu = std::make_unique<QMenu>(QStringLiteral("Pelmira"));
    for (const auto& [name, entry] : entries) {
        // addAction does not take ownership; the parent set here makes the menu delete its
        // entries.
        entry->setParent(menu.get());
        menu->addAction(entry);
    }
    return menu;
}

} // namespace BusinessMenu
