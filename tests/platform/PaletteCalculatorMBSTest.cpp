#include "platform/PaletteCalculatorMBS.h"
#include "platform/PictureFixtures.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

using PictureFixtures::Make;

namespace {

quint32 rgbAt(const PictureRef& picture, int x, int y)
{
    return picture->Image().pixel(x, y) & 0xFFFFFFu;
}

// Maps the picture and checks the result's shape; returns the colour each pixel got.
std::vector<quint32> mapped(PaletteCalculatorMBS& quantiser, const PictureRef& picture)
{
    EXPECT_EQ(quantiser.CreatePicturePalette(picture), 256);
    const QByteArray indexes = quantiser.TransformBetterDithering(picture);
    EXPECT_EQ(indexes.size(), qsizetype(picture->Width()) * picture->Height());
    std::vector<quint32> colors;
    for (char index : indexes)
        colors.push_back(quantiser.Col(uchar(index)));
    return colors;
}

// A different colour for each n: spread over the cube so that no two are close.
quint32 distinctColor(int n)
{
    return quint32((n * 97 + 13) & 255) << 16 | quint32((n * 59) & 255) << 8 | quint32((n * 31 + 7) & 255);
}

} // namespace

TEST(PaletteCalculatorMBS, StartsWithTheFiveFixedColoursAndRefusesANilPicture)
{
    PaletteCalculatorMBS quantiser;
    EXPECT_EQ(quantiser.CreatePicturePalette(nullptr), 0);
    EXPECT_TRUE(quantiser.TransformBetterDithering(nullptr).isEmpty());

    ASSERT_EQ(quantiser.CreatePicturePalette(PictureFixtures::Pattern(40, 30)), 256);
    const quint32 fixed[] = { 0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(quantiser.Col(i), fixed[i]) << i;
    EXPECT_EQ(quantiser.Col(256), 0u);
    EXPECT_EQ(quantiser.TransparentIndex(), -1);
}

// Up to 251 colours besides the fixed five, every pixel keeps its exact colour, whatever the fixed colours present.
TEST(PaletteCalculatorMBS, MapsAPictureOfFewColoursExactly)
{
    struct Case
    {
        int colours;
        bool withFixed;
    };
    for (const Case c : { Case { 1, false }, Case { 251, false }, Case { 251, true }, Case { 40, true } }) {
        const auto colour = [&](int x, int y) -> QRgb {
            const int n = (x * 7 + y * 13) % (c.colours + (c.withFixed ? 5 : 0));
            const quint32 fixed[] = { 0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF };
            return n >= c.colours ? fixed[n - c.colours] : distinctColor(n + 1000);
        };
        const PictureRef picture = Make(64, 48, colour);
        PaletteCalculatorMBS quantiser;
        const std::vector<quint32> colors = mapped(quantiser, picture);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(colors[size_t(y * 64 + x)], rgbAt(picture, x, y)) << c.colours << " at " << x << "," << y;
    }
}

TEST(PaletteCalculatorMBS, KeepsTheFrequentExactColoursOfAPhotograph)
{
    // A flat area of one colour over half the picture, noise elsewhere.
    const quint32 flat = 0x3A7B9C;
    const PictureRef picture = Make(120, 80, [&](int x, int y) -> QRgb {
        return x < 60 ? flat : qRgb((x * 37 + y * 11) & 255, (x * 5 + y * 53) & 255, (x * y + 90) & 255);
    });
    PaletteCalculatorMBS quantiser;
    const std::vector<quint32> colors = mapped(quantiser, picture);
    bool present = false;
    for (int i = 0; i < 256; ++i)
        present = present || quantiser.Col(i) == flat;
    EXPECT_TRUE(present);
    // Away from the noise the flat area carries no error, so it stays exact.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(colors[size_t(y * 120 + x)], flat) << x << "," << y;
}

// A smooth gradient of 65,536 colours, dithered and mapped plainly to the nearest entry of the same palette: the
// dithered result follows the gradient on average (block means stay close) where plain mapping shows bands, and it
// does not repeat one index along a row for as long as a band lasts.
TEST(PaletteCalculatorMBS, DithersASmoothGradientWithoutBands)
{
    const int size = 256;
    const PictureRef picture = Make(size, size, [](int x, int y) { return qRgb(x, y, (x + y) / 2); });
    PaletteCalculatorMBS quantiser;
    ASSERT_EQ(quantiser.CreatePicturePalette(picture), 256);
    const QByteArray dithered = quantiser.TransformBetterDithering(picture);
    ASSERT_EQ(dithered.size(), size * size);
    QByteArray banded(size * size, '\0');
    for (int i = 0; i < size * size; ++i) {
        const quint32 want = rgbAt(picture, i % size, i / size);
        int best = INT_MAX;
        for (int e = 0; e < 256; ++e) {
            int d = 0;
            for (int shift : { 16, 8, 0 }) {
                const int diff = int((want >> shift) & 255) - int((quantiser.Col(e) >> shift) & 255);
                d += diff * diff;
            }
            if (d < best) {
                best = d;
                banded[i] = char(e);
            }
        }
    }

    // Mean error of 8 x 8 block means, per component.
    const auto blockError = [&](const QByteArray& indexes) {
        double total = 0;
        for (int by = 0; by < size; by += 8)
            for (int bx = 0; bx < size; bx += 8)
                for (int shift : { 16, 8, 0 }) {
                    double difference = 0;
                    for (int y = by; y < by + 8; ++y)
                        for (int x = bx; x < bx + 8; ++x)
                            difference += double((rgbAt(picture, x, y) >> shift) & 255)
                                - double((quantiser.Col(uchar(indexes[y * size + x])) >> shift) & 255);
                    total += std::abs(difference) / 64.0;
                }
        return total / (3.0 * (size / 8) * (size / 8));
    };
    const auto longestRun = [&](const QByteArray& indexes) {
        int longest = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 1, run = 1; x < size; ++x) {
                run = indexes[y * size + x] == indexes[y * size + x - 1] ? run + 1 : 1;
                longest = std::max(longest, run);
            }
        return longest;
    };
    EXPECT_LT(blockError(dithered), 1.0);
    EXPECT_GT(blockError(banded), 2.0 * blockError(dithered));
    EXPECT_LT(longestRun(dithered), longestRun(banded));
}

