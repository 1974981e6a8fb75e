#pragma once

#include "platform/FolderItem.h"

#include <functional>
#include <optional>

// The main window's hand-over of its rows to a run: the destination folder the window remembers while the preference
// "RememberDestination" is on (kept as long as the window, never stored), and a start asked for while the intake is
// still reading, which goes on once the last row is listed.
class RunHandOver
{
public:
    // `startRun` opens the progress sheet over the rows listed at that moment.
    explicit RunHandOver(std::function<void(const FolderItem&)> startRun);

    const std::optional<FolderItem>& SavedDestination() const { return m_savedDestination; }
    // Whether a start waits for the intake.
    bool Waiting() const { return m_destinationAfterIntake.has_value(); }

    // The destination of a start: the remembered folder while "RememberDestination" is on, else the one `choose` asks
    // the person for (nil when cancelled). Remembered while the preference is on.
    FolderItem Destination(const std::function<FolderItem()>& choose);
    // Starts the run at once when the intake is idle, else once it is (IntakeIdle).
    void Start(const FolderItem& destination, bool intakeIdle);
    // The intake has listed its last row: a start that waited for it goes on.
    void IntakeIdle();

private:
    std::function<void(const FolderItem&)> m_startRun;
    std::optional<FolderItem> m_savedDestination;
    std::optional<FolderItem> m_destinationAfterIntake;
};
