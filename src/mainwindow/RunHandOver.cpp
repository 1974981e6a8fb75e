/*
 * Settles a run's destination and holds back its start, at most one, while the intake is busy.
 */
#include "mainwindow/RunHandOver.h"

#include "foundation/CorePreferences.h"

#include <utility>

namespace {

bool rememberDestination()
{
    return CorePreferences::GetPrefsBoolValue(QStringLiteral("RememberDestination"));
}

} // namespace

RunHandOver::RunHandOver(std::function<void(const FolderItem&)> startRun)
    : m_startRun(std::move(startRun))
{
}

FolderItem RunHandOver::Destination(const std::function<FolderItem()>& choose)
{
    FolderItem destination;
    if (rememberDestination() && m_savedDestination)
        destination = *m_savedDestination;
    // Cancelling returns before anything is remembered, so an earlier folder is kept.
    if (destination.IsNil()) {
        destination = choose();
        if (destination.IsNil())
            return destination;
    }
    if (rememberDestination())
        m_savedDestination = destination;
    return destination;
}

// A second start while one waits replaces its folder.
void RunHandOver::Start(const FolderItem& destination, bool intakeIdle)
{
    if (intakeIdle)
        m_startRun(destination);
    else
        m_destinationAfterIntake = destination;
}

void RunHandOver::IntakeIdle()
{
    // Emptied before the run starts, so another call, even from inside m_startRun, cannot start it
    // twice.
    if (const std::optional<FolderItem> destination = std::exchange(m_destinationAfterIntake, std::nullopt))
        m_startRun(*destination);
}
