/*
 * Writes small test pictures as JPEG, PNG, TIFF, GIF and DNG files and offers byte helpers for
 * reading, cutting and checksumming them. Each picture writer for JPEG, PNG and TIFF converts its
 * QImage to a fixed 8-bit layout, repacks the pixels as the options ask and hands the rows to the
 * codec library. For JPEG and PNG the outer function owns the buffers and library structs, while
 * an inner one makes the library calls under setjmp and reports failure as false, so cleanup comes
 * before the throw. GIFs are built from a GifSpec through giflib, or byte by byte where the pixel
 * data has to break the rules. No state is kept between calls.
 */
#include "ImageFixtures.h"

#include "platform/codecs/JpegCodec.h"
#include "platform/codecs/PngCodec.h"

#include <QFile>

#include <gif_lib.h>
#include <tiffio.h>

#include <stdexcept>

namespace ImageFixtures {

namespace {

[[noreturn]] void fail(const QString& what)
{
    // The message is converted to UTF-8, so a path with non-ASCII characters survives in it.
    throw std::runtime_error(what.toStdString());
}

// Plain pointers and numbers borrowed from WriteJpeg, which keeps the samples, file and options
// alive until compressJpeg returns. The samples are packed without row padding.
struct JpegJob
{
    std::FILE* file;
    const uchar* samples;
    int width;
    int height;
    int components;
    J_COLOR_SPACE space;
    const JpegOptions* options;
};

// A C-style wrapper: no C++ object lives between the setjmp and the library calls.
bool compressJpeg(jpeg_compress_struct* cinfo, JpegErrorManager* err, const JpegJob* job)
{
    // A libjpeg error jumps back here and setjmp then returns nonzero, so every library call below
    // must stay after this line. The caller destroys cinfo in both cases.
    if (setjmp(err->jump))
        return false;
    jpeg_create_compress(cinfo);
    jpeg_stdio_dest(cinfo, job->file);
    cinfo->image_width = JDIMENSION(job->width);
    cinfo->image_height = JDIMENSION(job->height);
    cinfo->input_components = job->components;
    cinfo->in_color_space = job->space;
    // Reads in_color_space, so that must be set first, and resets the coding, header and density
    // fields, so the options are applied after it.
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, job->options->quality, TRUE);
    if (job->options->progressive)
        jpeg_simple_progression(cinfo);
    cinfo->arith_code = job->options->arithmetic ? TRUE : FALSE;
    // Replaces what jpeg_set_defaults chose for the colour space, so a CMYK file gets a JFIF
    // header too unless the option is turned off.
    cinfo->write_JFIF_header = job->options->jfif ? TRUE : FALSE;
    cinfo->X_density = UINT16(job->options->xDensity);
    cinfo->Y_density = UINT16(job->options->yDensity);
    cinfo->density_unit = UINT8(job->options->unit);
    jpeg_start_compress(cinfo, TRUE);
    const JpegOptions& o = *job->options;
    // Extra markers are accepted only between jpeg_start_compress and the first scanline. Exif and
    // XMP share APP1 and are told apart by the start of their payloads, which the caller must
    // include.
    if (!o.exif.isEmpty())
        jpeg_write_marker(
            cinfo, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(o.exif.constData()), unsigned(o.exif.size()));
    if (!o.xmp.isEmpty())
        jpeg_write_marker(
            cinfo, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(o.xmp.constData()), unsigned(o.xmp.size()));
    if (!o.icc.isEmpty())
        jpeg_write_icc_profile(cinfo, reinterpret_cast<const JOCTET*>(o.icc.constData()), unsigned(o.icc.size()));
    const int stride = job->width * job->components;
    while (cinfo->next_scanline < cinfo->image_height) {
        // libjpeg advances next_scanline itself, so the row address is worked out from it each
        // time round. The cast only satisfies the non-const JSAMPROW type.
        JSAMPROW row = const_cast<uchar*>(job->samples) + qsizetype(stride) * cinfo->next_scanline;
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

struct FileCloser
{
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Creates the file or empties an existing one. The returned pointer closes it on every way out,
// including a throw, so a failed write can leave a partial file behind.
std::unique_ptr<std::FILE, FileCloser> openForWriting(const QString& path)
{
    std::FILE* f = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!f)
        fail("cannot create " + path);
    return std::unique_ptr<std::FILE, FileCloser>(f);
}

// Packs the picture into tight rows and sets components to match. Grayscale wins over cmyk when
// both are set, the same order in which WriteJpeg picks the colour space.
QByteArray samplesOf(const QImage& source, const JpegOptions& options, int& components)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    components = options.grayscale ? 1 : options.cmyk ? 4 : 3;
    QByteArray samples;
    samples.reserve(qsizetype(image.width()) * image.height() * components);
    for (int y = 0; y < image.height(); ++y) {
        // QImage pads RGB888 rows to a multiple of four bytes, so each row is fetched by its own
        // address instead of reading straight on.
        const uchar* p = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x, p += 3) {
            if (options.grayscale) {
                // Inverted ink equals the RGB value, since cyan is 255 - R and its inverse is R
                // again. Pure red becomes 255, 0, 0, 255: no cyan, full magenta and yellow, no
                // black.
                samples.append(char(qGray(p[0], p[1], p[2])));
            } else if (options.cmyk) {
                // Inverted CMYK as Adobe stores it: 255 means no ink; K left at "no ink".
                samples.append(char(p[0])).append(char(p[1])).append(char(p[2])).append(char(255));
            } else {
                samples.append(char(p[0])).append(char(p[1])).append(char(p[2]));
            }
        }
    }
    return samples;
}

// A C-style wrapper around the whole PNG write.
struct PngJob
{
    std::FILE* file;
    // One pointer per image row, borrowed from the arrays in WritePng.
    const uchar* const* rows;
    int width;
    int height;
    const PngOptions* options;
    const png_color* palette;
    // Zero for the colour types without a palette, and then no PLTE chunk is set.
    int paletteCount;
};

bool compressPng(png_structp png, png_infop info, const PngJob* job)
{
    // A libpng error raised by any call below comes back here. The row, palette and option buffers
    // belong to the caller, so the jump skips no destructor.
    if (setjmp(png_jmpbuf(png)))
        return false;
    const PngOptions& o = *job->options;
    png_init_io(png, job->file);
    png_set_IHDR(png, info, png_uint_32(job->width), png_uint_32(job->height), o.bitDepth, o.colorType,
        o.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (job->paletteCount > 0)
        png_set_PLTE(png, info, job->palette, job->paletteCount);
    if (o.transparentIndex0) {
        // Listing one alpha value covers entry 0 alone; the entries after it stay opaque.
        png_byte alpha = 0;
        png_set_tRNS(png, info, &alpha, 1, nullptr);
    }
    if (!o.icc.isEmpty())
        png_set_iCCP(png, info, o.iccName.constData(), 0, reinterpret_cast<png_const_bytep>(o.icc.constData()),
            png_uint_32(o.icc.size()));
    png_write_info(png, info);
    // Gives 7 for Adam7 and 1 otherwise. The full set of rows is passed on every pass and libpng
    // picks the pixels that belong to it, so the rows need no reordering here.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < job->height; ++y)
            png_write_row(png, job->rows[y]);
    png_write_end(png, info);
    return true;
}

// Rows in the layout of the colour type and bit depth (16-bit samples big-endian, the low byte repeating the high).
std::vector<QByteArray> pngRows(const QImage& source, const PngOptions& o, std::vector<png_color>& palette)
{
    // RGBA8888 fixes the byte order as R, G, B, A whatever the source format, with colours not
    // multiplied by alpha.
    const QImage image = source.convertToFormat(QImage::Format_RGBA8888);
    std::vector<QByteArray> rows;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* p = image.constScanLine(y);
        QByteArray row;
        for (int x = 0; x < image.width(); ++x, p += 4) {
            QByteArray samples;
            switch (o.colorType) {
            case PNG_COLOR_TYPE_GRAY:
                samples.append(char(qGray(p[0], p[1], p[2])));
                break;
            case PNG_COLOR_TYPE_RGB:
                samples.append(char(p[0])).append(char(p[1])).append(char(p[2]));
                break;
            case PNG_COLOR_TYPE_PALETTE: {
                // Colours get their index in order of first appearance, scanning row by row, and
                // alpha is ignored. Pattern gives red 0, green 1, blue 2 and white 3, so
                // transparentIndex0 affects the colour of the top left pixel.
                size_t i = 0;
                while (i < palette.size()
                    && !(palette[i].red == p[0] && palette[i].green == p[1] && palette[i].blue == p[2]))
                    ++i;
                if (i == palette.size())
                    palette.push_back(png_color { p[0], p[1], p[2] });
                samples.append(char(i));
                break;
            }
            default:
                samples.append(char(p[0])).append(char(p[1])).append(char(p[2])).append(char(p[3]));
            }
            // Each sample takes a whole byte with no packing, so the rows fit bit depths of 8 and
            // 16 only. Repeating the byte multiplies it by 257: 128 becomes 0x8080 and 255 becomes
            // 65535, so full scale stays full scale.
            for (char s : samples) {
                row.append(s);
                if (o.bitDepth == 16)
                    row.append(s);
            }
        }
        rows.push_back(row);
    }
    return rows;
}

// Writes the blocks as the sub-blocks of one extension. A sub-block's length is stored in one
// byte, so each block may hold at most 255 bytes.
void putGifExtension(GifFileType* gif, int code, const std::vector<QByteArray>& blocks)
{
    EGifPutExtensionLeader(gif, code);
    for (const QByteArray& b : blocks)
        EGifPutExtensionBlock(gif, int(b.size()), b.constData());
    EGifPutExtensionTrailer(gif);
}

// Builds a colour table that the caller must free, or null for an empty list. GIF tables hold a
// power of two entries, at least 2, so 5 colours become 8 with the last three black.
ColorMapObject* makeMap(const std::vector<uint32_t>& colours)
{
    if (colours.empty())
        return nullptr;
    int size = 2;
    while (size < int(colours.size()))
        size *= 2;
    std::vector<GifColorType> entries(size_t(size), GifColorType { 0, 0, 0 });
    for (size_t i = 0; i < colours.size(); ++i)
        entries[i]
            = GifColorType { GifByteType(colours[i] >> 16), GifByteType(colours[i] >> 8), GifByteType(colours[i]) };
    return GifMakeMapObject(size, entries.data());
}

} // namespace

