#include "shell/ShellHooks.h"

#include "ui/windows/WindowRegistry.h"

#include <QApplication>
#include <QWidget>

namespace Shell {

ShellHooks& Hooks()
{
    static ShellHooks hooks;
    return hooks;
}

QList<QWidget*> OpenWindows()
{
    if (Hooks().OpenWindows)
        return Hooks().OpenWindows();
    // The window list's order (front first), then any other visible top-level widget.
    QList<QWidget*> windows;
    for (int i = 0; i < WindowRegistry::WindowCount(); ++i)
        if (QWidget* w = WindowRegistry::Window(i); w && w->isVisible())
            windows << w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !windows.contains(w))
            windows << w;
    return windows;
}

} // namespace Shell
