// A batch run's work ahead of itself, on the pool's threads: each image imported, adjusted and, where its format is
// encoded in memory, encoded, before the run names it. Nothing here touches the run's published fields, its error
// list or the destination folder: what an image's work found is told in its turn by the run.
#include "engine/ThreadProcessImage.h"

#include "engine/AdjustImage.h"
#include "engine/AdjustingRows.h"
#include "engine/PictureExtensions.h"
#include "job/CoreEngine.h"
#include "job/FoundItemVBK.h"
#include "platform/Exceptions.h"
#include "platform/FreedMemory.h"
#include "platform/PictureOps.h"

#include <algorithm>

namespace {

qint64 gifBytes(const GIFMBS& gif)
{
    qint64 bytes = 0;
    for (int i = 0; i < gif.Count(); ++i)
        if (const GifBlockRef& block = gif.Block(i); block && block->Picture)
            bytes += block->Picture->Data.size();
    return bytes;
}

} // namespace

FoundItemVBK::ImportOptions ThreadProcessImage::ImportOptionsFor(const OutputFormat& format, qint32 sourceType)
{
    FoundItemVBK::ImportOptions options;
    // Only an animation written as one needs a GIF's later frames.
    options.FirstFrameOnly
        = !(format.kind == CoreEngine::FormatGIF && sourceType == CoreEngine::FormatGIF && format.keepAnimation);
    return options;
}

bool ThreadProcessImage::AdjustsRows(const OutputFormat& format, qint32 sourceType) const
{
    // GIF output scales without smoothing, which is not done row by row.
    return UseSettings && sourceType == CoreEngine::FormatJPEG && format.kind != CoreEngine::FormatGIF;
}

ThreadProcessImage::PreparingEstimate ThreadProcessImage::EstimatePreparing(int index) const
{
    if (TooLargeForJPEG(index))
        return {};
    const QString path = SourceItem[size_t(index)].NativePath();
    const qint32 sourceType = FoundItemVBK::SourceTypeForFile(path);
    const OutputFormat format = ChooseOutputFormat(sourceType);
    const qint64 bytes = PreparingBytes(path, sourceType, format);
    // The time an image's work takes goes mostly to its decoding, which grows as a whole decode's memory does (a
    // progressive file's coefficient arrays cost as much time as its pixels).
    const std::optional<qint64> wholeDecode = FoundItemVBK::DecodingBytes(path, ImportOptionsFor(format, sourceType));
    return { bytes, wholeDecode.value_or(bytes) };
}

qint64 ThreadProcessImage::PreparingBytes(const QString& path, qint32 sourceType, const OutputFormat& format) const
{
    FoundItemVBK::ImportOptions options = ImportOptionsFor(format, sourceType);
    const std::optional<QSize> declared = FoundItemVBK::DeclaredSize(path);
    const bool rows = declared && AdjustsRows(format, sourceType) && AdjustingRows::Applies(*declared, Settings, true)
        && FoundItemVBK::ReadsRows(path);
    if (rows)
        options.Rows = [](QSize) { return nullptr; }; // counted as rows, not given any
    // A size its header does not tell takes the whole budget.
    const std::optional<qint64> decoding = FoundItemVBK::DecodingBytes(path, options);
    if (!decoding || !declared)
        return ReadAheadLimit(WorkPool::Shared().Threads());
    if (!UseSettings)
        return *decoding;
    const bool gif = sourceType == CoreEngine::FormatGIF;
    const AdjustingBytes adjusting = rows ? AdjustingBytes { AdjustingRows::HeldBytes(*declared, Settings, true),
        PictureOps::NewImageFootprint(PictureExtensions::ScaledSize(Settings, *declared).width(),
            PictureExtensions::ScaledSize(Settings, *declared).height()) }
                                          : AdjustingBytesFor(*declared, gif, Settings, format.alphaCapable);
    // The encoding in memory beside the adjusted picture: a photo's JPEG takes well under a quarter of its pixels'
    // bytes (six bits a pixel at quality 100), a PNG their bytes at most.
    const qint64 encoded = format.kind == CoreEngine::FormatPNG ? adjusting.result
        : format.kind == CoreEngine::FormatJPEG                 ? adjusting.result / 4
                                                                : 0;
    const qint64 encoding = adjusting.result + encoded;
    // Rows read into the adjustments hold the decoder's buffers and the adjusted picture at once.
    if (rows)
        return std::max(*decoding + adjusting.peak, encoding);
    // A decoder's own buffers are gone by the time the adjustments begin; a GIF's frames stay, and an animation
    // written as one gets a new model of adjusted frames beside them.
    if (!gif)
        return std::max({ *decoding, adjusting.peak, encoding });
    const qint64 picture = PictureOps::NewImageFootprint(declared->width(), declared->height());
    const qint64 newFrames = options.FirstFrameOnly ? 0 : *decoding * adjusting.result / std::max<qint64>(1, picture);
    return *decoding + newFrames + adjusting.peak;
}

