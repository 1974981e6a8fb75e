#pragma once

#include "platform/Picture.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cmath>
#include <vector>

namespace BenchPhotos {

// A photograph-like picture: smooth gradients with fine noise, so that no codec gets an easy ride; the seed varies
// the noise.
inline PictureRef MakePhoto(int width, int height, quint32 seed = 1)
{
    PictureRef pic = Picture::New(width, height);
    for (int y = 0; y < height; ++y) {
        auto* px = reinterpret_cast<QRgb*>(pic->Image().scanLine(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 28) - 8;
            px[x] = qRgb(qBound(0, x * 255 / width + noise, 255), qBound(0, y * 255 / height + noise, 255),
                qBound(0, (x + y) * 255 / (width + height) - noise, 255));
        }
    }
    return pic;
}

// A photograph with detail at every scale, like foliage or a crowd: value noise of several octaves in each channel.
// Unlike MakePhoto, its thumbnail keeps texture, so a small copy of it compresses no better than a real photo's.
inline PictureRef MakeDetailedPhoto(int width, int height, quint32 seed = 1)
{
    struct Octave
    {
        int cell;
        int amplitude;
        int columns;
        std::vector<quint8> lattice; // three channels per lattice point
    };
    std::vector<Octave> octaves;
    for (const auto& [cell, amplitude] : { std::pair { 512, 110 }, { 96, 70 }, { 24, 50 }, { 6, 30 } }) {
        Octave o { cell, amplitude, width / cell + 2, {} };
        o.lattice.resize(size_t(o.columns) * size_t(height / cell + 2) * 3);
        for (quint8& v : o.lattice) {
            seed = seed * 1664525u + 1013904223u;
            v = quint8(seed >> 24);
        }
        octaves.push_back(std::move(o));
    }
    PictureRef pic = Picture::New(width, height);
    for (int y = 0; y < height; ++y) {
        auto* px = reinterpret_cast<QRgb*>(pic->Image().scanLine(y));
        for (int x = 0; x < width; ++x) {
            int channel[3] = { 40, 60, 30 };
            for (const Octave& o : octaves) {
                const int cx = x / o.cell, cy = y / o.cell;
                const double fx = double(x % o.cell) / o.cell, fy = double(y % o.cell) / o.cell;
                const auto at = [&](int gx, int gy, int c) { return o.lattice[(size_t(gy) * o.columns + gx) * 3 + c]; };
                for (int c = 0; c < 3; ++c) {
                    const double top = at(cx, cy, c) * (1 - fx) + at(cx + 1, cy, c) * fx;
                    const double bottom = at(cx, cy + 1, c) * (1 - fx) + at(cx + 1, cy + 1, c) * fx;
                    channel[c] += int((top * (1 - fy) + bottom * fy) * o.amplitude / 255.0) - o.amplitude / 2;
                }
            }
            px[x] = qRgb(
                qBound(0, channel[0] + 60, 255), qBound(0, channel[1] + 60, 255), qBound(0, channel[2] + 60, 255));
        }
    }
    return pic;
}

// A camera's EXIF block ("Exif\0\0" and a big-endian TIFF structure): make and model, orientation 1, a maker note of
// `makerNoteBytes` bytes of noise and the embedded preview JPEG in IFD1, as cameras write them.
inline QByteArray MakeCameraExif(const QByteArray& previewJpeg, int makerNoteBytes)
{
    QByteArray tiff("MM\0\x2A", 4);
    const auto be16 = [](QByteArray& b, quint16 v) { b.append(char(v >> 8)).append(char(v & 0xFF)); };
    const auto be32 = [&](QByteArray& b, quint32 v) {
        be16(b, quint16(v >> 16));
        be16(b, quint16(v & 0xFFFF));
    };
    const QByteArray make("Benchcam Optical Co.\0", 21);
    const QByteArray model("BX-100 Mark III\0", 16);
    QByteArray note(makerNoteBytes, '\0');
    quint32 seed = 7;
    for (char& c : note) {
        seed = seed * 1664525u + 1013904223u;
        c = char(seed >> 24);
    }
    // IFD0 at 8: four entries; IFD1 right after it: two entries; then the data.
    const quint32 ifd0 = 8, ifd1 = ifd0 + 2 + 4 * 12 + 4, data = ifd1 + 2 + 2 * 12 + 4;
    const quint32 makeAt = data, modelAt = makeAt + quint32(make.size()), noteAt = modelAt + quint32(model.size());
    const quint32 previewAt = noteAt + quint32(note.size());
    be32(tiff, ifd0);
    const auto entry = [&](quint16 tag, quint16 type, quint32 count, quint32 value) {
        be16(tiff, tag);
        be16(tiff, type);
        be32(tiff, count);
        be32(tiff, value);
    };
    be16(tiff, 4);
    entry(0x010F, 2, quint32(make.size()), makeAt);
    entry(0x0110, 2, quint32(model.size()), modelAt);
    entry(0x0112, 3, 1, 1u << 16); // a SHORT sits in the first two bytes of the value
    entry(0x927C, 7, quint32(note.size()), noteAt);
    be32(tiff, ifd1);
    be16(tiff, 2);
    entry(0x0201, 4, 1, previewAt);
    entry(0x0202, 4, 1, quint32(previewJpeg.size()));
    be32(tiff, 0);
    tiff += make + model + note + previewJpeg;
    return QByteArray("Exif\0\0", 6) + tiff;
}

} // namespace BenchPhotos
