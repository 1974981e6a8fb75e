#include "platform/codecs/JpegReader.h"

#include "platform/codecs/CmykConverter.h"
#include "platform/codecs/JpegCodec.h"
#include "platform/codecs/JpegCoefficientArrays.h"
#include "platform/codecs/JpegComponentStreams.h"
#include "platform/codecs/ReaderFile.h"
#include "platform/codecs/ReaderLimits.h"
#include "platform/codecs/ReaderPixels.h"
#include "platform/codecs/ReaderReasons.h"
#include "platform/Interruption.h"
#include "platform/LargeBuffer.h"
#include "platform/ParallelRows.h"
#include "platform/PictureOps.h"
#include "platform/WorkPool.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Progressive files with thousands of tiny scans take forever to decode; real files use a few dozen.
constexpr int kMaxScans = 500;
// libjpeg writes straight into the picture's 32-bit pixels: byte order B, G, R, X on a little-endian machine.
constexpr J_COLOR_SPACE kNativeRgb32 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

struct JpegDecoder
{
    jpeg_decompress_struct cinfo; // first member: the progress monitor reaches the decoder through its address
    JpegErrorManager err;
    jpeg_progress_mgr progress;
    bool interrupted = false;
    JpegCoefficientArrays arrays; // outlives the decompressor: destroyed after it
};

// libjpeg reports progress every few rows, and while it buffers the scans of a multi-scan file before the first row
// comes out. Stopping there takes the library's own error path: the jump back to the wrapper that made the call.
void monitorProgress(j_common_ptr common)
{
    auto* d = reinterpret_cast<JpegDecoder*>(common);
    if (Interruption::Requested())
        d->interrupted = true;
    else if (d->cinfo.input_scan_number > kMaxScans)
        std::snprintf(d->err.message, sizeof d->err.message, "More than %d scans", kMaxScans);
    else
        return;
    d->err.code = -1;
    std::longjmp(d->err.jump, 1);
}

// The setjmp wrappers: each returns false when libjpeg raised a fatal error during its calls.

// The decompressor with our arrays and progress monitor; called inside a setjmp wrapper.
void create(JpegDecoder* d)
{
    jpeg_create_decompress(&d->cinfo);
    d->arrays.Install(&d->cinfo);
    d->cinfo.progress = &d->progress;
}

bool readHeader(JpegDecoder* d, std::FILE* file)
{
    if (setjmp(d->err.jump))
        return false;
    create(d);
    jpeg_stdio_src(&d->cinfo, file);
    jpeg_save_markers(&d->cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&d->cinfo, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&d->cinfo, TRUE);
    return true;
}

bool readIccProfile(JpegDecoder* d, JOCTET** data, unsigned int* length)
{
    if (setjmp(d->err.jump))
        return false;
    return jpeg_read_icc_profile(&d->cinfo, data, length);
}

bool computeOutputSize(JpegDecoder* d)
{
    if (setjmp(d->err.jump))
        return false;
    jpeg_calc_output_dimensions(&d->cinfo);
    return true;
}

bool startDecompress(JpegDecoder* d)
{
    if (setjmp(d->err.jump))
        return false;
    jpeg_start_decompress(&d->cinfo);
    return true;
}

bool hasEveryDcCoefficient(const jpeg_decompress_struct& cinfo)
{
    for (int c = 0; c < cinfo.num_components; ++c)
        if (cinfo.coef_bits[c][0] < 0)
            return false;
    return true;
}

// A progressive file read up to the scan that completes the first DC scan of every component, then an output pass
// of what has been read (buffered-image mode).
bool startDcOutput(JpegDecoder* d)
{
    if (setjmp(d->err.jump))
        return false;
    for (;;) {
        const int status = jpeg_consume_input(&d->cinfo);
        if (status == JPEG_REACHED_EOI || status == JPEG_SUSPENDED)
            break;
        if (status == JPEG_SCAN_COMPLETED && hasEveryDcCoefficient(d->cinfo))
            break;
    }
    jpeg_start_output(&d->cinfo, d->cinfo.input_scan_number);
    return true;
}

bool readRows(JpegDecoder* d, uchar* base, qsizetype stride)
{
    if (setjmp(d->err.jump))
        return false;
    JSAMPROW rows[16];
    // Once a single-scan file's data has run out, every further row would be decoded from filler: the rest is left
    // for the caller to paint grey. (A multi-scan file has read all its data before the first row comes out.)
    const bool oneScan = !jpeg_has_multiple_scans(&d->cinfo);
    while (d->cinfo.output_scanline < d->cinfo.output_height && !(oneScan && d->err.endOfFile)) {
        const JDIMENSION first = d->cinfo.output_scanline;
        const JDIMENSION count = qMin<JDIMENSION>(16, d->cinfo.output_height - first);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = base + stride * qsizetype(first + i);
        jpeg_read_scanlines(&d->cinfo, rows, count);
    }
    return d->cinfo.output_scanline == d->cinfo.output_height;
}

