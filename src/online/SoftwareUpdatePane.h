#pragma once

#include "platform/Seam.h"

#include "platform/Date.h"

#include <optional>

#include <QList>
#include <QString>

#include <functional>

// What the update services drive in the Software Update pane of an open Preferences window: its last-checked date
// label, its progress bar, its "Check Now" button, its status label and its check-at-launch box.
class SoftwareUpdatePane
{
public:
    virtual ~SoftwareUpdatePane() = default;

    // A check starts: date label hidden, progress 0 of 100 shown, "Check Now" disabled, status "Checking...".
    virtual void ShowChecking() = 0;
    // maximum 0: a bar without a measured extent.
    virtual void SetProgress(int value, int maximum) = 0;
    // The status label and, when given, the date label (the date and short time of a check that ended); without a
    // date the label keeps what it says.
    virtual void ShowLastCheck(const QString& message, const std::optional<QString>& dateText) = 0;
    // A check ended: progress hidden, "Check Now" enabled, date label shown.
    virtual void ShowIdle() = 0;
    virtual void SetCheckAtStartup(bool on) = 0;
};

// The panes of every open Preferences window, frontmost first. Tests put in a provider of their own
// (ScopedUpdatePanes).
namespace SoftwareUpdatePanes {

using Provider = std::function<QList<SoftwareUpdatePane*>()>;
QList<SoftwareUpdatePane*> Open();

// Stores the outcome in "SoftwareUpdateLastMsg" (and, when `checkedAt` is given, the time in
// "SoftwareUpdateLastCheck") and shows them in every open pane: a check that failed leaves the date label as it was.
void StoreOutcome(const QString& message, const std::optional<Date>& checkedAt);
// Ends a check in every open pane: idle, its texts as StoreOutcome left them.
void RestoreAll();

} // namespace SoftwareUpdatePanes

class ScopedUpdatePanes : Seam<SoftwareUpdatePanes::Provider>::Scoped
{
public:
    explicit ScopedUpdatePanes(SoftwareUpdatePanes::Provider provider);
};
