#include "platform/codecs/PngReader.h"

#include "platform/codecs/PngCodec.h"
#include "platform/codecs/ReaderFile.h"
#include "platform/codecs/ReaderLimits.h"
#include "platform/codecs/ReaderPixels.h"
#include "platform/codecs/ReaderReasons.h"
#include "platform/codecs/RowReducer.h"
#include "platform/Exceptions.h"
#include "platform/Interruption.h"

#include <algorithm>
#include <csetjmp>
#include <vector>

namespace {

constexpr png_alloc_size_t kMaxChunkBytes = 8'000'000; // a profile chunk, decompressed
// Ancillary chunks that libpng may keep, and inflate, by the hundred; the program takes nothing from them.
constexpr png_byte kSkippedChunks[] = "tEXt\0zTXt\0iTXt\0sPLT\0eXIf";
constexpr int kSkippedChunkCount = 5;
constexpr png_uint_32 kMaxKeptChunks = 64; // any other kept chunk

struct PngDecoder
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngErrorState err;
};

// The setjmp wrappers: each returns false when libpng raised an error during its calls.

bool readInfo(PngDecoder* d, std::FILE* file, png_uint_32 maxSide)
{
    if (setjmp(png_jmpbuf(d->png)))
        return false;
    png_init_io(d->png, file);
    png_set_user_limits(d->png, maxSide, maxSide);
    png_set_chunk_malloc_max(d->png, kMaxChunkBytes);
    png_set_chunk_cache_max(d->png, kMaxKeptChunks);
    png_set_keep_unknown_chunks(d->png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, kSkippedChunkCount);
    png_set_crc_action(d->png, PNG_CRC_WARN_USE, PNG_CRC_QUIET_USE);
    png_set_benign_errors(d->png, 1);
    png_read_info(d->png, d->info);
    return true;
}

// Asks for 8-bit pixels in the byte order of QImage's 32-bit formats, alpha or a filler in the fourth byte.
bool setTransforms(PngDecoder* d, bool alpha, int* passes)
{
    if (setjmp(png_jmpbuf(d->png)))
        return false;
    png_set_expand(d->png);
    png_set_strip_16(d->png);
    png_set_gray_to_rgb(d->png);
    if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        png_set_bgr(d->png);
        if (!alpha)
            png_set_filler(d->png, 0xFF, PNG_FILLER_AFTER);
    } else {
        png_set_swap_alpha(d->png);
        if (!alpha)
            png_set_filler(d->png, 0xFF, PNG_FILLER_BEFORE);
    }
    *passes = png_set_interlace_handling(d->png);
    png_read_update_info(d->png, d->info);
    return true;
}

bool readOneRow(PngDecoder* d, uchar* row)
{
    if (setjmp(png_jmpbuf(d->png)))
        return false;
    png_read_row(d->png, row, nullptr);
    return true;
}

// Reads every pass of the rows into the picture; returns the rows read, all passes counted.
int readAll(PngDecoder& d, QImage& image, int passes)
{
    int rowsDone = 0;
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < image.height(); ++y, ++rowsDone) {
            Interruption::Point();
            if (!readOneRow(&d, image.scanLine(y)))
                return rowsDone;
        }
    return rowsDone;
}

// Reads the rows one at a time into the smaller picture; returns the rows read.
int readReduced(PngDecoder& d, QImage& small, int width, int height, int factor)
{
    std::vector<uchar> row(size_t(width) * 4);
    RowReducer reducer(small, width, height, factor);
    while (reducer.RowsDone() < height) {
        Interruption::Point();
        if (!readOneRow(&d, row.data()))
            break;
        reducer.AddRow(row.data());
    }
    return reducer.RowsDone();
}

void takeProfile(const PngDecoder& d, PngImage& out)
{
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    if (!png_get_iCCP(d.png, d.info, &name, &compression, &profile, &length) || !profile)
        return;
    out.HasProfile = true;
    out.ProfileName = QByteArray(name ? name : "");
    out.ProfileCompression = compression;
    out.Profile = QByteArray(reinterpret_cast<const char*>(profile), qsizetype(length));
}

