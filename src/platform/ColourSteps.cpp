/*
 * Collects colour steps and runs them, in the order they were added, over rows of 32-bit pixels.
 * Offset, contrast and inversion become channel tables, and such a step folds into the one before
 * it if that is a table step too. Colorize and sepia look up a whole colour by luma, while
 * saturation is computed for each pixel; these stay steps of their own. Every step rounds its
 * result to bytes before the next one reads it, so the order matters.
 */
#include "platform/ColourSteps.h"

#include "platform/ParallelRows.h"
#include "platform/PictureOps.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

uchar clampByte(double v)
{
    return uchar(std::clamp(std::lround(v), 0L, 255L));
}

// Rec. 601 luma in 8-bit fixed point.
inline int lumaOf(quint32 px)
{
    // The weights add up to 256, so a grey pixel keeps its value (white gives 255) and the result
    // always fits a 256-entry table.
    return (qRed(px) * 77 + qGreen(px) * 150 + qBlue(px) * 29 + 128) >> 8;
}

} // namespace

void ColourSteps::appendChannels(const Table& red, const Table& green, const Table& blue)
{
    if (!m_steps.empty() && m_steps.back().kind == Step::Channels) {
        // Table after table is one table: exactly what the two give one after the other.
        Step& last = m_steps.back();
        // The old output is the index into the new table. With an offset of 10 followed by an
        // inversion, entry 100 goes from 110 to 145.
        for (int i = 0; i < 256; ++i) {
            last.red[size_t(i)] = red[last.red[size_t(i)]];
            last.green[size_t(i)] = green[last.green[size_t(i)]];
            last.blue[size_t(i)] = blue[last.blue[size_t(i)]];
        }
        return;
    }
    Step step;
    step.red = red;
    step.green = green;
    step.blue = blue;
    m_steps.push_back(step);
}

void ColourSteps::Colorize(double hue, double saturation, double lightness)
{
    hue = std::clamp(hue, 0.0, 1.0);
    saturation = std::clamp(saturation, 0.0, 1.0);
    lightness = std::clamp(lightness, 0.0, 1.0);
    Step step;
    step.kind = Step::Luma;
    for (int luma = 0; luma < 256; ++luma) {
        double l = luma / 255.0;
        // Below 0.5 the luminance is scaled down, from there on it is moved towards white: at 0.25
        // a luminance of 0.5 becomes 0.25, at 0.75 it becomes 0.75.
        l = lightness < 0.5 ? l * lightness * 2 : l + (1 - l) * (lightness * 2 - 1);
        step.colours[size_t(luma)] = QColor::fromHslF(float(hue), float(saturation), float(l)).rgb();
    }
    m_steps.push_back(step);
}

void ColourSteps::Saturation(int amount)
{
    // An amount of 0 gives scale 65536 and changes nothing, 255 doubles the distance from grey,
    // and -255 or less gives scale 0, which leaves pure grey.
    Step step;
    step.kind = Step::Saturate;
    // Distance from grey times (255 + amount) / 255, in 16-bit fixed point, rounded to nearest.
    step.scale = std::lround(std::max(0, 255 + amount) * 65536.0 / 255.0);
    m_steps.push_back(step);
}

void ColourSteps::Offset(double red, double green, double blue)
{
    Table r, g, b;
    for (int i = 0; i < 256; ++i) {
        r[size_t(i)] = clampByte(i + red);
        g[size_t(i)] = clampByte(i + green);
        b[size_t(i)] = clampByte(i + blue);
    }
    appendChannels(r, g, b);
}

void ColourSteps::Contrast(double contrast)
{
    Table t;
    // 128 is the fixed point. With contrast 0.5, 200 becomes 236, while 28 comes to -22 and is
    // clipped to 0.
    for (int i = 0; i < 256; ++i)
        t[size_t(i)] = clampByte((i - 128) * (1.0 + contrast) + 128);
    appendChannels(t, t, t);
}

void ColourSteps::Sepia(int red, int green, int blue)
{
    Step step;
    step.kind = Step::Luma;
    for (int grey = 0; grey < 256; ++grey)
        step.colours[size_t(grey)]
            = qRgb(std::clamp(grey + red, 0, 255), std::clamp(grey + green, 0, 255), std::clamp(grey + blue, 0, 255));
    m_steps.push_back(step);
}

void ColourSteps::Invert()
{
    Table t;
    for (int i = 0; i < 256; ++i)
        t[size_t(i)] = uchar(255 - i);
    appendChannels(t, t, t);
}

void ColourSteps::run(const Step& step, quint32* row, int width)
{
    switch (step.kind) {
    case Step::Channels:
        for (int x = 0; x < width; ++x) {
            const quint32 px = row[x];
            row[x] = 0xFF000000u | (quint32(step.red[size_t(qRed(px))]) << 16)
                | (quint32(step.green[size_t(qGreen(px))]) << 8) | step.blue[size_t(qBlue(px))];
        }
        break;
    case Step::Luma:
        for (int x = 0; x < width; ++x)
            row[x] = step.colours[size_t(lumaOf(row[x]))];
        break;
    case Step::Saturate:
        for (int x = 0; x < width; ++x) {
            const quint32 px = row[x];
            const int grey = lumaOf(px);
            auto channel = [&](int c) {
                // Adding 32768, half a unit, before the shift rounds to nearest. The clamp is
                // needed because the distance can grow: grey 100 and channel 220 at scale 131072
                // come to 340, stored as 255.
                return quint32(std::clamp<qint64>(grey + (((c - grey) * step.scale + 32768) >> 16), 0, 255));
            };
            row[x] = 0xFF000000u | (channel(qRed(px)) << 16) | (channel(qGreen(px)) << 8) | channel(qBlue(px));
        }
        break;
    }
}

void ColourSteps::ApplyRow(quint32* row, int width) const
{
    for (const Step& step : m_steps)
        run(step, row, width);
}

QImage ColourSteps::Apply(const QImage& source) const
{
    QImage target = PictureOps::NewImage(source.width(), source.height(), QImage::Format_RGB32);
    const int width = source.width();
    const PictureOps::WritableRows targetRows(target);
    // The last argument counts at least one step, so it does not drop to zero when the list is
    // empty and the rows are merely copied.
    parallelRows(
        source.height(),
        [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                auto* row = reinterpret_cast<quint32*>(targetRows[y]);
                // Copying four bytes per pixel relies on a 32-bit source. The steps then work on
                // the copy, so the source stays as it was.
                std::memcpy(row, source.constScanLine(y), size_t(width) * 4);
                for (const Step& step : m_steps)
                    run(step, row, width);
            }
        },
        qint64(width) * qint64(std::max<size_t>(1, m_steps.size())));
    return target;
}
