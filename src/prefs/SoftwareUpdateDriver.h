#pragma once

#include <QList>
#include <QtGlobal>

class ccSoftwareUpdate;

// How the update code shows a check on the Software Update pane of every open Preferences window. Each call acts
// on all of them at once (there is at most one) and does nothing when none is open. The update code stores the
// outcome in the preferences first ("SoftwareUpdateLastMsg", and "SoftwareUpdateLastCheck" as a Date), then calls
// here; the pane reads what was stored. Main thread only.
namespace SoftwareUpdateDriver {

// The Software Update pane of every open Preferences window, front window first, for code that sets one pane at a
// time (ccSoftwareUpdate::ShowChecking and the like).
QList<ccSoftwareUpdate*> OpenPanes();

// A version query starts: the pane goes into its checking state ("Checking...", the bar at 0 of 100, the button
// disabled, the last-checked time hidden).
void CheckStarted();
// Part of the reply arrived: `received` bytes in all so far of `total`. A total of 0 (size not given) shows the
// busy bar; the value is kept within 0..100.
void ReceiveProgress(qint64 received, qint64 total);
// The reply is complete and its outcome stored: back to idle with the stored outcome and the time of the check.
void PageReceived();
// The query failed and its message stored: back to idle with that message; the last-checked time stays. Each query
// ends exactly once, in PageReceived or here.
void QueryFailed();
// An updater outcome stored (no checking state of its own): the two texts only.
void UpdaterOutcome();
// The update-available window's launch-check box changed: the pane's box follows, which stores the preference.
void SetCheckAtStartup(bool value);

} // namespace SoftwareUpdateDriver
