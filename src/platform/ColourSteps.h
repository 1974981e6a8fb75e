#pragma once

#include <QImage>

#include <array>
#include <vector>

// Colour steps that follow one another, run as one pass over the rows: each row is read once, goes through every
// step while it is in the cache, and is written once. Steps that map each channel through a table are merged into
// one table per channel. The result equals running the steps one by one.
class ColourSteps
{
public:
    // Each pixel takes the hue and saturation given (0..1) at its own luminance; lightness 0.5 keeps the luminance,
    // 0 darkens to black, 1 lightens to white.
    void Colorize(double hue, double saturation, double lightness);
    // Moves each pixel away from (amount > 0) or towards (amount < 0) its grey level by amount / 255.
    void Saturation(int amount);
    // Adds an offset to each channel, clipped to 0..255.
    void Offset(double red, double green, double blue);
    // c' = (c - 128) x (1 + contrast) + 128.
    void Contrast(double contrast);
    // Each pixel becomes its grey level plus the three offsets, clipped.
    void Sepia(int red, int green, int blue);
    void Invert();

    bool Empty() const { return m_steps.empty(); }
    // The steps applied to an RGB32 image, as a new image over all cores.
    QImage Apply(const QImage& source) const;
    // The steps applied to one row of RGB32 pixels, in place.
    void ApplyRow(quint32* row, int width) const;

private:
    using Table = std::array<uchar, 256>;
    struct Step
    {
        enum Kind { Channels, Luma, Saturate } kind = Channels;
        Table red {}, green {}, blue {}; // Channels: each channel through its table
        std::array<quint32, 256> colours {}; // Luma: the colour for each luma
        qint64 scale = 0; // Saturate: distance from grey x scale / 65536
    };
    void appendChannels(const Table& red, const Table& green, const Table& blue);
    static void run(const Step& step, quint32* row, int width);

    std::vector<Step> m_steps;
};
