#pragma once

#include <QList>

class ccSoftwareUpdate;

// Where the update code finds the Software Update pane of every open Preferences window (there is at most one). It
// stores a check's outcome in the preferences ("SoftwareUpdateLastMsg", "SoftwareUpdateLastCheck") and sets each
// pane through the pane's own methods. Main thread only.
namespace SoftwareUpdateDriver {

// The pane of every open Preferences window, front window first.
QList<ccSoftwareUpdate*> OpenPanes();

} // namespace SoftwareUpdateDriver
