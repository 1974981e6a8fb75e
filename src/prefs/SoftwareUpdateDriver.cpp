#include "prefs/SoftwareUpdateDriver.h"

#include "prefs/ccSoftwareUpdate.h"
#include "ui/windows/WindowRegistry.h"

// The pane of every open Preferences window, found by the name the window gives it.
QList<ccSoftwareUpdate*> SoftwareUpdateDriver::OpenPanes()
{
    QList<ccSoftwareUpdate*> panes;
    for (int i = 0; i < WindowRegistry::WindowCount(); ++i)
        if (QWidget* window = WindowRegistry::Window(i))
            if (auto* pane = window->findChild<ccSoftwareUpdate*>(QStringLiteral("ccSoftwareUpdate1")))
                panes.append(pane);
    return panes;
}
