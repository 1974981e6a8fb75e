#pragma once

#include "platform/FolderItem.h"

#include <optional>

// The main window's hand-over to a run (wndMain_Process.cpp): the destination chosen last, and a start asked for
// while files were still being read.
class wndMainRunState
{
public:
    const std::optional<FolderItem>& SavedDestinationFolder() const { return SavedDestination; }

protected:
    std::optional<FolderItem> SavedDestination;
    // The destination of a start asked for while files were still being read: the run starts once the intake is idle.
    std::optional<FolderItem> m_destinationAfterIntake;
};