ThreadProcessImage::PreparedImage ThreadProcessImage::PrepareImage(int index)
{
    const FolderItem& source = SourceItem[size_t(index)];
    PreparedImage prepared;
    if (TooLargeForJPEG(index)) {
        prepared.tooLargeForJPEG = true;
        return prepared;
    }
    const qint32 sourceType = FoundItemVBK::SourceTypeForFile(source.NativePath());
    const OutputFormat expected = ChooseOutputFormat(sourceType);
    FoundItemVBK::ImportOptions options = ImportOptionsFor(expected, sourceType);
    // Where every step works row by row, the rows go from the decoder through the adjustments: only the adjusted
    // picture is held.
    bool adjusted = false;
    std::exception_ptr rowsFailure;
    if (AdjustsRows(expected, sourceType))
        options.Rows = [&](QSize size) -> std::unique_ptr<PictureRows> {
            if (!AdjustingRows::Applies(size, Settings, true))
                return nullptr;
            adjusted = true;
            return std::make_unique<AdjustingRows>(size, Settings, true, rowsFailure);
        };
    prepared.item = Import(source.NativePath(), options, prepared.loadFailure);
    if (!prepared.item)
        return prepared;
    FoundItemVBK& item = *prepared.item;
    prepared.format = ChooseOutputFormat(item.SourceType);
    const OutputFormat& format = prepared.format;
    // The item keeps its metadata for the writers; the picture lives on in one place only.
    PictureRef picture = std::move(item.ImportedPicture);
    if (rowsFailure) {
        prepared.failure = rowsFailure;
        return prepared;
    }
    // What fails here counts only once the image has a destination, as if it had run after the question about its
    // name; only an interruption leaves at once.
    try {
        if (format.kind == CoreEngine::FormatGIF) {
            if (item.SourceType == CoreEngine::FormatGIF && format.keepAnimation) {
                picture.reset();
                prepared.gif = GIFMakeNew_PreserveAnimation(item.GIFData, source);
            } else {
                if (UseSettings)
                    AdjustForOutput(source, picture, format.alphaCapable, false);
                prepared.gif = GIFMakeNew(picture);
            }
            item.GIFData.reset();
            // Or a run of animations holds the frames of every one its pool threads have made.
            FreedMemory::GiveBack();
            return prepared;
        }
        item.GIFData.reset(); // only an animation kept as one needs its frames
        if (UseSettings && !adjusted)
            AdjustForOutput(source, picture, format.alphaCapable, true);
        if (format.kind == CoreEngine::FormatJPEG)
            prepared.encoded = EncodeJPEG(Checked(picture), item, format.quality);
        else if (format.kind == CoreEngine::FormatPNG)
            prepared.encoded = EncodePNG(Checked(picture), item);
        else
            prepared.picture = std::move(picture);
    } catch (const KilledUnwind&) {
        throw;
    } catch (...) {
        prepared.failure = std::current_exception();
    }
    return prepared;
}

qint64 ThreadProcessImage::HeldBytes(const PreparedImage& prepared)
{
    qint64 bytes = prepared.item ? prepared.item->HeldBytes() : 0;
    if (prepared.picture)
        bytes += PictureOps::Footprint(*prepared.picture);
    if (prepared.encoded)
        bytes += qint64(prepared.encoded->bytes.size);
    if (prepared.gif)
        bytes += gifBytes(*prepared.gif);
    return bytes;
}
