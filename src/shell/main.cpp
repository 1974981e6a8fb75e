#include "mainwindow/wndMain.h"
#include "prefs/ShowPreferencesWindow.h"
#include "setup/wndInitialSetup.h"
#include "shell/ProgramMain.h"
#include "shell/ShellHooks.h"

// Fills the shell's entry points with the windows and services built above it, then runs the program.
int main(int argc, char** argv)
{
    ShellHooks& hooks = Shell::Hooks();
    hooks.NewMainWindow = [] {
        auto* window = new wndMain;
        window->ConfigureControls();
        return static_cast<QWidget*>(window);
    };
    hooks.IsMainWindow = [](const QWidget* window) { return qobject_cast<const wndMain*>(window) != nullptr; };
    hooks.AddNewItem = [](QWidget* window, const FolderItem& item) {
        if (auto* main = qobject_cast<wndMain*>(window))
            main->AddNewItem(item);
    };
    hooks.RunInitialSetup = &wndInitialSetup::RunInitialSetup;
    hooks.ShowPreferencesWindow = &CoreApplication::ShowPreferencesWindow;
    return ProgramMain(argc, argv);
}