GifSpec Animation(int width, int height, int frames)
{
    GifSpec spec;
    spec.width = width;
    spec.height = height;
    // Entry i is (i, 255 - i, i / 2), so all 256 entries differ and a wrong index shows up as a
    // wrong colour.
    for (int i = 0; i < 256; ++i)
        spec.globalPalette.push_back(quint32(i) << 16 | quint32(255 - i) << 8 | quint32(i / 2));
    spec.loop = true;
    for (int f = 0; f < frames; ++f) {
        GifFrame frame;
        frame.width = width;
        frame.height = height;
        frame.control = true;
        frame.transparent = f == 0 ? 3 : -1;
        frame.pixels = QByteArray(qsizetype(width) * height, '\0');
        // Indexes run in stripes of seven pixels, shifted by 13 for each frame: pixel 14 is index
        // 2 in frame 0 and 15 in frame 1. In frame 0 the transparent index 3 first covers pixels
        // 21 to 27. As 13 is odd, the shift repeats only after 256 frames.
        for (qsizetype i = 0; i < frame.pixels.size(); ++i)
            frame.pixels[i] = char((i / 7 + f * 13) & 255);
        spec.frames.push_back(frame);
    }
    return spec;
}

QImage NoisyGradient(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The fixed seed makes the picture the same on every run, so tests can compare results.
    quint32 seed = 12345;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // A linear congruential generator that relies on unsigned wrap-around at 32 bits. The
            // noise is taken from the top four bits, because the low bits of such a generator
            // repeat quickly, and lies between -8 and 7.
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 28) - 8;
            // Halfway across a picture 100 wide, red is 127 before noise and 119 to 134 after it.
            // The bounds matter at the edges, where noise would otherwise leave 0 to 255.
            row[x] = qRgb(qBound(0, x * 255 / width + noise, 255), qBound(0, y * 255 / height - noise, 255),
                qBound(0, (x + y) * 255 / (width + height) + noise, 255));
        }
    }
    return image;
}

