#include "files/FilePanel.h"
#include "foundation/CorePreferences.h"
#include "graphics/ui/KeyboardAccess.h"
#include "graphics/ui/WindowActivity.h"
#include "online/OnlineServices.h"
#include "online/SoftwareUpdatePane.h"
#include "platform/Presenter.h"
#include "platform/SystemLog.h"
#include "shell/menuMain.h"
#include "shell/ProgramSeams.h"
#include "shell/ShellHooks.h"
#include "shell/Startup.h"
#include "support/ScopedSeamCheck.h"
#include "ui/controls/list/ListAppearance.h"
#include "ui/windows/ColorChooser.h"
#include "ui/windows/ControlHeightChecks.h"
#include "ui/windows/MenuPopup.h"
#include "ui/windows/ModalSession.h"
#include "ui/windows/WindowMenuItems.h"

#include <QAction>
#include <QColor>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Scoped menus named by the tag, so that the test sees whose menus the application reaches.
struct NamedMenus
{
    // The member is built before the constructor's body runs, so Instance() already answers with
    // the scoped menus here and the tag lands on them, not on the menus they stand in for.
    explicit NamedMenus(const QString& tag) { menuMain::Instance().setObjectName(tag); }
    ScopedMenus menus;
};

// The tag of the fake a seam's caller last reached.
QString g_shellSeamReached;

// What a caller of the seam reaches: "real" when no fake answered.
QString reached(const std::function<void()>& call)
{
    // Set anew before each call, so that a tag left by an earlier fake is not taken for an answer
    // to this one.
    g_shellSeamReached = QStringLiteral("real");
    call();
    return g_shellSeamReached;
}

// The Option key is read only with the debug flag on, for a control's width.
QString optionKeyReached()
{
    // The check reads the debug flag from the preferences, so they are loaded and the flag is set
    // before the call. The tag is taken first and returned last, after the flag is off again and
    // the store is reset; otherwise the flag would carry over into the next row or test.
    CorePreferences::Load();
    CorePreferences::SetPrefsValue(QStringLiteral("ShowDebugMenu"), true);
    QWidget control;
    // Swallows whatever the check logs while this function runs.
    const ScopedSystemLog quiet([](const QString&) {});
    const QString tag = reached([&] { ControlHeightChecks::DebugCheckControlHeightsMacVBK(&control); });
    CorePreferences::SetPrefsValue(QStringLiteral("ShowDebugMenu"), false);
    CorePreferences::ResetForTests();
    return tag;
}

} // namespace