// One call for up to 16 rows into `base`; the rows it read are those up to output_scanline.
bool readSomeRows(JpegDecoder* d, uchar* base, qsizetype stride, JDIMENSION count)
{
    if (setjmp(d->err.jump))
        return false;
    JSAMPROW rows[16];
    for (JDIMENSION i = 0; i < count; ++i)
        rows[i] = base + stride * qsizetype(i);
    jpeg_read_scanlines(&d->cinfo, rows, count);
    return true;
}

bool startsWith(const jpeg_saved_marker_ptr marker, const char* prefix, size_t length)
{
    return marker->data_length >= length && std::memcmp(marker->data, prefix, length) == 0;
}

void takeMarkers(const jpeg_decompress_struct& cinfo, JpegImage& out)
{
    static const char kExif[] = "Exif\0";
    static const char kXmp[] = "http://ns.adobe.com/xap/1.0/";
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
        if (m->marker != JPEG_APP0 + 1)
            continue;
        const auto bytes
            = [m] { return QByteArray(reinterpret_cast<const char*>(m->data), qsizetype(m->data_length)); };
        if (out.Exif.isEmpty() && startsWith(m, kExif, sizeof kExif)) // "Exif" and two NULs
            out.Exif = bytes();
        else if (out.Xmp.isEmpty() && startsWith(m, kXmp, sizeof kXmp)) // the namespace and its NUL
            out.Xmp = bytes();
    }
}

// CMYK through the file's own profile where it has one; Adobe writes CMYK inverted (0 is full ink).
void cmykToRgb(QImage& image, const QByteArray& profile, bool inverted)
{
    const CmykConverter converter(profile, inverted);
    for (int y = 0; y < image.height(); ++y) {
        Interruption::Point();
        converter.Convert(image.scanLine(y), reinterpret_cast<quint32*>(image.scanLine(y)), image.width());
    }
}

// The picture's rows handed to `rows` as they are decoded, in the same loop as readRows with the same stops; the rows
// it does not reach are handed over grey, each through the CMYK conversion as Read converts its whole picture.
bool handRows(JpegDecoder& d, JpegImage& out, PictureRows& rows, const CmykConverter* cmyk)
{
    jpeg_decompress_struct& cinfo = d.cinfo;
    const int width = int(cinfo.output_width);
    const int height = int(cinfo.output_height);
    const qsizetype stride = qsizetype(width) * 4;
    std::vector<quint32> chunk(size_t(width) * 16);
    auto* base = reinterpret_cast<uchar*>(chunk.data());
    const auto hand = [&](quint32* row) {
        if (cmyk)
            cmyk->Convert(reinterpret_cast<const uchar*>(row), row, width);
        rows.Row(row);
    };
    const bool oneScan = !jpeg_has_multiple_scans(&cinfo);
    bool read = true;
    while (read && cinfo.output_scanline < cinfo.output_height && !(oneScan && d.err.endOfFile)) {
        const JDIMENSION first = cinfo.output_scanline;
        read = readSomeRows(&d, base, stride, qMin<JDIMENSION>(16, cinfo.output_height - first));
        for (JDIMENSION y = first; y < cinfo.output_scanline; ++y)
            hand(chunk.data() + size_t(y - first) * size_t(width));
    }
    if (int(cinfo.output_scanline) < height) {
        if (cinfo.output_scanline == 0 || d.interrupted)
            return false;
        out.Damaged = true;
        for (int y = int(cinfo.output_scanline); y < height; ++y) {
            std::fill_n(chunk.data(), width, ReaderPixels::kDamagedPixel);
            hand(chunk.data());
        }
    }
    out.Damaged = out.Damaged || d.err.warnings > 0;
    out.Image = rows.Finish();
    return true;
}

// A large progressive photo's decode is one thread's entropy decoding, scan after scan; read side by side, each
// component after the first takes a decoder of its own (JpegComponentStreams) where its scans carry enough of the
// file to gain. The file is read whole into memory for it, up to this size.
constexpr double kLeastSideShare = 0.2;
constexpr qint64 kLeastSidePixels = 4'000'000;
constexpr qint64 kMostSideFileBytes = qint64(64) << 20;

