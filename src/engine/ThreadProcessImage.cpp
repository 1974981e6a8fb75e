// The run body of the processing thread: a batch run into a destination folder, or the preview of one source.
#include "engine/ThreadProcessImage.h"

#include "engine/AdjustImage.h"
#include "engine/ErrorReason.h"
#include "engine/OutputNaming.h"
#include "engine/PreviewFailure.h"
#include "files/FolderItemExtension.h"
#include "files/SmartFolderItemVBK.h"
#include "job/CoreEngine.h"
#include "job/FoundItemVBK.h"
#include "job/SettingsRanges.h"
#include "platform/Clock.h"
#include "platform/codecs/JpegWriter.h"
#include "platform/codecs/ReaderReasons.h"
#include "platform/Exceptions.h"
#include "platform/LargeBuffer.h"
#include "platform/SystemError.h"
#include "platform/WorkPool.h"

#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace {

const QString kZeroDuration = QStringLiteral("00:00:00");

} // namespace

void ThreadProcessImage::RunBody()
{
    // Every step of the run, its estimates and its row-by-row path included, computes with the preset's numbers
    // within their controls' ranges, as the controls show them.
    Settings = SettingsRanges::Bounded(Settings);
    if (DestinationIsFolder && !CheckDestination()) {
        LeaveUnfinished();
        return;
    }

    CleanSourceList();

    PhaseReset(QStringLiteral("Processing..."));
    // Picture after picture of about the same size: each takes the memory of one before it.
    const LargeBuffer::Reuse reuse;
    const int lastIndex = int(SourceItem.size()) - 1;
    if (DestinationIsFolder) {
        const int threads = WorkPool::Shared().Threads();
        // Far enough ahead that the images after a long one keep every thread busy while the run waits for it.
        m_readAhead = std::make_unique<ReadAhead<PreparedImage>>(lastIndex + 1, ReadAheadLimit(threads),
            std::max(8, 12 * threads),
            ReadAhead<PreparedImage>::Work { [this](int index) { return EstimatePreparing(index); },
                [this](int index) { return PrepareImage(index); }, &ThreadProcessImage::HeldBytes });
        m_writer = std::make_unique<OrderedPool<WriteOutcome>>(1);
    }
    // However the run ends (a kill included), the work ahead is stopped and dropped, and the image being written is
    // finished before the owner can find the worker ended.
    const auto helpers = qScopeGuard([this] {
        m_readAhead.reset();
        m_writer.reset();
    });
    for (int index = 0; index <= lastIndex; ++index) {
        if (!ProcessImage(index, lastIndex))
            return;
        CheckPoint();
    }
    FinishPendingWrite();
    RequestGUIUpdate(true);
}

qint64 ThreadProcessImage::ReadAheadLimit(int threads)
{
    constexpr qint64 kMiB = 1024 * 1024;
    return std::clamp<qint64>(qint64(threads) * 32 * kMiB, 192 * kMiB, 416 * kMiB);
}

void ThreadProcessImage::PhaseReset(const QString& status)
{
    Status = RunStatus {};
    Status.LastMajorStatus = status;
    Status.ProgressTimeRemaining = kZeroDuration;
    Status.ProgressTimeElapsed = kZeroDuration;
    RequestGUIUpdate(true);
}

bool ThreadProcessImage::CheckDestination()
{
    PhaseReset(QStringLiteral("Configuring..."));
    ThreadBeganAtTicks = double(Clock::Ticks());
    // A missing folder counts as writable and as a folder here, so that it reaches the creation step; the creation
    // then tells whether it can be made.
    const bool exists = DestinationFolder.Exists();
    if (const int error = exists ? DestinationFolder.WriteAccessError() : 0) {
        ErrorMessages.append(
            ErrorReason::Appended(QStringLiteral("Destination is not writable."), SystemError::Text(error)));
        return false;
    }
    if (exists && !DestinationFolder.Directory()) {
        ErrorMessages.append(QStringLiteral("Destination is not a folder."));
        return false;
    }
    if (!exists) {
        DestinationFolder.CreateAsFolder();
        if (DestinationFolder.LastErrorCode() != 0) {
            ErrorMessages.append(ErrorReason::Appended(QStringLiteral("Destination could not be created (Error: ")
                    + QString::number(DestinationFolder.LastErrorCode()) + QStringLiteral(")."),
                DestinationFolder.LastErrorReason()));
            return false;
        }
    }
    return true;
}