TEST(PaletteCalculatorMBS, GivesTransparentPixelsAnEntryOfTheirOwn)
{
    // The colour under the mask is one that no visible pixel has; it must not take a palette entry.
    const quint32 hidden = 0x010203;
    const auto transparent = [](int x, int y) { return (x / 4 + y / 4) % 2 == 0; };
    const PictureRef picture = Make(
        32, 32, [&](int x, int y) { return transparent(x, y) ? hidden : distinctColor(x % 9); },
        [&](int x, int y) { return transparent(x, y) ? 255 : (x == 1 ? 127 : 0); });

    PaletteCalculatorMBS plain;
    ASSERT_EQ(plain.CreatePicturePalette(picture), 256);
    EXPECT_EQ(plain.TransparentIndex(), -1); // the mask counts only when asked to

    PaletteCalculatorMBS quantiser;
    quantiser.UseMask = true;
    const std::vector<quint32> colors = mapped(quantiser, picture);
    ASSERT_EQ(quantiser.TransparentIndex(), 255);
    const QByteArray indexes = quantiser.TransformBetterDithering(picture);
    for (int i = 0; i < 255; ++i)
        EXPECT_NE(quantiser.Col(i), hidden) << i;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int index = uchar(indexes[y * 32 + x]);
            ASSERT_EQ(index == 255, transparent(x, y)) << x << "," << y;
            if (!transparent(x, y)) {
                ASSERT_EQ(colors[size_t(y * 32 + x)], rgbAt(picture, x, y)) << x << "," << y;
            }
        }

    // A mask without a transparent pixel reserves nothing.
    quantiser.CreatePicturePalette(Make(
        8, 8, [](int, int) { return 0x123456u; }, [](int, int) { return 0; }));
    EXPECT_EQ(quantiser.TransparentIndex(), -1);
}
