// The write step of a batch run: the destination, the adjustments and the writer of the output format, always
// through a temporary file that only reaches the destination when it is complete.
#include "engine/ThreadProcessImage.h"

#include "engine/ErrorReason.h"
#include "engine/OutputPlacement.h"
#include "files/FolderItemExtension_TempFiles.h"
#include "job/CoreEngine.h"
#include "job/FoundItemVBK.h"
#include "platform/codecs/GifWriter.h"
#include "platform/codecs/JpegWriter.h"
#include "platform/Exceptions.h"
#include "platform/SystemError.h"

#include <memory>

namespace {

// "Failed to save", the name in quotation marks and the end of the sentence; then the writer's or the system's
// reason, when one is known.
QString failedToSave(const FolderItem& destination, const QString& sentenceEnd, const QString& reason = {})
{
    return ErrorReason::Appended(
        QStringLiteral("Failed to save \"") + destination.DisplayName() + u'"' + sentenceEnd, reason);
}

QString notMoved(const QString& format)
{
    return QStringLiteral(" as ") + format
        + QStringLiteral(" because the temporary file could not be moved to the destination.");
}

void deleteIfPresent(FolderItem& file)
{
    FolderItemExtension::DiscardTempFileVBK(file);
}

// A write's temporary file goes with the last hold on it: the write job's own when it ends, or the pool's when a kill
// drops a write that never began.
struct LeftoverTemporary
{
    explicit LeftoverTemporary(const FolderItem& f)
        : file(f)
    {
    }
    ~LeftoverTemporary() { deleteIfPresent(file); }
    LeftoverTemporary(const LeftoverTemporary&) = delete;
    LeftoverTemporary& operator=(const LeftoverTemporary&) = delete;
    FolderItem file;
};

} // namespace

bool ThreadProcessImage::WriteImage(const FolderItem& source, PreparedImage& prepared, int index, int lastIndex)
{
    FinishPendingWrite();

    FolderItem temporary;
    try {
        bool cancelled = false;
        bool replacing = false;
        const FolderItem destination
            = PrepareToSave(source, prepared.format.kind, index, lastIndex, cancelled, replacing);
        if (cancelled) {
            RequestGUIUpdate(true);
            return false;
        }
        if (!destination)
            return true;
        // The output is recorded as made from this source: a later run of the same photo may replace it with Return.
        const OutputRecord::SourceKey madeFrom = OutputRecord::SourceKeyOf(source);
        const OutputRecord::MadeFrom recording(madeFrom);

        // Written beside its destination, so that the finished file is renamed into place, never copied.
        int error = 0;
        temporary = FolderItemExtension::GetTempFileBesideVBK(destination, &error);
        if (!temporary) {
            ErrorMessages.append(failedToSave(destination,
                QStringLiteral(" as a temporary working file could not be specified."), SystemError::Text(error)));
            return true;
        }

        // The adjustments ran ahead, on the pool's threads; what they threw is told now, in this image's turn.
        if (prepared.failure)
            std::rethrow_exception(prepared.failure);
        if (prepared.format.kind == CoreEngine::FormatGIF) {
            WriteGIF(prepared.gif, temporary, destination, replacing);
        } else if (prepared.encoded) {
            SaveEncodedImage(*prepared.encoded, temporary, destination, replacing);
        } else {
            StartWrite(
                source, prepared.item, prepared.picture, prepared.format, temporary, destination, replacing, madeFrom);
            return true; // the temporary file is the writer thread's now
        }
    } catch (const KilledUnwind&) {
        // Only a kill ends the run here; no half-written file stays behind.
        deleteIfPresent(temporary);
        throw;
    } catch (...) {
        AppendSkipped(source, std::current_exception());
    }
    // A temporary file still here belongs to a write or a move that failed: nobody could find or use it.
    deleteIfPresent(temporary);
    return true;
}

OutputPlacement::Placed ThreadProcessImage::PlaceOutput(
    FolderItem& temporary, const FolderItem& destination, bool replace)
{
    OutputPlacement::Placed placed = OutputPlacement::Place(temporary, destination, replace);
    if (placed.item)
        m_outputsPlaced.insert(placed.item.NativePath());
    return placed;
}