void ThreadProcessImage::CleanSourceList()
{
    PhaseReset(QStringLiteral("Cleaning file list..."));
    // A file that has gone can take a while to look for (its folder is searched by its inode).
    for (const std::shared_ptr<SmartFolderItemVBK>& reference : std::exchange(SourceReferences, {})) {
        SourceItem.push_back(reference ? reference->GetFile() : FolderItem());
        CheckPoint();
    }
    for (int index = int(SourceItem.size()) - 1; index >= 0; --index) {
        const FolderItem& file = SourceItem[size_t(index)];
        if (file.IsNil() || !file.Exists()) {
            ErrorMessages.append(QStringLiteral("Source file ")
                + (file.IsNil() ? QString::number(index) : u'"' + file.Name() + u'"')
                + QStringLiteral(" could not be found!"));
            SourceItem.erase(SourceItem.begin() + index);
        }
        CheckPoint();
    }
}

bool ThreadProcessImage::ProcessImage(int index, int lastIndex)
{
    const FolderItem source = SourceItem[size_t(index)];
    // The time remaining shown while this image is worked on is reckoned from the images before it, import excluded.
    const double elapsed = double(Clock::Ticks()) - ThreadBeganAtTicks;
    if (DestinationIsFolder && AskedToStop) {
        SetCancellingStatus();
        RequestGUIUpdate(true);
        LeaveUnfinished();
        return false;
    }

    if (!DestinationIsFolder) {
        PreviewImage(source, index, lastIndex, elapsed);
        return true;
    }

    if (!m_readAhead->Done(index))
        PostImageInHand(source, index, lastIndex, elapsed);
    PreparedImage prepared = m_readAhead->Take(
        index, [this] { WhileWaiting(); }, kWaitRecheck);
    // What the image holds is given back once the run is done with it, whichever way it leaves.
    const auto release = qScopeGuard([this, index] { m_readAhead->Release(index); });
    if (prepared.tooLargeForJPEG) {
        FinishPendingWrite();
        PublishProgress(source, index, lastIndex, elapsed);
        return RefuseTooLargeForJPEG(source, index, lastIndex);
    }
    if (!prepared.item) {
        FinishPendingWrite();
        AppendFailedToLoad(source, prepared.loadFailure);
        return true;
    }
    if (!prepared.item->LoadDamage.isEmpty())
        AppendLoadedDamaged(source, prepared.item->LoadDamage);
    PublishProgress(source, index, lastIndex, elapsed);
    return WriteImage(source, prepared, index, lastIndex);
}

std::shared_ptr<FoundItemVBK> ThreadProcessImage::Import(
    const QString& path, const FoundItemVBK::ImportOptions& options, QString& reason)
{
    // Whatever goes wrong inside an importer makes this file a failed load, never the end of the run.
    std::shared_ptr<FoundItemVBK> item;
    try {
        item = std::make_shared<FoundItemVBK>(path, options);
    } catch (const KilledUnwind&) {
        throw;
    } catch (...) {
        reason = ErrorReason::OfImportException(std::current_exception());
        return nullptr;
    }
    if (item->FailedToLoad || !item->ImportedPicture) {
        reason = item->FailedToLoad ? item->LoadFailureReason : ReaderReasons::NoPicture();
        return nullptr;
    }
    return item;
}

bool ThreadProcessImage::TooLargeForJPEG(int index) const
{
    const QString path = SourceItem[size_t(index)].NativePath();
    if (ChooseOutputFormat(FoundItemVBK::SourceTypeForFile(path)).kind != CoreEngine::FormatJPEG)
        return false;
    const std::optional<QSize> declared = FoundItemVBK::DeclaredSize(path);
    if (!declared)
        return false;
    const std::optional<QSize> output = UseSettings ? AdjustedSize(*declared, Settings) : declared;
    return output && (output->width() > Codecs::kJpegMaxDimension || output->height() > Codecs::kJpegMaxDimension);
}

void ThreadProcessImage::SuspendForReason(int reason)
{
    FinishPendingWrite();
    ThreadVBK::SuspendForReason(reason);
}

void ThreadProcessImage::AppendFailedToLoad(const FolderItem& source, const QString& reason)
{
    ErrorMessages.append(ErrorReason::Appended(
        QStringLiteral("Failed to load file: ") + FolderItemExtension::UnixPathVBK(source, false), reason));
}

void ThreadProcessImage::AppendLoadedDamaged(const FolderItem& source, const QString& damage)
{
    // The output is written all the same, as far as the file could be read: the person learns which to look at.
    ErrorMessages.append(ErrorReason::Appended(QStringLiteral("Damaged file loaded as far as it could be read: ")
            + FolderItemExtension::UnixPathVBK(source, false),
        damage));
}

