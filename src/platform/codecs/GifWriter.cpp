/*
 * Validates a GIF model completely, then streams it through giflib into an output file. Write
 * resolves the global colour table once and gives the same Table to checkModel and to Encoder,
 * which relies on the checks for pixel counts and ranges and does not repeat them. Encoder puts
 * the screen first and then the blocks in model order, stopping at the first giflib failure. Write
 * keeps hold of the giflib handle, takes the error code from it and closes it before finishing the
 * file.
 */
#include "platform/codecs/GifWriter.h"

#include "platform/codecs/GifCodec.h"
#include "platform/codecs/WriterFile.h"
#include "platform/Interruption.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kMaxField = 65535; // sizes and offsets are 16-bit fields
constexpr int kMaxSubBlock = 255;

// Colour maps come from giflib's allocator, so they have to go back through its own function.
struct MapFree
{
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using MapPtr = std::unique_ptr<ColorMapObject, MapFree>;

// A colour table as the file stores it: its entries padded with black to a power of two, at least 2^depth when
// the model's depth is one that holds them.
struct Table
{
    // Borrowed from the model, which must outlive the table. Null means that there is no table to
    // write.
    const GifPaletteMBS* palette = nullptr;
    int bits = 0;
    bool sorted = false;

    // Needs a palette, and relies on tableOf for bits large enough to hold it. Five entries with
    // bits 3 give eight colours, the last three black. giflib copies the array, so the vector may
    // go; null when giflib cannot allocate.
    MapPtr map() const
    {
        std::vector<GifColorType> colors(size_t(1) << bits, GifColorType { 0, 0, 0 });
        for (int i = 0; i < palette->Count(); ++i) {
            const quint32 rgb = palette->Value(i);
            colors[size_t(i)] = GifColorType { GifByteType(rgb >> 16), GifByteType(rgb >> 8), GifByteType(rgb) };
        }
        MapPtr map(GifMakeMapObject(int(colors.size()), colors.data()));
        if (map)
            map->SortFlag = sorted;
        return map;
    }
};

// The table when the palette can be written, else one without a palette.
Table tableOf(bool present, const GifPaletteRef& palette, int depth, bool sorted)
{
    if (!present || !palette || palette->Count() == 0 || palette->Count() > 256)
        return {};
    // A depth that is out of range or too small is dropped and the smallest fit is searched from
    // 1. Five entries with depth 8 keep 8 bits (256 slots); with depth 2 they end at 3 bits (8
    // slots). Since the count is at most 256, bits never passes 8.
    int bits = depth >= 1 && depth <= 8 && (1 << depth) >= palette->Count() ? depth : 1;
    while ((1 << bits) < palette->Count())
        ++bits;
    return { palette.get(), bits, sorted };
}

bool inField(int value)
{
    return value >= 0 && value <= kMaxField;
}

// Why the model cannot be written as it is; empty when it can.
QString checkModel(const GIFMBS& gif, const Table& global)
{
    const GifScreenMBS* screen = gif.Screen.get();
    if (!screen || !inField(screen->Width) || !inField(screen->Height))
        return QStringLiteral("The logical screen is missing or out of range");
    // tableOf answers an oversized palette with an empty table, which would silently drop it from
    // the file, so it is refused here.
    if (screen->HasPalette && screen->Palette && screen->Palette->Count() > 256)
        return QStringLiteral("The global colour table has more than 256 entries");
    bool anyFrame = false;
    for (int i = 0; i < gif.Count(); ++i) {
        const GifBlockRef block = gif.Block(i);
        if (block && block->Intro == GifBlockMBS::kExtensionIntro && block->Extension) {
            const GifExtensionMBS& extension = *block->Extension;
            if (extension.Marker < 0 || extension.Marker > 255)
                return QStringLiteral("Block %1: an extension label out of range").arg(i);
            for (const GifDataMBS& data : extension.Data)
                if (data.Length() > kMaxSubBlock)
                    return QStringLiteral("Block %1: a data sub-block of more than 255 bytes").arg(i);
        }
        if (!block || block->Intro != GifBlockMBS::kImageIntro || !block->Picture)
            continue;
        const GifPictureMBS& frame = *block->Picture;
        if (frame.Width < 1 || frame.Height < 1 || !inField(frame.Width) || !inField(frame.Height)
            || !inField(frame.Left) || !inField(frame.Top))
            return QStringLiteral("Block %1: the frame's size or offset is out of range").arg(i);
        // The product is taken in qsizetype because two 16-bit sides can overflow an int. putFrame
        // copies whole rows on the strength of this check.
        if (frame.Data.size() != qsizetype(frame.Width) * frame.Height)
            return QStringLiteral("Block %1: the frame's pixels do not fill it").arg(i);
        // A frame that claims its own table must have a usable one; otherwise tableOf would return
        // none and the frame would fall back to the global colours.
        if (frame.HasPalette && (!frame.Palette || frame.Palette->Count() == 0 || frame.Palette->Count() > 256))
            return QStringLiteral("Block %1: the frame's colour table is empty or too large").arg(i);
        const Table local = tableOf(frame.HasPalette, frame.Palette, frame.PaletteDepth, frame.Sorted);
        const GifPaletteMBS* palette = local.palette ? local.palette : global.palette;
        if (!palette)
            return QStringLiteral("Block %1: the frame has no colour table").arg(i);
        const auto* pixels = reinterpret_cast<const uchar*>(frame.Data.constData());
        // The frame has at least one pixel by now, so the range is not empty and the result can be
        // dereferenced.
        const uchar highest = *std::max_element(pixels, pixels + frame.Data.size());
        // Compared with the real entry count, not the padded one: with five entries stored as
        // eight, indexes 5 to 7 are refused although the file has slots for them.
        if (highest >= palette->Count())
            return QStringLiteral("Block %1: a pixel index outside the colour table").arg(i);
        anyFrame = true;
    }
    return anyFrame ? QString() : QStringLiteral("No frame");
}

// giflib's output callback. It returns the bytes really written, and giflib takes a count short of
// the length as a write error. A negative length is clamped to 0 before it becomes a size_t.
int writeToFile(GifFileType* gif, const GifByteType* data, int length)
{
    return int(std::fwrite(data, 1, size_t(std::max(length, 0)), static_cast<std::FILE*>(gif->UserData)));
}

// Keeps only references, so the model and the global table must outlive it. It does not close the
// giflib handle; that stays with Write.
class Encoder
{
public:
    Encoder(GifFileType* gif, const GIFMBS& model, const Table& global)
        : m_gif(gif)
        , m_model(model)
        , m_global(global)
    {
    }