bool ThreadProcessImage::RefuseTooLargeForJPEG(const FolderItem& source, int index, int lastIndex)
{
    bool cancelled = false;
    bool replacing = false;
    const FolderItem destination
        = PrepareToSave(source, CoreEngine::FormatJPEG, index, lastIndex, cancelled, replacing);
    if (cancelled) {
        RequestGUIUpdate(true);
        return false;
    }
    if (destination)
        FailJPEGExport(destination, Codecs::JpegTooLargeErrorCode(), Codecs::JpegTooLargeReason());
    return true;
}

void ThreadProcessImage::StartWrite(const FolderItem& source, const std::shared_ptr<FoundItemVBK>& item,
    const PictureRef& picture, const OutputFormat& format, const FolderItem& temporary, const FolderItem& destination,
    bool replacing, const OutputRecord::SourceKey& madeFrom)
{
    const auto leftover = std::make_shared<LeftoverTemporary>(temporary);
    m_writer->Submit([this, source, item, picture, format, leftover, destination, replacing, madeFrom] {
        WriteOutcome outcome { source, nullptr };
        const OutputRecord::MadeFrom recording(madeFrom);
        try {
            if (format.kind == CoreEngine::FormatPNG || format.kind == CoreEngine::FormatJPEG
                || format.kind == CoreEngine::FormatTIFF)
                WriteWithWriter(*item, picture, format, leftover->file, destination, replacing);
            else
                WriteWithExporter(picture, format, leftover->file, destination, replacing);
        } catch (const KilledUnwind&) {
            throw; // an encode cut off by the kill: the worker unwinds where it takes this write back
        } catch (...) {
            outcome.failure = std::current_exception();
        }
        return outcome;
    });
}

void ThreadProcessImage::FinishPendingWrite()
{
    if (!m_writer || m_writer->Size() == 0)
        return;
    const WriteOutcome outcome = m_writer->TakeFront([this] { WhileWaiting(); }, kWaitRecheck);
    if (outcome.failure)
        AppendSkipped(outcome.source, outcome.failure);
}

void ThreadProcessImage::WriteGIF(
    const GIFRef& gif, FolderItem& temporary, const FolderItem& destination, bool replacing)
{
    QString reason;
    if (!gif || !GifWriter::SaveAsGIFMBS(temporary, gif, &reason)) {
        ErrorMessages.append(failedToSave(destination, QStringLiteral(" as GIF"), reason));
        return;
    }
    if (const OutputPlacement::Placed placed = PlaceOutput(temporary, destination, replacing); !placed.item)
        ErrorMessages.append(failedToSave(destination, notMoved(QStringLiteral("GIF")), placed.reason));
}

void ThreadProcessImage::WriteWithWriter(FoundItemVBK& item, const PictureRef& picture, const OutputFormat& format,
    FolderItem& temporary, const FolderItem& destination, bool replacing)
{
    if (format.kind == CoreEngine::FormatPNG)
        SaveImagePNG(picture, item, temporary, destination, replacing);
    else if (format.kind == CoreEngine::FormatJPEG)
        SaveImageJPEG(picture, item, temporary, destination, format.quality, replacing);
    else
        SaveImageTIFF(picture, item, temporary, destination, replacing);
}

void ThreadProcessImage::WriteWithExporter(const PictureRef& picture, const OutputFormat& format, FolderItem& temporary,
    const FolderItem& destination, bool replacing)
{
    const bool jpeg2000 = format.kind == CoreEngine::FormatJPEG2000;
    const QString formatName = jpeg2000 ? QStringLiteral("JPEG-2000") : QStringLiteral("QT Type");
    // Only JPEG 2000 has a quality; every other exporter format is written at its best.
    QString reason;
    if (!SaveImageQTType(
            picture, temporary, CoreEngine::FileType2QTCode(format.kind), jpeg2000 ? format.quality : 100, &reason)) {
        ErrorMessages.append(failedToSave(destination, QStringLiteral(" as ") + formatName + u'.', reason));
        return;
    }
    if (const OutputPlacement::Placed placed = PlaceOutput(temporary, destination, replacing); !placed.item)
        ErrorMessages.append(failedToSave(destination, notMoved(formatName), placed.reason));
}