void ThreadProcessImage::PreviewImage(const FolderItem& source, int index, int lastIndex, double elapsed)
{
    QString reason;
    auto read = [&reason](const QString& path) -> std::optional<PreviewSourceCache::Source> {
        FoundItemVBK::ImportOptions options;
        options.SideBySide = true;
        const std::shared_ptr<FoundItemVBK> item = Import(path, options, reason);
        if (!item)
            return std::nullopt;
        return PreviewSourceCache::Source { std::move(item->ImportedPicture), item->SourceType };
    };
    const std::optional<PreviewSourceCache::Source> kept
        = SourceCache ? SourceCache->Get(source, read) : read(source.NativePath());
    if (!kept) {
        // The kept source's look-up finds a file gone before any reader is asked.
        AppendFailedToLoad(source, reason.isEmpty() && !source.Exists() ? SystemError::Text(ENOENT) : reason);
        return;
    }
    // A picture of this render's own: the steps that work in place copy the shared pixels before they change them.
    PictureRef picture = std::make_shared<Picture>(*kept->Image);
    PublishProgress(source, index, lastIndex, elapsed);
    const OutputFormat format = ChooseOutputFormat(kept->SourceType);

    // A preview that fails hands over no picture; what failed is told in its place.
    try {
        if (UseSettings)
            AdjustForOutput(source, picture, format.alphaCapable, true);
    } catch (const KilledUnwind&) {
        throw;
    } catch (...) {
        ErrorMessages.append(PreviewFailure::Reason(
            QSize(kept->Image->Width(), kept->Image->Height()), Settings, std::current_exception()));
        return;
    }
    DestinationScreenImage = picture->ToScreenImage();
    DestinationImage = std::move(picture);
    SuspendForReason(1);
}

void ThreadProcessImage::PublishProgress(const FolderItem& source, int index, int lastIndex, double elapsed)
{
    // A wait that saw the cancel has said so; the image in hand is finished without taking that back.
    if (m_cancelTold)
        return;
    Status = ProgressOf(source, index, lastIndex, elapsed);
    RequestGUIUpdate(false);
}

ThreadProcessImage::OutputFormat ThreadProcessImage::ChooseOutputFormat(qint32 sourceType) const
{
    using namespace CoreEngine;
    qint32 wanted = Settings.NewFormatKind;
    // A code from a damaged preset, like an unknown one, gives JPEG.
    if (wanted < FormatUnchanged || wanted > FormatQuickTimeImage)
        wanted = FormatJPEG;

    OutputFormat format;
    if (wanted == FormatUnchanged) {
        format.kind = sourceType >= FormatPNG && sourceType <= FormatQuickTimeImage ? sourceType : FormatJPEG;
        format.keepAnimation = Settings.NewFormatUnchangedGIFAnimations;
        format.quality = Settings.NewFormatUnchangedJPEGQuality;
    } else if (wanted == FormatJPEG || wanted == FormatJPEG2000) {
        format.kind = wanted;
        format.quality = Settings.NewFormatJPEGJPEGQuality;
    } else if (wanted == FormatGIF) {
        format.kind = FormatGIF;
        format.keepAnimation = Settings.NewFormatGIFGIFAnimations;
    } else {
        format.kind = wanted;
    }
    if (format.kind != FormatGIF)
        format.keepAnimation = false;
    format.quality = std::min(std::max(format.quality, 0), 100);
    format.alphaCapable = format.kind == FormatPNG || format.kind == FormatTIFF || format.kind == FormatPhotoshop
        || format.kind == FormatGIF;
    return format;
}

void ThreadProcessImage::AppendSkipped(const FolderItem& source, std::exception_ptr error)
{
    bool outOfMemory = false;
    try {
        std::rethrow_exception(error);
    } catch (const OutOfMemoryException&) {
        outOfMemory = true;
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    } catch (...) {
    }
    const QString reason = outOfMemory
        ? QStringLiteral(" as Tarnwick 2 ran out of memory. The image was too unusually large. You may need to use "
                         "another app like Preview.app to downscale this image first.")
        : QStringLiteral(" as an unknown error occured.");
    ErrorMessages.append(QStringLiteral("Skipped \"") + source.DisplayName() + u'"' + reason);
}

void ThreadProcessImage::AdjustForOutput(const FolderItem&, PictureRef& picture, bool alphaCapable, bool smoothScaling)
{
    // On whichever thread it runs, it stops when the work it belongs to is abandoned.
    AdjustImage(picture, Settings, alphaCapable, smoothScaling, [] { Interruption::Point(); });
}
