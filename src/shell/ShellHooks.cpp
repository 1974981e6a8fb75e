#include "shell/ShellHooks.h"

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
    QList<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            windows << w;
    return windows;
}

} // namespace Shell