QImage Pattern(int width, int height, bool alpha)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Halves are rounded down, so with an odd size the right and bottom parts are the
            // larger: a width of 5 gives 2 left and 3 right columns. Blue is at the bottom left
            // and white at the bottom right.
            const bool right = x >= width / 2, bottom = y >= height / 2;
            QRgb c = !bottom ? (right ? qRgb(0, 255, 0) : qRgb(255, 0, 0))
                             : (right ? qRgb(255, 255, 255) : qRgb(0, 0, 255));
            if (alpha && right)
                c = (c & 0x00FFFFFFu) | 0x80000000u;
            image.setPixel(x, y, c);
        }
    return image;
}

// Must keep samples and file alive past compressJpeg, which sees them only as raw pointers in the
// job.
void WriteJpeg(const QString& path, const QImage& image, const JpegOptions& options)
{
    int components = 3;
    const QByteArray samples = samplesOf(image, options, components);
    auto file = openForWriting(path);
    const JpegJob job { file.get(), reinterpret_cast<const uchar*>(samples.constData()), image.width(), image.height(),
        components,
        options.grayscale  ? JCS_GRAYSCALE
            : options.cmyk ? JCS_CMYK
                           : JCS_RGB,
        &options };
    jpeg_compress_struct cinfo {};
    JpegErrorManager err;
    // The error manager has to be in place before jpeg_create_compress, which can already report
    // an error through it.
    cinfo.err = JpegCodec::InstallErrorManager(err);
    const bool ok = compressJpeg(&cinfo, &err, &job);
    // Runs after success and failure alike, and before the throw, so the library's memory is
    // released either way. The reason is read from err, which lives outside cinfo.
    jpeg_destroy_compress(&cinfo);
    if (!ok)
        fail("libjpeg: " + JpegCodec::Reason(err));
}

