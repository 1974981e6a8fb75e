/*
 * Checks how the business menu is built from the applications installed on the machine. Two tests
 * replace the functions of the shared platform object with fixed answers, so that the result
 * doesn't depend on the desktop; the last leaves listing and lookup as they are and puts real
 * files in the folders instead. Platform functions have to be replaced before the menu is created.
 */
#include "shell/BusinessMenu.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

class BusinessMenuTest : public ::testing::Test
{
protected:
    // The platform object outlives a test, and a replaced function may hold references to that
    // test's locals, so it is reset after each one.
    void TearDown() override { BusinessMenu::ResetPlatform(); }
};

BusinessMenu::InstalledApplication app(const QString& name, const QString& display, bool running = false)
{
    return { FolderItem(QStringLiteral("/apps/") + name + QStringLiteral(".desktop")), name, display, running };
}

TEST_F(BusinessMenuTest, ListsTheMakersInstalledApplicationsOnceEachSortedByDisplayName)
{
    QStringList launched;
    BusinessMenu::Platform& platform = BusinessMenu::CurrentPlatform();
    // One id is listed twice, one has the maker's prefix without a dot after it, and one is found
    // nowhere.
    platform.ApplicationList = [] {
        return QStringList { "org.other.App", "com.velbrooksw.Tarnwick", "com.velbrooksw.Zed",
            "com.velbrooksw.Tarnwick", "com.velbrooksweird", "com.velbrooksw.Gone" };
    };
    platform.FindApplication = [](const QString& id) -> std::optional<BusinessMenu::InstalledApplication> {
        if (id == "com.velbrooksw.Tarnwick")
            return app("Tarnwick 2", "Tarnwick 2", true);
        // Name and display name differ so that the order shows which one sorts: "Alpha Zed",
        // "Middle", "Tarnwick 2" puts Zed first, while the names would put it last.
        if (id == "com.velbrooksw.Zed")
            return app("Zed", "Alpha Zed");
        if (id == "com.velbrooksweird")
            return app("Weird", "Middle");
        if (id == "org.other.App")
            ADD_FAILURE() << "another maker's application was looked up";
        return std::nullopt;
    };
    platform.Launch = [&](const FolderItem& application) { launched << application.NativePath(); };

    const std::unique_ptr<QMenu> menu = BusinessMenu::StandardInitialize_CreateBusinessMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("Pelmira"));
    QStringList entries;
    for (QAction* action : menu->actions()) {
        // The cast is unchecked, so each action in the menu must be of this type.
        auto* entry = static_cast<BusinessAppMenuItemVBK*>(action);
        entries << entry->text() + (entry->isChecked() ? QStringLiteral("*") : QString()) + " " + entry->BundleUID;
    }
    EXPECT_EQ(entries,
        (QStringList { "Zed com.velbrooksw.Zed", "Weird com.velbrooksweird", "Tarnwick 2* com.velbrooksw.Tarnwick" }));
    menu->actions().first()->trigger();
    EXPECT_EQ(launched, QStringList { "/apps/Zed.desktop" });
}

TEST_F(BusinessMenuTest, NoInstalledApplicationMakesNoMenu)
{
    // An id that is listed but can't be looked up yields a null menu, not an empty one.
    BusinessMenu::CurrentPlatform().ApplicationList = [] { return QStringList { "com.velbrooksw.Gone" }; };
    BusinessMenu::CurrentPlatform().FindApplication = [](const QString&) { return std::nullopt; };
    EXPECT_EQ(BusinessMenu::StandardInitialize_CreateBusinessMenu(), nullptr);
}

TEST_F(BusinessMenuTest, TheDesktopsLauncherEntriesAndPreferenceFilesAreFound)
{
    const QString applications = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    QDir().mkpath(applications);
    QFile entry(applications + "/com.velbrooksw.Other.desktop");
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    // The second group has a Name too; the entry must take "Other Tool" from the first.
    entry.write("[Desktop Entry]\nType=Application\nName=Other Tool\nExec=true\n[Desktop Action x]\nName=No\n");
    entry.close();
    QFile prefs(qEnvironmentVariable("TARNWICK_PREFS_DIR") + "/com.velbrooksw.Other.plist");
    ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
    prefs.close();
    BusinessMenu::CurrentPlatform().Launch = [](const FolderItem&) {};

    const std::unique_ptr<QMenu> menu = BusinessMenu::StandardInitialize_CreateBusinessMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Other Tool"));
    EXPECT_EQ(BusinessMenu::CurrentPlatform().FindApplication("../com.velbrooksw.Other"), std::nullopt);
    // Later tests in these folders would find the files if they stayed.
    QFile::remove(prefs.fileName());
    QFile::remove(entry.fileName());
}

} // namespace