void installDecoder(JpegDecoder* d, const QByteArray& stream)
{
    create(d);
    jpeg_mem_src(
        &d->cinfo, reinterpret_cast<const uchar*>(stream.constData()), static_cast<unsigned long>(stream.size()));
}

// The main decoder up to its arrays (buffered-image mode: the scans are read next); the output pass is that of a
// whole file, without the block smoothing that only an incomplete one gets.
bool startMain(JpegDecoder* d, const QByteArray& stream, J_COLOR_SPACE space)
{
    if (setjmp(d->err.jump))
        return false;
    installDecoder(d, stream);
    jpeg_read_header(&d->cinfo, TRUE);
    d->cinfo.out_color_space = space;
    d->cinfo.buffered_image = TRUE;
    d->cinfo.do_block_smoothing = FALSE;
    jpeg_start_decompress(&d->cinfo);
    return true;
}

bool consumeAll(JpegDecoder* d)
{
    if (setjmp(d->err.jump))
        return false;
    for (;;) {
        const int status = jpeg_consume_input(&d->cinfo);
        if (status == JPEG_REACHED_EOI)
            return true;
        if (status == JPEG_SUSPENDED)
            return false;
    }
}

// A side decoder reads every scan of its stream into the main decoder's array of its component.
bool readSide(JpegDecoder* d, const QByteArray& stream)
{
    if (setjmp(d->err.jump))
        return false;
    installDecoder(d, stream);
    jpeg_read_header(&d->cinfo, TRUE);
    jpeg_read_coefficients(&d->cinfo);
    return true;
}

bool startLastOutput(JpegDecoder* d)
{
    if (setjmp(d->err.jump))
        return false;
    jpeg_start_output(&d->cinfo, d->cinfo.input_scan_number);
    return true;
}

std::unique_ptr<JpegDecoder> newDecoder()
{
    auto d = std::make_unique<JpegDecoder>();
    d->cinfo.err = JpegCodec::InstallErrorManager(d->err);
    d->progress.progress_monitor = monitorProgress;
    return d;
}

// The coefficients whose bits block smoothing looks at: a file that leaves any of them short of its last bit is
// smoothed as it is output, which a side-by-side read does not do, so it is read as usual.
constexpr int kSmoothedCoefficients = 10;

// Whether every bit of coefficients [first, last) of component c has been read: its last scan's approximation was 0.
bool everyBitRead(const jpeg_decompress_struct& cinfo, int c, int first, int last)
{
    for (int k = first; k < last; ++k)
        if (cinfo.coef_bits[c][k] != 0)
            return false;
    return true;
}

// The picture of a whole, undamaged file decoded side by side into `image`; false when it is not (a warning of any
// decoder but the side decoders' scans without a DC scan before them), for the caller to decode it as usual.
bool decodeSideBySide(const JpegComponentStreams& streams, J_COLOR_SPACE space, QImage& image, bool& interrupted)
{
    const std::unique_ptr<JpegDecoder> primary = newDecoder();
    std::vector<std::unique_ptr<JpegDecoder>> sides;
    for (const JpegComponentStreams::Side& side : streams.sides) {
        sides.push_back(newDecoder());
        sides.back()->arrays.Borrow(primary->arrays, side.component);
    }
    primary->arrays.ShareWithSides();
    bool ok = startMain(primary.get(), streams.main, space);
    if (ok) {
        const Interruption::Check check = Interruption::Current();
        const Interruption::HubRef hub = Interruption::CurrentHub();
        std::vector<char> read(sides.size() + 1, 0);
        parallelRows(
            int(read.size()),
            [&](int first, int last) {
                const Interruption::Scope scope(check, hub);
                for (int i = first; i < last; ++i) {
                    if (i == 0) {
                        read[0] = consumeAll(primary.get());
                        continue;
                    }
                    read[size_t(i)] = readSide(sides[size_t(i - 1)].get(), streams.sides[size_t(i - 1)].stream);
                    // A side's scans are fewer than the main decoder's: its thread then faults in its share of the
                    // picture's fresh pages, whose zeroing the output pass would otherwise wait for.
                    const size_t share = size_t(image.sizeInBytes()) / sides.size();
                    LargeBuffer::Prefault(image.bits() + share * size_t(i - 1), share);
                }
            },
            qint64(1) << 20);
        for (size_t i = 0; i < sides.size(); ++i) {
            ok = ok && read[i + 1] && sides[i]->err.warnings == sides[i]->err.progressionWarnings
                && everyBitRead(sides[i]->cinfo, 0, 1, kSmoothedCoefficients);
            interrupted = interrupted || sides[i]->interrupted;
            jpeg_destroy_decompress(&sides[i]->cinfo);
        }
        for (int c = 0; c < primary->cinfo.num_components; ++c) {
            const bool side = std::any_of(streams.sides.begin(), streams.sides.end(),
                [c](const JpegComponentStreams::Side& s) { return s.component == c; });
            ok = ok && everyBitRead(primary->cinfo, c, 0, side ? 1 : kSmoothedCoefficients);
        }
        ok = ok && read[0] && primary->err.warnings == 0 && startLastOutput(primary.get())
            && readRows(primary.get(), image.bits(), image.bytesPerLine()) && primary->err.warnings == 0;
    }
    interrupted = interrupted || primary->interrupted;
    jpeg_destroy_decompress(&primary->cinfo);
    return ok && !interrupted;
}