void WritePng(const QString& path, const QImage& image, const PngOptions& options)
{
    std::vector<png_color> palette;
    // Fills palette as a side effect, so it must run before the job takes the palette's address
    // and size. The row pointers below point into these arrays, which must not change until the
    // write is over.
    const std::vector<QByteArray> rows = pngRows(image, options, palette);
    std::vector<const uchar*> rowPointers;
    for (const QByteArray& row : rows)
        rowPointers.push_back(reinterpret_cast<const uchar*>(row.constData()));
    auto file = openForWriting(path);
    PngErrorState err;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &err, PngCodec::OnError, PngCodec::OnWarning);
    png_infop info = png_create_info_struct(png);
    const PngJob job { file.get(), rowPointers.data(), image.width(), image.height(), &options, palette.data(),
        int(palette.size()) };
    const bool ok = compressPng(png, info, &job);
    png_destroy_write_struct(&png, &info);
    if (!ok)
        fail("libpng: " + PngCodec::Reason(err));
}

void WriteTiff(const QString& path, const QImage& source, const TiffOptions& o)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif)
        fail("cannot create " + path);
    const QImage image = source.convertToFormat(QImage::Format_RGBA8888);
    // This order must agree with the photometric choice and the row filling below: grey first,
    // then the four-sample layouts, then RGB.
    const int samples = o.grayscale ? 1 : o.alpha || o.cmyk ? 4 : 3;
    for (int page = 0; page < o.pages; ++page) {
        // libtiff starts a fresh directory after each TIFFWriteDirectory, so the layout tags are
        // set again for every page.
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(image.width()));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(image.height()));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
            o.grayscale  ? PHOTOMETRIC_MINISBLACK
                : o.cmyk ? PHOTOMETRIC_SEPARATED
                         : PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        // Small strips make even a small picture span several: 10 rows give strips of 4, 4 and 2.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 4);
        if (o.alpha) {
            const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
            TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
        }
        // Descriptive tags go on the first page only, so a reader that takes them from a later
        // page finds none. Zero or empty options leave their tags out.
        if (page == 0) {
            for (const auto& [tag, text] : o.texts)
                TIFFSetField(tif, tag, text.constData());
            if (o.orientation)
                TIFFSetField(tif, TIFFTAG_ORIENTATION, o.orientation);
            if (o.resolutionUnit)
                TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, o.resolutionUnit);
            if (o.xResolution > 0)
                TIFFSetField(tif, TIFFTAG_XRESOLUTION, o.xResolution);
            if (o.yResolution > 0)
                TIFFSetField(tif, TIFFTAG_YRESOLUTION, o.yResolution);
            if (o.xPosition > 0)
                TIFFSetField(tif, TIFFTAG_XPOSITION, o.xPosition);
            if (o.yPosition > 0)
                TIFFSetField(tif, TIFFTAG_YPOSITION, o.yPosition);
            if (!o.icc.isEmpty())
                TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(o.icc.size()), o.icc.constData());
            if (!o.xmp.isEmpty())
                TIFFSetField(tif, TIFFTAG_XMLPACKET, uint32_t(o.xmp.size()), o.xmp.constData());
        }
        QByteArray row;
        for (int y = 0; y < image.height(); ++y) {
            row.clear();
            const uchar* p = image.constScanLine(y);
            for (int x = 0; x < image.width(); ++x, p += 4) {
                // Later pages hold only zero samples, whatever the source shows, which is black
                // for grey and RGB.
                if (page > 0)
                    row.append(QByteArray(samples, '\0'));
                else if (o.grayscale)
                    row.append(char(qGray(p[0], p[1], p[2])));
                else if (o.cmyk)
                    row.append(char(255 - p[0])).append(char(255 - p[1])).append(char(255 - p[2])).append('\0');
                else
                    row.append(reinterpret_cast<const char*>(p), samples);
            }
            if (TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) < 0)
                fail("libtiff refused a row");
        }
        // Ends the page, so the next round of the loop describes a new one.
        TIFFWriteDirectory(tif);
    }
    TIFFClose(tif);
}

