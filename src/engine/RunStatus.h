#pragma once

#include "foundation/StatusThreadVBK.h"

#include <QString>

// What a batch run shows on its progress sheet: the status lines and progress of every worker, and the run's times.
// The run thread keeps it as its status (StatusThreadVBK) and posts it at each status update and while it waits for
// an image or a write: the image it waits for, the time spent going on, and a cancel once it has seen one.
struct RunStatus : WorkerStatus
{
    // Whether the two times mean anything yet: false in every phase reset, true from the first imported image on.
    bool ProgressShowRemaining = false;
    QString ProgressTimeRemaining;
    QString ProgressTimeElapsed;
};
