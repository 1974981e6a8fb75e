#include "platform/codecs/TiffReader.h"

#include "platform/codecs/CmykConverter.h"
#include "platform/codecs/ReaderFile.h"
#include "platform/codecs/ReaderPixels.h"
#include "platform/codecs/ReaderReasons.h"
#include "platform/codecs/RowReducer.h"
#include "platform/codecs/TiffCodec.h"
#include "platform/Exceptions.h"
#include "platform/Interruption.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <unistd.h>
#include <vector>

namespace {

// The library's own buffers (a strip, a tile, a tag) stay below the largest picture the program decodes.
constexpr qint64 kMaxSingleAlloc = Picture::kMaxPixels * 4;

struct TiffCloser
{
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

QByteArray textTag(TIFF* tif, ttag_t tag)
{
    const char* text = nullptr;
    return TIFFGetField(tif, tag, &text) == 1 && text ? QByteArray(text) : QByteArray();
}

int shortTag(TIFF* tif, ttag_t tag)
{
    uint16_t value = 0;
    return TIFFGetField(tif, tag, &value) == 1 ? value : 0;
}

float floatTag(TIFF* tif, ttag_t tag)
{
    float value = 0.0f;
    return TIFFGetField(tif, tag, &value) == 1 ? value : 0.0f;
}

QByteArray blobTag(TIFF* tif, ttag_t tag)
{
    uint32_t count = 0;
    const void* data = nullptr;
    if (TIFFGetField(tif, tag, &count, &data) != 1 || !data)
        return {};
    return QByteArray(static_cast<const char*>(data), qsizetype(count));
}

void readTags(TIFF* tif, TiffImage& out)
{
    out.XResolution = floatTag(tif, TIFFTAG_XRESOLUTION);
    out.YResolution = floatTag(tif, TIFFTAG_YRESOLUTION);
    out.ResolutionUnit = shortTag(tif, TIFFTAG_RESOLUTIONUNIT);
    out.Copyright = textTag(tif, TIFFTAG_COPYRIGHT);
    out.DateTime = textTag(tif, TIFFTAG_DATETIME);
    out.DocumentName = textTag(tif, TIFFTAG_DOCUMENTNAME);
    out.HostComputer = textTag(tif, TIFFTAG_HOSTCOMPUTER);
    out.ImageDescription = textTag(tif, TIFFTAG_IMAGEDESCRIPTION);
    out.Model = textTag(tif, TIFFTAG_MODEL);
    out.PageName = textTag(tif, TIFFTAG_PAGENAME);
    out.Software = textTag(tif, TIFFTAG_SOFTWARE);
    out.Orientation = shortTag(tif, TIFFTAG_ORIENTATION);
    out.Photometric = shortTag(tif, TIFFTAG_PHOTOMETRIC);
    out.PlanarConfig = shortTag(tif, TIFFTAG_PLANARCONFIG);
    out.SamplesPerPixel = shortTag(tif, TIFFTAG_SAMPLESPERPIXEL);
    out.XPosition = floatTag(tif, TIFFTAG_XPOSITION);
    out.YPosition = floatTag(tif, TIFFTAG_YPOSITION);
    out.Profile = blobTag(tif, TIFFTAG_ICCPROFILE);
    out.Xmp = blobTag(tif, TIFFTAG_XMLPACKET);
}

// The library decodes a whole strip or tile at a time. A strip ends with the picture, but a tile's size is the file's
// word alone: a picture of one pixel may declare a tile of hundreds of megabytes, which the library would fill. A
// strip or tile may hold up to 16 bytes for each pixel of the picture (padded to the 16-pixel steps of tiles), and
// any picture may have one of 64 MB.
bool blockSizeFits(TIFF* tif, uint32_t width, uint32_t height)
{
    const auto padded = [](qint64 side) { return (side + 15) / 16 * 16; };
    const qint64 limit = qMax(padded(width) * padded(height) * 16, qint64(64) << 20);
    const uint64_t bytes = TIFFIsTiled(tif) ? TIFFTileSize64(tif) : TIFFStripSize64(tif);
    return bytes <= uint64_t(limit);
}

// libtiff's raster holds A B G R from the high byte down, its colour multiplied by alpha. The picture wants
// A R G B with straight colour.
void toStraightArgb(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        Interruption::Point();
        auto* px = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const quint32 p = px[x];
            quint32 r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
            const quint32 a = p >> 24;
            if (a > 0 && a < 255) {
                r = qMin<quint32>(255, (r * 255 + a / 2) / a);
                g = qMin<quint32>(255, (g * 255 + a / 2) / a);
                b = qMin<quint32>(255, (b * 255 + a / 2) / a);
            }
            px[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
}

// A band of a reduced read: whole strips (or rows of tiles), so that each is decoded once, at least 64 rows.
constexpr qint64 kMaxBandBytes = qint64(64) << 20;

uint32_t bandRows(uint32_t rowsPerBlock, uint32_t height)
{
    const uint32_t rows = qBound<uint32_t>(1, rowsPerBlock, qMax<uint32_t>(height, 1));
    return qMin(height, (64 + rows - 1) / rows * rows);
}

// Whether the picture is 8-bit CMYK in strips, which is converted through its CMYK profile row by row where it has
// one; libtiff's own raster would use the plain formula.
bool plainCmykStrips(TIFF* tif, const TiffImage& tags)
{
    uint16_t bits = 0, inks = INKSET_CMYK;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &inks);
    return tags.Photometric == PHOTOMETRIC_SEPARATED && tags.SamplesPerPixel == 4 && bits == 8 && inks == INKSET_CMYK
        && tags.PlanarConfig != PLANARCONFIG_SEPARATE && !TIFFIsTiled(tif);
}

bool readCmyk(TIFF* tif, const CmykConverter& converter, QImage& image)
{
    std::vector<uchar> row(size_t(TIFFScanlineSize64(tif)));
    if (row.size() < size_t(image.width()) * 4)
        return false;
    for (int y = 0; y < image.height(); ++y) {
        Interruption::Point();
        if (TIFFReadScanline(tif, row.data(), uint32_t(y), 0) < 0)
            return false;
        converter.Convert(row.data(), reinterpret_cast<quint32*>(image.scanLine(y)), image.width());
    }
    return true;
}

// The rows of a band of the raster: whole strips (or rows of tiles), so that each is decoded once.
uint32_t rasterBand(TIFF* tif, uint32_t height)
{
    uint32_t rows = 0;
    TIFFGetFieldDefaulted(tif, TIFFIsTiled(tif) ? TIFFTAG_TILELENGTH : TIFFTAG_ROWSPERSTRIP, &rows);
    return bandRows(rows, height);
}

// The reduction for a thumbnail: the raster is read in bands of whole strips (or tile rows), each decoded once; when
// a band would be large (a file of one big strip), the picture is read whole instead.
int reductionFor(TIFF* tif, uint32_t width, uint32_t height, QSize box)
{
    const int factor = ReaderPixels::ReductionFor(int(width), int(height), box, 1 << 12);
    if (factor == 1)
        return 1;
    return qint64(rasterBand(tif, height)) * width * 4 <= kMaxBandBytes ? factor : 1;
}

bool readBand(TIFFRGBAImage& raster, uint32_t* pixels, uint32_t width, uint32_t top, uint32_t count)
{
    Interruption::Point();
    raster.row_offset = int(top);
    raster.col_offset = 0;
    return TIFFRGBAImageGet(&raster, pixels, width, count) != 0;
}

bool readWhole(TIFFRGBAImage& raster, QImage& image)
{
    const auto width = uint32_t(image.width()), height = uint32_t(image.height());
    const uint32_t band = rasterBand(raster.tif, height);
    for (uint32_t top = 0; top < height; top += band) {
        auto* pixels = reinterpret_cast<uint32_t*>(image.scanLine(int(top)));
        if (!readBand(raster, pixels, width, top, qMin(band, height - top)))
            return false;
    }
    return true;
}

bool readReduced(TIFFRGBAImage& raster, QImage& small, uint32_t width, uint32_t height, int factor)
{
    const uint32_t band = rasterBand(raster.tif, height);
    std::vector<uint32_t> pixels(size_t(width) * band);
    RowReducer reducer(small, int(width), int(height), factor);
    for (uint32_t top = 0; top < height; top += band) {
        const uint32_t count = qMin(band, height - top);
        if (!readBand(raster, pixels.data(), width, top, count))
            return false;
        QImage rowsRead(reinterpret_cast<uchar*>(pixels.data()), int(width), int(count), QImage::Format_ARGB32);
        toStraightArgb(rowsRead);
        for (uint32_t y = 0; y < count; ++y)
            reducer.AddRow(rowsRead.constScanLine(int(y)));
    }
    return true;
}

bool decodeTiff(TIFF* tif, TiffImage& out, QString& reason, QSize reduceFor, bool headerOnly)
{
    uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    readTags(tif, out);
    out.Width = int(width);
    out.Height = int(height);
    uint16_t extraSamples = 0;
    uint16_t* sampleInfo = nullptr;
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraSamples, &sampleInfo);
    out.HasExtraSamples = extraSamples > 0;
    out.BlockBytes = qint64(TIFFIsTiled(tif) ? TIFFTileSize64(tif) : TIFFStripSize64(tif));
    if (headerOnly)
        return true;
    if (!Picture::WithinBudget(width, height)) {
        reason = ReaderReasons::OverBudget(width, height);
        return false;
    }
    if (!blockSizeFits(tif, width, height)) {
        reason = QStringLiteral("A tile or strip is far larger than the picture");
        return false;
    }
    if (plainCmykStrips(tif, out)) {
        const CmykConverter converter(out.Profile, false);
        if (converter.UsesProfile()) {
            QImage image(int(width), int(height), QImage::Format_RGB32);
            if (image.isNull())
                throw OutOfMemoryException(QStringLiteral("Could not allocate the picture"));
            if (!readCmyk(tif, converter, image))
                return false;
            out.Image = Picture::FromImage(std::move(image));
            return true;
        }
    }
    char message[1024] = {};
    TIFFRGBAImage raster {};
    if (!TIFFRGBAImageOK(tif, message) || !TIFFRGBAImageBegin(&raster, tif, 1, message)) {
        reason = QString::fromLatin1(message);
        return false;
    }
    const auto rasterEnd = qScopeGuard([&raster] { TIFFRGBAImageEnd(&raster); });
    // Rows come as stored: the requested orientation is the file's own, so nothing is flipped.
    raster.req_orientation = raster.orientation;
    const bool alpha = raster.alpha != 0;
    const int factor = reductionFor(tif, width, height, reduceFor);
    QImage image(int((width + factor - 1) / factor), int((height + factor - 1) / factor), QImage::Format_ARGB32);
    if (image.isNull())
        throw OutOfMemoryException(QStringLiteral("Could not allocate the picture"));
    const bool ok = factor > 1 ? readReduced(raster, image, width, height, factor) : readWhole(raster, image);
    if (!ok)
        return false;
    if (factor == 1)
        toStraightArgb(image);
    QImage mask;
    if (alpha)
        mask = ReaderPixels::TakeAlphaAsMask(image);
    else
        image.reinterpretAsFormat(QImage::Format_RGB32);
    out.Image = Picture::FromImage(std::move(image), std::move(mask));
    return true;
}

// Some of the library's messages begin with the file's name, which the sentence around the reason names already.
QString withoutName(QString reason, const QString& path)
{
    if (const QString named = QFileInfo(path).fileName() + QStringLiteral(": "); reason.startsWith(named))
        reason.remove(0, named.size());
    return reason;
}

} // namespace

bool TiffReader::Decode(const QString& path, TiffImage& out, QString& reason, QSize reduceFor, bool headerOnly)
{
    out = TiffImage();
    const int fd = ReaderFile::OpenRegular(path, reason);
    if (fd < 0)
        return false;
    TiffErrorState err;
    TiffCodec::OptionsPtr options = TiffCodec::MakeOptions(err, kMaxSingleAlloc);
    // "m": no memory mapping, so a file cut short while it is read gives an error instead of a bus error.
    TiffPtr tif(
        options ? TIFFFdOpenExt(fd, QFileInfo(path).fileName().toUtf8().constData(), "rm", options.get()) : nullptr);
    if (!tif) {
        ::close(fd);
        reason = withoutName(TiffCodec::Reason(err), path);
        return false;
    }
    const bool ok = decodeTiff(tif.get(), out, reason, reduceFor, headerOnly);
    if (!ok && reason.isEmpty())
        reason = withoutName(TiffCodec::Reason(err), path);
    if (!ok)
        out = TiffImage();
    return ok;
}