void WriteGif(const QString& path, const GifSpec& spec)
{
    int error = 0;
    GifFileType* gif = EGifOpenFileName(QFile::encodeName(path).constData(), false, &error);
    if (!gif)
        fail("cannot create " + path);
    // Chooses GIF89a, which the extensions need. The version goes out with the screen descriptor,
    // so it must be set before that.
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = makeMap(spec.globalPalette);
    EGifPutScreenDesc(gif, spec.width, spec.height, 8, spec.background, global);
    // giflib keeps its own copy of the table, so ours is freed at once. Freeing null is allowed
    // and covers a spec without a global palette.
    GifFreeMapObject(global);
    // The second block is a 1 followed by a 16-bit loop count of 0, which means repeat forever.
    // Its length is given explicitly because the bytes contain zeros.
    if (spec.loop)
        putGifExtension(gif, APPLICATION_EXT_FUNC_CODE, { QByteArray("NETSCAPE2.0"), QByteArray("\x01\x00\x00", 3) });
    for (size_t i = 0; i < spec.frames.size(); ++i) {
        const GifFrame& f = spec.frames[i];
        if (f.control) {
            // Graphic-control payload: a flags byte whose lowest bit says the transparent index
            // counts, the delay in hundredths of a second with the low byte first, then the index.
            // A delay of 300 is stored as 44, 1.
            QByteArray gce(4, '\0');
            gce[0] = char(f.transparent >= 0 ? 1 : 0);
            gce[1] = char(f.delay & 255);
            gce[2] = char(f.delay >> 8);
            gce[3] = char(f.transparent >= 0 ? f.transparent : 0);
            putGifExtension(gif, GRAPHICS_EXT_FUNC_CODE, { gce });
        }
        ColorMapObject* local = makeMap(f.localPalette);
        if (!local && gif->Image.ColorMap) {
            // giflib 5.2 forgets the previous frame's local table without freeing it when this frame has none.
            GifFreeMapObject(gif->Image.ColorMap);
            // Cleared so that giflib does not free the same table a second time later.
            gif->Image.ColorMap = nullptr;
        }
        EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, local);
        GifFreeMapObject(local);
        std::vector<int> order;
        if (f.interlace) {
            // giflib writes lines in the order given, so interlacing is done here in four passes.
            // A height of 10 gives rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
            for (int start : { 0, 4, 2, 1 })
                for (int y = start; y < f.height; y += (start == 0 || start == 4) ? 8 : start == 2 ? 4 : 2)
                    order.push_back(y);
        } else {
            for (int y = 0; y < f.height; ++y)
                order.push_back(y);
        }
        // The pixels are addressed by row, so they must hold width * height bytes for the frame.
        for (int y : order)
            EGifPutLine(
                gif, reinterpret_cast<GifPixelType*>(const_cast<char*>(f.pixels.constData())) + y * f.width, f.width);
        // Sent as a single block, so the comment may hold at most 255 bytes.
        if (i == 0 && !spec.comment.isEmpty())
            putGifExtension(gif, COMMENT_EXT_FUNC_CODE, { spec.comment });
    }
    // Closing also writes the trailer byte that ends the file.
    if (EGifCloseFile(gif, &error) != GIF_OK)
        fail("giflib could not write " + path);
}