// The factories return shared pointers to unlike types, and one row type holds them all; letting
// go of the last pointer ends the fake and so triggers the restoring under test.
TEST(ScopedSeams, EachSeamAboveTheFoundationGivesBackWhatItReplaced)
{
    // The toolkit's own menu and colour picker would wait on a person: these answer in their place, and the rows'
    // fakes stand in front of them.
    const MenuPopup::ScopedRunner noMenu([](QMenu*, QPoint) { return nullptr; });
    // Declared before the table, these two outlive each row's fake. With the row's fake gone, the
    // call lands here and leaves g_shellSeamReached alone, so "real" for the menu and colour rows
    // means that these runners answered.
    const ColorChooser::ScopedRunner noPicker([](const QColor&, const QString&, QWidget*) { return std::nullopt; });
    const ScopedSeamCase cases[] = {
        { "file panels", [] { return reached([] { FilePanel::Run({}); }); },
            [](const QString& tag) {
                // The tag is captured by value here and in the other factories: the parameter is a
                // reference, and the fake is called after the factory has returned.
                return std::make_shared<ScopedFilePanel>([tag](const FilePanel::Request&) {
                    g_shellSeamReached = tag;
                    return FilePanel::Result {};
                });
            } },
        { "keyboard access", [] { return reached([] { KeyboardAccess::ButtonsAcceptFocus(); }); },
            [](const QString& tag) {
                return std::make_shared<ScopedKeyboardAccess>([tag] {
                    g_shellSeamReached = tag;
                    return true;
                });
            } },
        { "window activity",
            [] {
                // The widget is only something to ask about; the answer is dropped, and what
                // counts is who gave it.
                const QWidget control;
                return reached([&] { WindowActivity::IsActive(&control); });
            },
            [](const QString& tag) {
                return std::make_shared<ScopedWindowActivity>([tag](const QWidget*) {
                    g_shellSeamReached = tag;
                    return true;
                });
            } },
        { "list pictures", [] { return reached([] { ListAppearance::Resource(QStringLiteral("probe")); }); },
            [](const QString& tag) {
                return std::make_shared<ScopedListResources>([tag](const QString&) {
                    g_shellSeamReached = tag;
                    return PictureRef();
                });
            } },
        { "software update panes", [] { return reached([] { SoftwareUpdatePanes::Open(); }); },
            [](const QString& tag) {
                return std::make_shared<ScopedUpdatePanes>([tag] {
                    g_shellSeamReached = tag;
                    return QList<SoftwareUpdatePane*>();
                });
            } },
        { "launch environment", [] { return Startup::CurrentEnvironment().FreeSpace().DisplayName; },
            [](const QString& tag) {
                // The scoped environment is changed through its own Values(), and the row's caller
                // then reads the tag back as the volume's DisplayName through
                // CurrentEnvironment(). The free space of 1 plays no part, as no launch check runs
                // here.
                auto environment = std::make_shared<Startup::ScopedEnvironment>();
                environment->Values().FreeSpace = [tag] { return Startup::BootVolume { 1, tag }; };
                return environment;
            } },
        { "menus",
            [] {
                // The window library reaches the items of the same menus.
                EXPECT_EQ(WindowMenuItems::Item(QStringLiteral("HelpHelp")), menuMain::Instance().Item("HelpHelp"));
                // No call needs recording here: the object name that NamedMenus gave tells whose
                // menus Instance() returns.
                return menuMain::Instance().objectName();
            },
            [](const QString& tag) { return std::make_shared<NamedMenus>(tag); } },
        { "modal sessions", [] { return reached([] { ModalSession::Run(nullptr, ModalSession::Kind::Sheet); }); },
            [](const QString& tag) {
                return std::make_shared<ModalSession::ScopedRunner>(
                    [tag](QWidget*, ModalSession::Kind) { g_shellSeamReached = tag; });
            } },
        { "pop-up menus",
            [] {
                // An empty menu is enough, since a runner answers for it and nothing is popped up.
                QMenu menu;
                return reached([&] { MenuPopup::Exec(&menu, QPoint()); });
            },
            [](const QString& tag) {
                return std::make_shared<MenuPopup::ScopedRunner>([tag](QMenu*, QPoint) -> QAction* {
                    g_shellSeamReached = tag;
                    return nullptr;
                });
            } },
        { "colour picker", [] { return reached([] { ColorChooser::Choose(Qt::red, QStringLiteral("probe")); }); },
            [](const QString& tag) {
                // The fake answers with no colour, as noPicker does, so the tag is the only
                // difference between the two.
                return std::make_shared<ColorChooser::ScopedRunner>(
                    [tag](const QColor&, const QString&, QWidget*) -> std::optional<QColor> {
                        g_shellSeamReached = tag;
                        return std::nullopt;
                    });
            } },
        { "menu items by name", [] { return reached([] { WindowMenuItems::Item(QStringLiteral("probe")); }); },
            [](const QString& tag) {
                return std::make_shared<WindowMenuItems::ScopedLookup>([tag](const QString&) -> QAction* {
                    g_shellSeamReached = tag;
                    return nullptr;
                });
            } },
        { "option key", optionKeyReached,
            [](const QString& tag) {
                // Only reached because optionKeyReached turns the debug flag on before it runs the
                // check.
                return std::make_shared<ControlHeightChecks::ScopedOptionKeyProbe>([tag] {
                    g_shellSeamReached = tag;
                    return false;
                });
            } },
    };
    for (const ScopedSeamCase& seam : cases)
        ExpectScopedSeam(seam);
}

// The program's wiring puts its parts in front of a test's and gives the test's back when it ends.
TEST(ScopedSeams, TheProgramsWiringGivesBackWhatItReplaced)
{
    // The recorder stands in front before the wiring is made, so it is the one that must answer
    // again afterwards.
    QStringList told;
    const ScopedPresenter recorder([&](const Presenter::MessageRequest& request) {
        told << request.message;
        return 0;
    });
    // Function objects cannot be compared with each other, so the test keeps only whether each
    // hook was set and compares that after the wiring has ended.
    const bool hadMainWindowHook = bool(Shell::Hooks().NewMainWindow);
    const bool hadUpdateItemHook = bool(OnlineServices::CurrentHooks().RemoveCheckForUpdatesItem);
    {
        // Locals end in reverse order: the wiring goes first, while the scoped menus it was built
        // over still stand.
        const ScopedMenus menus;
        const ProgramSeams wiring;
        EXPECT_TRUE(Shell::Hooks().NewMainWindow);
        EXPECT_TRUE(OnlineServices::CurrentHooks().RemoveCheckForUpdatesItem);
    }
    EXPECT_EQ(bool(Shell::Hooks().NewMainWindow), hadMainWindowHook);
    EXPECT_EQ(bool(OnlineServices::CurrentHooks().RemoveCheckForUpdatesItem), hadUpdateItemHook);
    // Sent after the inner block has ended. A presenter left behind by the wiring would take this
    // message and the recorder's list would stay empty; the exact list also shows that nothing was
    // told to the recorder earlier.
    Presenter::ShowMessage(QStringLiteral("After the wiring."));
    EXPECT_EQ(told, QStringList { QStringLiteral("After the wiring.") });
}