// The whole file's bytes, the stream left where it was.
QByteArray wholeFile(std::FILE* file, qint64 size)
{
    QByteArray bytes;
    const long at = std::ftell(file);
    if (at < 0 || std::fseek(file, 0, SEEK_SET) != 0)
        return bytes;
    bytes.resize(qsizetype(size));
    if (std::fread(bytes.data(), 1, size_t(size), file) != size_t(size))
        bytes.clear();
    if (std::fseek(file, at, SEEK_SET) != 0)
        bytes.clear();
    return bytes;
}

bool decodeJpeg(JpegDecoder& d, std::FILE* file, JpegImage& out, QString& reason, QSize reduceFor, bool headerOnly,
    const JpegReader::RowsFor* rowsFor = nullptr, bool sideBySide = false)
{
    if (!readHeader(&d, file))
        return false;
    jpeg_decompress_struct& cinfo = d.cinfo;
    out.Width = int(cinfo.image_width);
    out.Height = int(cinfo.image_height);
    out.XDensity = cinfo.X_density;
    out.YDensity = cinfo.Y_density;
    out.DensityUnit = cinfo.density_unit;
    takeMarkers(cinfo, out);
    if (headerOnly)
        return true;
    if (!Picture::WithinBudget(cinfo.image_width, cinfo.image_height)) {
        reason = ReaderReasons::OverBudget(cinfo.image_width, cinfo.image_height);
        return false;
    }
    const qint64 fileBytes = ReaderFile::Size(file);
    const qint64 declared = qint64(cinfo.image_width) * cinfo.image_height;
    const bool canHold = cinfo.arith_code
        ? ReaderLimits::CanHold(fileBytes, declared, ReaderLimits::kJpegArithmeticPixelsPerByte)
            && ReaderLimits::CanHoldLarge(fileBytes, declared)
        : ReaderLimits::CanHold(fileBytes, declared, ReaderLimits::kJpegHuffmanPixelsPerByte);
    if (!canHold) {
        reason = ReaderReasons::FarTooSmall(cinfo.image_width, cinfo.image_height);
        return false;
    }
    JOCTET* icc = nullptr;
    unsigned int iccLength = 0;
    if (readIccProfile(&d, &icc, &iccLength) && icc)
        out.Profile = QByteArray(reinterpret_cast<const char*>(icc), qsizetype(iccLength));
    std::free(icc);

    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : kNativeRgb32; // four bytes per pixel either way
    cinfo.scale_num = 1;
    cinfo.scale_denom = unsigned(JpegReader::ReductionFor(out.Width, out.Height, reduceFor));
    // At 1/8 every pixel is one block's average, which a progressive file has complete after its DC scans: the
    // thumbnail is made from those, and the later scans (most of the file and of its decoding time) are not read.
    const bool dcOnly = cinfo.progressive_mode && cinfo.scale_denom == 8;
    cinfo.buffered_image = dcOnly;
    // Each pixel its block's average, as a single-scan file's at 1/8: the library's smoothing of blocks whose AC
    // coefficients have not come would estimate them from the neighbours' averages, at many times the cost of the
    // whole thumbnail, for pixels a few levels off the file's own.
    if (dcOnly) {
        cinfo.do_block_smoothing = FALSE;
        d.arrays.HoldCompact();
    }
    if (!computeOutputSize(&d))
        return false;
    if (rowsFor && cinfo.scale_denom == 1) {
        if (std::unique_ptr<PictureRows> rows = (*rowsFor)(out)) {
            const std::optional<CmykConverter> converter = cmyk
                ? std::optional<CmykConverter>(std::in_place, out.Profile, cinfo.saw_Adobe_marker)
                : std::nullopt;
            // The arrays are all a multi-scan read that hands its rows over holds: held compact.
            d.arrays.HoldCompact();
            return startDecompress(&d) && handRows(d, out, *rows, converter ? &*converter : nullptr);
        }
    }
    QImage image = PictureOps::NewImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
    bool decoded = false;
    if (sideBySide && cinfo.progressive_mode && !cinfo.arith_code && cinfo.scale_denom == 1
        && declared >= kLeastSidePixels && fileBytes <= kMostSideFileBytes) {
        if (const auto streams = JpegComponentStreams::Split(wholeFile(file, fileBytes), kLeastSideShare)) {
            decoded = decodeSideBySide(*streams, cinfo.out_color_space, image, d.interrupted);
            if (d.interrupted)
                return false;
        }
    }
    if (!decoded) {
        // A multi-scan file reads every scan before its first row comes out: meanwhile a free pool thread faults
        // the picture's fresh pages in, whose zeroing the output pass would otherwise wait for.
        std::optional<LargeBuffer::PrefaultBeside> prefault;
        if (JpegCoefficientArrays::BytesFor(cinfo) > 0 && !dcOnly
            && size_t(image.sizeInBytes()) >= LargeBuffer::kThreshold)
            prefault.emplace(image.bits(), size_t(image.sizeInBytes()));
        if (!startDecompress(&d) || (dcOnly && !startDcOutput(&d)))
            return false;
        if (!readRows(&d, image.bits(), image.bytesPerLine())) {
            if (cinfo.output_scanline == 0 || d.interrupted)
                return false;
            out.Damaged = true;
            ReaderPixels::FillDamagedRows(image, int(cinfo.output_scanline));
        }
    }
    if (cmyk)
        cmykToRgb(image, out.Profile, cinfo.saw_Adobe_marker);
    out.Damaged = out.Damaged || d.err.warnings > 0;
    out.Image = Picture::FromImage(std::move(image));
    return true;
}