QByteArray HandmadeGif(int frameWidth, int frameHeight, const QByteArray& pixels, int tableEntries)
{
    const auto le16 = [](QByteArray& out, int v) { out.append(char(v & 255)).append(char((v >> 8) & 255)); };
    // Finds the smallest exponent whose power of two holds the entries, at least 1: 5 entries need
    // 3 bits and get a table of 8. The header keeps bits - 1 in three bits, so tableEntries must
    // not exceed 256.
    int bits = 1;
    while ((1 << bits) < tableEntries)
        ++bits;
    QByteArray gif("GIF89a");
    le16(gif, frameWidth);
    le16(gif, frameHeight);
    // 0x80 announces a global table, 0x70 sets the colour resolution and the low three bits hold
    // the table size. Two entries give 0xF0 and 256 give 0xF7. Background index and aspect ratio
    // follow as zeros.
    gif.append(char(0x80 | 0x70 | (bits - 1))).append('\0').append('\0');
    for (int i = 0; i < (1 << bits); ++i)
        gif.append(QByteArray(3, char(i * 255 / ((1 << bits) - 1))));
    gif.append(',');
    le16(gif, 0);
    le16(gif, 0);
    le16(gif, frameWidth);
    le16(gif, frameHeight);
    gif.append('\0').append(char(8)); // no local table; LZW minimum code size 8
    // Literal codes only, 9 bits wide, with a clear code often enough that the width never grows.
    QByteArray data;
    quint32 buffer = 0;
    int filled = 0;
    // Packs 9-bit codes with the lowest bits first and emits each full byte. Code 256 followed by
    // pixel 5 gives bytes 0x00 and 0x0B, with two bits left waiting. At most 7 bits wait between
    // calls, so the buffer cannot overflow.
    const auto code = [&](int c) {
        buffer |= quint32(c) << filled;
        filled += 9;
        while (filled >= 8) {
            data.append(char(buffer & 255));
            buffer >>= 8;
            filled -= 8;
        }
    };
    for (qsizetype i = 0; i < pixels.size(); ++i) {
        // With a code size of 8, 256 is clear, 257 is end and new entries start at 258. A decoder
        // adds at most 199 entries between clears, reaching 456, well short of the 512 at which
        // codes would grow to 10 bits.
        if (i % 200 == 0)
            code(256);
        // Literals cover 0 to 255 whatever the table size, so an index outside a small table is
        // written unchanged.
        code(uchar(pixels[i]));
    }
    code(257);
    // The last partial byte goes out padded with zero bits.
    if (filled > 0)
        data.append(char(buffer & 255));
    // Image data is split into sub-blocks with a one-byte length: 600 bytes become 255, 255 and
    // 90. The zero-length block after the loop ends the data and the semicolon ends the file.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray chunk = data.mid(at, 255);
        gif.append(char(chunk.size())).append(chunk);
    }
    gif.append('\0').append(';');
    return gif;
}

