/*
 * Develops a camera raw file into a Picture with LibRaw. Read loads the bytes, checks the header's
 * sizes against the pixel budget and the file's length, and only then unpacks and processes;
 * toRgb32 repacks the result. The order keeps memory low: the costly steps come after the
 * refusals, and LibRaw's processor is released before the final image is allocated. DecodingBytes
 * stops at the header to estimate that memory.
 */
#include "platform/codecs/RawReader.h"

#include "platform/codecs/ReaderFile.h"
#include "platform/codecs/ReaderLimits.h"
#include "platform/codecs/ReaderReasons.h"
#include "platform/Exceptions.h"
#include "platform/Interruption.h"

#include <QFile>

#include <libraw/libraw.h>

#include <cstdio>
#include <memory>

namespace {

// Raw files of today's cameras stay far below this.
constexpr qint64 kMaxRawFileBytes = qint64(1) << 30;
// LibRaw's own allocations for one file, in megabytes: a raw picture at the budget with its working copies.
constexpr unsigned kMaxRawMemoryMB = 4096;

// dcraw_clear_mem is static, so a developed image can be freed after the LibRaw object that made
// it is gone.
struct ImageFree
{
    void operator()(libraw_processed_image_t* image) const { LibRaw::dcraw_clear_mem(image); }
};

QString libRawReason(int code)
{
    // The file is read from memory: an input/output error is a read past its end.
    if (code == LIBRAW_IO_ERROR)
        return ReaderReasons::CutShort();
    return QString::fromLatin1(libraw_strerror(code));
}

// The samples are packed without row padding, so one pointer runs through the whole bitmap. One or
// two colours give a grey from the first; beyond three, the rest are skipped.
QImage toRgb32(const libraw_processed_image_t& developed)
{
    QImage image(developed.width, developed.height, QImage::Format_RGB32);
    if (image.isNull())
        throw OutOfMemoryException(QStringLiteral("Could not allocate the picture"));
    const int colors = developed.colors;
    const uchar* in = developed.data;
    for (int y = 0; y < image.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x, in += colors)
            out[x] = colors >= 3 ? qRgb(in[0], in[1], in[2]) : qRgb(in[0], in[0], in[0]);
    }
    return image;
}

} // namespace

namespace RawReader {

PictureRef Read(const QString& path, QString& reason)
{
    QByteArray bytes;
    if (!ReaderFile::ReadAll(path, bytes, reason, kMaxRawFileBytes))
        return nullptr;
    // LibRaw's processor holds large tables: it lives on the heap.
    auto raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
    libraw_output_params_t& params = raw->imgdata.params;
    params.use_camera_wb = 1;
    params.output_bps = 8;
    params.output_color = 1; // sRGB
    params.max_raw_memory_mb = kMaxRawMemoryMB;
    // LibRaw asks between the steps of its work; a non-zero answer cancels it.
    const Interruption::Check check = Interruption::Current();
    raw->set_progress_handler(
        [](void* data, LibRaw_progress, int, int) {
            return Interruption::Requested(*static_cast<const Interruption::Check*>(data)) ? 1 : 0;
        },
        const_cast<Interruption::Check*>(&check));
    // LibRaw reads from this buffer without copying it, so bytes must stay untouched until raw is
    // released.
    int code = raw->open_buffer(bytes.data(), size_t(bytes.size()));
    if (code != LIBRAW_SUCCESS) {
        reason = libRawReason(code);
        return nullptr;
    }
    const libraw_image_sizes_t& sizes = raw->imgdata.sizes;
    const qint64 width = sizes.width, height = sizes.height;
    if (!Picture::WithinBudget(width, height) || width == 0 || height == 0) {
        reason = width == 0 || height == 0 ? ReaderReasons::NoPicture() : ReaderReasons::OverBudget(width, height);
        return nullptr;
    }
    // Measured on the whole sensor, borders included: 1,000 bytes may declare at most 16,384,000
    // photosites.
    if (!ReaderLimits::CanHold(
            bytes.size(), qint64(sizes.raw_width) * sizes.raw_height, ReaderLimits::kOtherPixelsPerByte)) {
        reason = ReaderReasons::FarTooSmall(sizes.raw_width, sizes.raw_height);
        return nullptr;
    }
    if ((code = raw->unpack()) != LIBRAW_SUCCESS || (code = raw->dcraw_process()) != LIBRAW_SUCCESS) {
        // The failure may be the progress handler's own cancellation, so a pending interruption
        // comes before the code is turned into a reason about the file.
        Interruption::Point();
        reason = libRawReason(code);
        return nullptr;
    }
    std::unique_ptr<libraw_processed_image_t, ImageFree> developed(raw->dcraw_make_mem_image(&code));
    // A null image leaves its cause in code.
    if (!developed || developed->type != LIBRAW_IMAGE_BITMAP || developed->bits != 8 || developed->colors < 1) {
        reason = developed ? QStringLiteral("The developed picture is not in 8-bit colour") : libRawReason(code);
        return nullptr;
    }
    raw.reset(); // the developed copy is all that is needed now
    bytes.clear();
    return Picture::FromImage(toRgb32(*developed));
}

std::optional<qint64> DecodingBytes(const QString& path)
{
    QString reason;
    // Refuses anything but a regular file before LibRaw opens the path by itself; the stream only
    // supplies the size.
    ReaderFile::FilePtr file = ReaderFile::OpenStream(path, reason);
    if (!file)
        return std::nullopt;
    const qint64 fileBytes = ReaderFile::Size(file.get());
    auto raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
    if (fileBytes > kMaxRawFileBytes || raw->open_file(QFile::encodeName(path).constData()) != LIBRAW_SUCCESS)
        return std::nullopt;
    const libraw_image_sizes_t& sizes = raw->imgdata.sizes;
    const qint64 photosites = qint64(sizes.raw_width) * sizes.raw_height;
    const qint64 pixels = qint64(sizes.width) * sizes.height;
    // With 6000 x 4000 for both sizes this is 48,000,000 + 336,000,000 bytes on top of the file.
    return fileBytes + photosites * 2 + pixels * 14;
}

} // namespace RawReader
