/*
 * Opens a TIFF read-only and fetches tags and scanlines with plain libtiff calls, so that a
 * writer's output is judged without the project's own reader. A test must check that tiff is not
 * null before it calls a getter.
 */
#pragma once

// A TIFF file opened for the tests to look at its tags and pixels directly through libtiff.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <tiffio.h>

#include <optional>
#include <vector>

namespace WriterTest {

// Owns the handle and closes it at the end of its scope; tests may use it for their own libtiff
// calls but must not close it.
struct TiffFile
{
    explicit TiffFile(const QString& path)
        : tiff(TIFFOpen(path.toLocal8Bit().constData(), "r"))
    {
    }
    ~TiffFile()
    {
        if (tiff)
            TIFFClose(tiff);
    }
    // A missing tag reads as 0, the same as a stored 0.
    uint16_t u16(uint32_t tag) const
    {
        uint16_t v = 0;
        TIFFGetField(tiff, tag, &v);
        return v;
    }
    // Keeps a missing tag (nullopt) apart from one stored as an empty string.
    std::optional<QByteArray> text(uint32_t tag) const
    {
        const char* v = nullptr;
        if (!TIFFGetField(tiff, tag, &v))
            return std::nullopt;
        return QByteArray(v);
    }
    std::optional<float> real(uint32_t tag) const
    {
        float v = 0;
        return TIFFGetField(tiff, tag, &v) ? std::optional<float>(v) : std::nullopt;
    }
    QByteArray blob(uint32_t tag) const
    {
        uint32_t n = 0;
        const void* v = nullptr;
        if (!TIFFGetField(tiff, tag, &n, &v))
            return {};
        // The pointer is into libtiff's memory; this copy outlives the file.
        return QByteArray(static_cast<const char*>(v), n);
    }
    // The pixels as ARGB, read by scanline (the file's own layout: 8-bit RGB or RGBA, contiguous).
    QImage pixels() const
    {
        uint32_t w = 0, h = 0;
        TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &h);
        const int spp = u16(TIFFTAG_SAMPLESPERPIXEL);
        QImage out(int(w), int(h), QImage::Format_ARGB32);
        std::vector<uint8_t> row(size_t(TIFFScanlineSize(tiff)));
        for (uint32_t y = 0; y < h; ++y) {
            TIFFReadScanline(tiff, row.data(), y, 0);
            auto* px = reinterpret_cast<QRgb*>(out.scanLine(int(y)));
            for (uint32_t x = 0; x < w; ++x) {
                const uint8_t* s = row.data() + x * spp;
                // Three samples mean no alpha, so the pixel is made opaque.
                px[x] = qRgba(s[0], s[1], s[2], spp == 4 ? s[3] : 255);
            }
        }
        return out;
    }
    TIFF* tiff;
};

} // namespace WriterTest