int MaskAt(const QImage& mask, int x, int y)
{
    // Reads one byte per pixel without a range check, so x and y must lie inside the mask.
    return mask.constScanLine(y)[x];
}

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail("cannot read " + path);
    return f.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A short write counts as a failure too, so a test does not go on with a partial file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        fail("cannot write " + path);
}

void Truncate(const QString& path, qint64 count)
{
    // The whole file is read and closed before WriteBytes reopens and empties it. A count beyond
    // the size leaves the contents as they were.
    WriteBytes(path, ReadBytes(path).left(count));
}

// The reflected CRC-32 that PNG chunks use, worked out bit by bit. Empty input gives 0 and the
// text "123456789" gives 0xCBF43926.
uint32_t Crc32(const QByteArray& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        // The cast matters where char is signed: a byte from 0x80 up would otherwise be
        // sign-extended and disturb the upper 24 bits.
        crc ^= uchar(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray Be32(quint32 value)
{
    QByteArray bytes;
    // Goes from the top byte down, so 13 becomes 00 00 00 0D.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 255));
    return bytes;
}

} // namespace ImageFixtures

void ImageFixtures::WriteDng(const QString& path, int width, int height, int storedRows)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif)
        throw std::runtime_error("TIFFOpen failed");
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, 0);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, 32803); // colour filter array
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    // Puts the whole image in one strip, so writing fewer rows shortens that strip while the tags
    // still declare the full height.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, height);
    TIFFSetField(tif, TIFFTAG_MAKE, "Tarnwick");
    TIFFSetField(tif, TIFFTAG_MODEL, "Test");
    const uint8_t version[4] = { 1, 4, 0, 0 };
    // Tags of fixed length take just a pointer, so the array must have exactly the expected size.
    // The tags below with a count before the pointer have variable length.
    TIFFSetField(tif, TIFFTAG_DNGVERSION, version);
    TIFFSetField(tif, TIFFTAG_UNIQUECAMERAMODEL, "Tarnwick Test");
    const uint16_t dims[2] = { 2, 2 };
    TIFFSetField(tif, TIFFTAG_CFAREPEATPATTERNDIM, dims);
    const uint8_t pattern[4] = { 0, 1, 1, 2 }; // R G / G B
    TIFFSetField(tif, TIFFTAG_CFAPATTERN, 4, pattern);
    const float matrix[9] = { 1, 0, 0, 0, 1, 0, 0, 0, 1 };
    TIFFSetField(tif, TIFFTAG_COLORMATRIX1, 9, matrix);
    TIFFSetField(tif, TIFFTAG_CALIBRATIONILLUMINANT1, 21);
    const float neutral[3] = { 1, 1, 1 };
    TIFFSetField(tif, TIFFTAG_ASSHOTNEUTRAL, 3, neutral);
    std::vector<uint16_t> row(static_cast<size_t>(width));
    // Any negative storedRows means all rows. With a height of 10 and storedRows of 4, the file
    // declares 10 rows and holds data for 4.
    for (int y = 0; y < (storedRows < 0 ? height : storedRows); ++y) {
        for (int x = 0; x < width; ++x)
            row[size_t(x)] = x < width / 2 ? 60000 : 3000;
        TIFFWriteScanline(tif, row.data(), uint32_t(y), 0);
    }
    // Also writes the pending directory with the tags set above, as no TIFFWriteDirectory call
    // comes before it.
    TIFFClose(tif);
}