    bool run()
    {
        // Has to precede the screen descriptor, because giflib writes the version signature along
        // with it.
        EGifSetGifVersion(m_gif, true);
        const GifScreenMBS& screen = *m_model.Screen;
        MapPtr globalMap = m_global.palette ? m_global.map() : nullptr;
        if (m_global.palette && !globalMap)
            return false;
        // giflib takes the aspect byte from the handle while it writes the screen descriptor, so
        // it is set first.
        m_gif->AspectByte = GifByteType(screen.Aspect);
        const int resolution = screen.ColorResolution >= 1 && screen.ColorResolution <= 8 ? screen.ColorResolution : 8;
        // The background must index the padded table; without a global table, or outside it, 0 is
        // written.
        const int background
            = globalMap && screen.BackgroundColor >= 0 && screen.BackgroundColor < globalMap->ColorCount
            ? screen.BackgroundColor
            : 0;
        if (EGifPutScreenDesc(m_gif, screen.Width, screen.Height, resolution, background, globalMap.get()) != GIF_OK)
            return false;
        for (int i = 0; i < m_model.Count(); ++i) {
            const GifBlockRef block = m_model.Block(i);
            if (!block)
                continue;
            if (block->Intro == GifBlockMBS::kExtensionIntro && block->Extension && !putExtension(*block->Extension))
                return false;
            if (block->Intro == GifBlockMBS::kImageIntro && block->Picture && !putFrame(*block->Picture))
                return false;
        }
        return true;
    }

private:
    bool putExtension(const GifExtensionMBS& extension)
    {
        if (EGifPutExtensionLeader(m_gif, extension.Marker) != GIF_OK)
            return false;
        // In the file a zero-length sub-block ends the extension, so an empty one in the middle
        // would cut off the data after it. The trailer call writes the real terminator.
        for (const GifDataMBS& data : extension.Data)
            if (data.Length() > 0 && EGifPutExtensionBlock(m_gif, data.Length(), data.DataMemory.constData()) != GIF_OK)
                return false;
        return EGifPutExtensionTrailer(m_gif) == GIF_OK;
    }