bool readJpeg(const QString& path, JpegImage& out, QString& reason, QSize reduceFor, bool headerOnly,
    const JpegReader::RowsFor* rowsFor = nullptr, bool sideBySide = false)
{
    out = JpegImage();
    ReaderFile::FilePtr file = ReaderFile::OpenStream(path, reason);
    if (!file)
        return false;
    JpegDecoder d {};
    d.cinfo.err = JpegCodec::InstallErrorManager(d.err);
    d.progress.progress_monitor = monitorProgress;
    bool ok = false;
    try {
        ok = decodeJpeg(d, file.get(), out, reason, reduceFor, headerOnly, rowsFor, sideBySide);
    } catch (...) {
        jpeg_destroy_decompress(&d.cinfo);
        throw;
    }
    if (!ok && reason.isEmpty())
        reason = d.err.endOfFile ? ReaderReasons::CutShort() : JpegCodec::Reason(d.err);
    jpeg_destroy_decompress(&d.cinfo);
    if (d.interrupted) {
        out = JpegImage();
        throw Interruption::Interrupted {};
    }
    if (!ok)
        out = JpegImage();
    else if (out.Damaged)
        out.Damage = JpegCodec::Damage(d.err);
    return ok;
}

} // namespace

namespace JpegReader {

std::optional<qint64> DecodingBytes(const QString& path, bool rows)
{
    QString reason;
    ReaderFile::FilePtr file = ReaderFile::OpenStream(path, reason);
    if (!file)
        return std::nullopt;
    JpegDecoder d {};
    d.cinfo.err = JpegCodec::InstallErrorManager(d.err);
    d.progress.progress_monitor = monitorProgress;
    std::optional<qint64> bytes;
    if (readHeader(&d, file.get()))
        bytes = rows ? qint64(d.cinfo.image_width) * 16 * 4
                + JpegCoefficientArrays::CompactBytesFor(d.cinfo, ReaderFile::Size(file.get()))
                     : PictureOps::NewImageFootprint(d.cinfo.image_width, d.cinfo.image_height)
                + JpegCoefficientArrays::BytesFor(d.cinfo);
    jpeg_destroy_decompress(&d.cinfo);
    return bytes;
}

int ReductionFor(int width, int height, QSize box)
{
    return ReaderPixels::ReductionFor(width, height, box, 8);
}

bool Read(const QString& path, JpegImage& out, QString& reason, QSize reduceFor)
{
    return readJpeg(path, out, reason, reduceFor, false);
}

bool ReadSideBySide(const QString& path, JpegImage& out, QString& reason)
{
    return readJpeg(path, out, reason, {}, false, nullptr, true);
}

bool ReadHeader(const QString& path, JpegImage& out, QString& reason)
{
    return readJpeg(path, out, reason, {}, true);
}

bool ReadRows(const QString& path, JpegImage& out, QString& reason, const RowsFor& rowsFor)
{
    return readJpeg(path, out, reason, {}, false, &rowsFor);
}

} // namespace JpegReader
