// What a batch run tells its progress sheet: each image's progress and times, and, while the run waits for an
// image's work or for a write, the image it waits for, the time spent going on and a cancel it has seen.
#include "engine/ThreadProcessImage.h"

#include "engine/OutputNaming.h"
#include "job/FoundItemVBK.h"
#include "platform/Clock.h"

#include <cmath>

RunStatus ThreadProcessImage::ProgressOf(const FolderItem& source, int index, int lastIndex, double elapsed) const
{
    RunStatus progress;
    progress.ProgressMaximum = 100;
    // A run of one image has nothing to divide: it shows 0 until the end.
    progress.ProgressValue = lastIndex > 0 ? int(std::lround(double(index) / double(lastIndex) * 100.0)) : 0;
    progress.LastMajorStatus = QStringLiteral("Processing image... ") + source.DisplayName();
    progress.LastMinorStatus = QStringLiteral("Images processed: ") + QString::number(index + 1)
        + QStringLiteral(" of ") + QString::number(lastIndex + 1);
    progress.ProgressTimeRemaining = OutputNaming::GetDuration(elapsed / double(index + 1) * double(lastIndex - index));
    // The time spent is the run's until now, however long the image's work kept the run waiting.
    progress.ProgressTimeElapsed = OutputNaming::GetDuration(double(Clock::Ticks()) - ThreadBeganAtTicks);
    progress.ProgressShowRemaining = true;
    return progress;
}

void ThreadProcessImage::PostImageInHand(const FolderItem& source, int index, int lastIndex, double elapsed)
{
    // Posted only: the run's Status, and so every hand-over, keeps the status of the last image that loaded.
    if (m_cancelTold || !FoundItemVBK::DeclaredSize(source.NativePath()))
        return;
    PostStatus(ProgressOf(source, index, lastIndex, elapsed));
}

void ThreadProcessImage::SetCancellingStatus()
{
    Status.LastMajorStatus = QStringLiteral("Cancelling...");
    Status.LastMinorStatus = QStringLiteral("Please wait.");
    Status.ProgressMaximum = 0;
    Status.ProgressValue = 0;
}

void ThreadProcessImage::WhileWaiting()
{
    CheckPoint();
    if (!DestinationIsFolder)
        return;
    const QString spent = OutputNaming::GetDuration(double(Clock::Ticks()) - ThreadBeganAtTicks);
    if (Status.ProgressShowRemaining)
        Status.ProgressTimeElapsed = spent;
    if (AskedToStop && !m_cancelTold) {
        // What the stop before the next image will say; the image in hand is finished first.
        m_cancelTold = true;
        SetCancellingStatus();
        PostStatus();
        return;
    }
    const std::shared_ptr<const RunStatus> posted = PostedStatus();
    if (!posted || !posted->ProgressShowRemaining || posted->ProgressTimeElapsed == spent)
        return;
    RunStatus later = *posted;
    later.ProgressTimeElapsed = spent;
    PostStatus(std::move(later));
}