bool decodePng(PngDecoder& d, std::FILE* file, PngImage& out, QString& reason, QSize reduceFor, bool headerOnly)
{
    // A header read tells whatever size the file declares; a decode refuses a side over the budget's at once.
    if (!readInfo(&d, file, headerOnly ? PNG_UINT_31_MAX : png_uint_32(Picture::kMaxSide)))
        return false;
    const png_uint_32 width = png_get_image_width(d.png, d.info);
    const png_uint_32 height = png_get_image_height(d.png, d.info);
    out.Width = int(width);
    out.Height = int(height);
    out.BitDepth = png_get_bit_depth(d.png, d.info);
    out.ColorType = png_get_color_type(d.png, d.info);
    out.InterlaceType = png_get_interlace_type(d.png, d.info);
    takeProfile(d, out);
    const bool alpha = (out.ColorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(d.png, d.info, PNG_INFO_tRNS);
    out.HasTransparency = alpha;
    if (headerOnly)
        return true;
    if (!Picture::WithinBudget(width, height)) {
        reason = ReaderReasons::OverBudget(width, height);
        return false;
    }
    // The filtered rows as stored, a filter byte each, must fit into the file at deflate's best ratio.
    const qint64 storedBytes = qint64(height) * (qint64(png_get_rowbytes(d.png, d.info)) + 1);
    if (!ReaderLimits::CanHold(ReaderFile::Size(file), storedBytes, ReaderLimits::kDeflateBytesPerByte)) {
        reason = ReaderReasons::FarTooSmall(width, height);
        return false;
    }

    int passes = 1;
    if (!setTransforms(&d, alpha, &passes))
        return false;
    out.Interlacing = passes;
    // An interlaced picture fills every row in each pass: only a single pass can be reduced row by row.
    const int factor = passes == 1 ? ReaderPixels::ReductionFor(int(width), int(height), reduceFor, 1 << 12) : 1;
    QImage image(int((width + factor - 1) / factor), int((height + factor - 1) / factor),
        alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        throw OutOfMemoryException(QStringLiteral("Could not allocate the picture"));
    if (png_get_rowbytes(d.png, d.info) != png_size_t(width) * 4) {
        reason = QStringLiteral("Unexpected row layout");
        return false;
    }
    if (factor > 1) {
        const int rowsDone = readReduced(d, image, int(width), int(height), factor);
        if (rowsDone == 0)
            return false;
        out.Damaged = rowsDone < int(height);
        if (out.Damaged)
            ReaderPixels::FillDamagedRows(image, (rowsDone + factor - 1) / factor);
    } else {
        if (passes > 1)
            ReaderPixels::FillDamagedRows(image, 0); // a broken-off interlaced image leaves holes in every row
        const int rowsDone = readAll(d, image, passes);
        if (rowsDone < int(height) * passes) {
            if (rowsDone == 0)
                return false;
            out.Damaged = true;
            if (passes == 1)
                ReaderPixels::FillDamagedRows(image, rowsDone);
        }
    }
    QImage mask = alpha ? ReaderPixels::TakeAlphaAsMask(image) : QImage();
    out.Image = Picture::FromImage(std::move(image), std::move(mask));
    return true;
}

} // namespace

bool PngReader::Decode(const QString& path, PngImage& out, QString& reason, QSize reduceFor, bool headerOnly)
{
    out = PngImage();
    ReaderFile::FilePtr file = ReaderFile::OpenStream(path, reason);
    if (!file)
        return false;
    PngDecoder d;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d.err, PngCodec::OnError, PngCodec::OnWarning);
    if (d.png)
        d.info = png_create_info_struct(d.png);
    if (!d.info) {
        png_destroy_read_struct(&d.png, nullptr, nullptr);
        reason = QStringLiteral("There was not enough memory to read the picture");
        return false;
    }
    bool ok = false;
    try {
        ok = decodePng(d, file.get(), out, reason, reduceFor, headerOnly);
    } catch (...) {
        png_destroy_read_struct(&d.png, &d.info, nullptr);
        throw;
    }
    // The library's "Read Error" of a file that ended says too little.
    const QString broken = std::feof(file.get()) ? ReaderReasons::CutShort() : PngCodec::Reason(d.err);
    if (!ok && reason.isEmpty())
        reason = broken;
    png_destroy_read_struct(&d.png, &d.info, nullptr);
    if (!ok)
        out = PngImage();
    else if (out.Damaged)
        out.Damage = broken;
    return ok;
}
