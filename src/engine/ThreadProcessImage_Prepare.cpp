// A batch run's work ahead of itself, on the pool's threads: each image imported, adjusted and, where its format is
// encoded in memory, encoded, before the run names it. Nothing here touches the run's published fields, its error
// list or the destination folder: what an image's work found is told in its turn by the run.
#include "engine/ThreadProcessImage.h"

#include "engine/AdjustImage.h"
#include "job/CoreEngine.h"
#include "job/FoundItemVBK.h"
#include "platform/Exceptions.h"
#include "platform/PictureOps.h"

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

qint64 ThreadProcessImage::PreparingBytes(int index) const
{
    if (TooLargeForJPEG(index))
        return 0;
    const QString path = SourceItem[size_t(index)].NativePath();
    const qint32 sourceType = FoundItemVBK::SourceTypeForFile(path);
    const OutputFormat format = ChooseOutputFormat(sourceType);
    // A size its header does not tell takes the whole budget.
    const std::optional<qint64> decoding = FoundItemVBK::DecodingBytes(path, ImportOptionsFor(format, sourceType));
    const std::optional<QSize> declared = FoundItemVBK::DeclaredSize(path);
    if (!decoding || !declared)
        return ReadAheadLimit(WorkPool::Shared().Threads());
    if (!UseSettings)
        return *decoding;
    const bool gif = sourceType == CoreEngine::FormatGIF;
    const AdjustingBytes adjusting = AdjustingBytesFor(*declared, gif, Settings, format.alphaCapable);
    // A decoder's own buffers are gone by the time the adjustments begin; a GIF's frames stay, and an animation
    // written as one gets a new model of adjusted frames beside them.
    if (!gif)
        return std::max(*decoding, adjusting.peak);
    const qint64 picture = PictureOps::NewImageFootprint(declared->width(), declared->height());
    const qint64 newFrames = ImportOptionsFor(format, sourceType).FirstFrameOnly
        ? 0
        : *decoding * adjusting.result / std::max<qint64>(1, picture);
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
    prepared.item = Import(source.NativePath(), ImportOptionsFor(ChooseOutputFormat(sourceType), sourceType));
    if (!prepared.item)
        return prepared;
    FoundItemVBK& item = *prepared.item;
    prepared.format = ChooseOutputFormat(item.SourceType);
    const OutputFormat& format = prepared.format;
    // The item keeps its metadata for the writers; the picture lives on in one place only.
    PictureRef picture = std::move(item.ImportedPicture);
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
            return prepared;
        }
        item.GIFData.reset(); // only an animation kept as one needs its frames
        if (UseSettings)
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