    // Puts the image descriptor first and then exactly Height rows of Width pixels, the amount
    // giflib expects after that descriptor.
    bool putFrame(const GifPictureMBS& frame)
    {
        const Table local = tableOf(frame.HasPalette, frame.Palette, frame.PaletteDepth, frame.Sorted);
        MapPtr localMap = local.palette ? local.map() : nullptr;
        if (local.palette && !localMap)
            return false;
        // giflib keeps its own copy of the last local table and drops it without freeing it when a frame without
        // one follows; free it first.
        if (!localMap && m_gif->Image.ColorMap) {
            GifFreeMapObject(m_gif->Image.ColorMap);
            m_gif->Image.ColorMap = nullptr;
        }
        if (EGifPutImageDesc(m_gif, frame.Left, frame.Top, frame.Width, frame.Height, frame.Interlace, localMap.get())
            != GIF_OK)
            return false;
        // The library masks the row it is given in place, so it gets a copy: the model's pixels may be shared.
        const auto* pixels = reinterpret_cast<const GifPixelType*>(frame.Data.constData());
        std::vector<GifPixelType> row(size_t(frame.Width));
        const auto putRow = [&](int y) {
            // May throw. It runs between library calls, so the exception passes through C++ frames
            // only and reaches the handler in Write.
            Interruption::Point();
            // The row offset is widened because a large frame exceeds an int: row 50000 of a
            // 60000-wide frame starts at 3,000,000,000.
            std::copy_n(pixels + qsizetype(y) * frame.Width, frame.Width, row.begin());
            return EGifPutLine(m_gif, row.data(), frame.Width) == GIF_OK;
        };
        return GifCodec::ForEachStoredRow(frame.Height, frame.Interlace, putRow);
    }

    GifFileType* m_gif;
    const GIFMBS& m_model;
    const Table& m_global;
};

} // namespace

namespace GifWriter {

Codecs::WriteResult Write(const QString& path, const GIFMBS& gif)
{
    const GifScreenMBS* screen = gif.Screen.get();
    const Table global
        = screen ? tableOf(screen->HasPalette, screen->Palette, screen->PaletteDepth, screen->Sorted) : Table {};
    // Comes before the output is opened, since opening creates or truncates the file.
    QString reason = checkModel(gif, global);
    if (!reason.isEmpty())
        return Codecs::WriteResult::Failed(reason);

    Codecs::WriterFile::Output file(path, &reason);
    if (!file)
        return Codecs::WriteResult::Failed(reason);
    int error = 0;
    GifFileType* encoder = EGifOpen(file.Stream(), writeToFile, &error);
    bool written = false;
    try {
        // When EGifOpen returned null, run is skipped and error keeps the code that EGifOpen
        // stored.
        written = encoder && Encoder(encoder, gif, global).run();
    } catch (const Interruption::Interrupted&) {
        // Only run can throw this, so the encoder is not null here. It is closed to free it before
        // the interruption goes on to the caller.
        EGifCloseFile(encoder, &error);
        throw;
    }
    // Read before the close below, which frees the handle that holds the code.
    if (!written && encoder)
        error = encoder->Error;
    // Closing writes the trailer; it frees the encoder whatever happens.
    int closeError = 0;
    // A failed close counts only when everything before it succeeded, so an earlier error is not
    // replaced by a later one.
    if (encoder && EGifCloseFile(encoder, &closeError) != GIF_OK && written) {
        written = false;
        error = closeError;
    }
    if (written)
        return file.Finish();
    const QString library = GifCodec::Reason(error);
    // The failure is put together before the file is finished, and the result of Finish is dropped
    // so that the encoder's reason is the one returned.
    const Codecs::WriteResult failed
        = file.EncoderFailed(library.isEmpty() ? QStringLiteral("The GIF encoder failed") : library);
    file.Finish();
    return failed;
}

// A null model or nil file fails with an empty reason. On success the caller's reason string is
// left as it was.
bool SaveAsGIFMBS(const FolderItem& file, const GIFRef& gif, QString* reason)
{
    const Codecs::WriteResult written
        = gif && !file.IsNil() ? Write(file.NativePath(), *gif) : Codecs::WriteResult::Failed(QString());
    if (!written && reason)
        *reason = written.reason;
    return written.ok;
}

} // namespace GifWriter
