// A preset from a preference file may hold any Int32. A value the scaling and rotation give a meaning of their own
// (-1: the side is not given; an angle of 360 or more: no turn) keeps that meaning in the adjustment; only the other
// values are taken within their controls' ranges.
#include "engine/AdjustImage.h"
#include "job/TWSettings.h"
#include "platform/PictureFixtures.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

using namespace PictureFixtures;

namespace {

constexpr qint32 kInt32Min = std::numeric_limits<qint32>::min();
constexpr qint32 kInt32Max = std::numeric_limits<qint32>::max();

enum StoredScaleMode { kPercent = 0, kMaximumPixels = 1, kPixels = 2 };

struct StoredScale
{
    int mode;
    bool widthOn;
    qint32 width;
    bool heightOn;
    qint32 height;
    QSize expected; // of a 400 x 300 picture
};

std::string describe(const StoredScale& c)
{
    const auto side = [](bool on, qint32 value) { return on ? std::to_string(value) : std::string("off"); };
    static const char* const kModes[] = { "percent", "maximum pixels", "pixels" };
    return std::string(kModes[c.mode]) + " width " + side(c.widthOn, c.width) + " height " + side(c.heightOn, c.height);
}

std::string text(std::optional<QSize> size)
{
    return size ? std::to_string(size->width()) + " x " + std::to_string(size->height()) : std::string("none");
}

} // namespace

TEST(StoredSettingsMeaning, AScaleSideOfMinusOneIsNotGivenInEveryModeAndOtherValuesAreBounded)
{
    const StoredScale cases[] = {
        // Percent: a side not given keeps its size; 0 % and below give the one pixel a side has at least.
        { kPercent, true, -1, false, 100, { 400, 300 } },
        { kPercent, true, -1, true, -1, { 400, 300 } },
        { kPercent, true, -1, true, 50, { 400, 150 } },
        { kPercent, true, 50, true, -1, { 200, 300 } },
        { kPercent, true, 0, false, 100, { 1, 300 } },
        { kPercent, true, 0, true, 0, { 1, 1 } },
        { kPercent, true, -2, false, 100, { 1, 300 } },
        { kPercent, true, kInt32Min, true, -1, { 1, 300 } },
        { kPercent, true, 100000, false, 100, { 399996, 300 } }, // the field's end, 99999 %
        { kPercent, true, kInt32Max, true, -1, { 399996, 300 } },
        { kPercent, false, -1, true, 100, { 400, 300 } },
        // Pixels: a side not given keeps its size.
        { kPixels, true, -1, false, 100, { 400, 300 } },
        { kPixels, true, -1, true, -1, { 400, 300 } },
        { kPixels, true, -1, true, 150, { 400, 150 } },
        { kPixels, true, 200, true, -1, { 200, 300 } },
        { kPixels, true, 0, false, 100, { 1, 300 } },
        { kPixels, true, -1, true, 0, { 400, 1 } },
        { kPixels, true, -7, false, 100, { 1, 300 } },
        { kPixels, true, kInt32Min, true, kInt32Min, { 1, 1 } },
        { kPixels, true, kInt32Max, true, -1, { 99999, 300 } },
        { kPixels, true, 120000, true, 250, { 99999, 250 } },
        // Maximum pixels: a side not given leaves the box open on that side.
        { kMaximumPixels, true, -1, false, 100, { 400, 300 } },
        { kMaximumPixels, true, -1, true, -1, { 400, 300 } },
        { kMaximumPixels, true, -1, true, 150, { 200, 150 } },
        { kMaximumPixels, true, 800, true, -1, { 800, 600 } },
        { kMaximumPixels, true, 0, false, 100, { 1, 1 } },
        { kMaximumPixels, true, -1, true, 0, { 1, 1 } },
        { kMaximumPixels, true, kInt32Min, false, 100, { 1, 1 } },
        { kMaximumPixels, true, kInt32Max, true, -1, { 99999, 74999 } },
        { kMaximumPixels, false, 0, true, -1, { 400, 300 } },
    };
    for (const StoredScale& c : cases) {
        SCOPED_TRACE(describe(c));
        Dictionary stored;
        stored.SetValue(QStringLiteral("ScaleMode"), c.mode);
        stored.SetValue(QStringLiteral("ScaleWidthEnabled"), c.widthOn);
        stored.SetValue(QStringLiteral("ScaleNewWidth"), c.width);
        stored.SetValue(QStringLiteral("ScaleHeightEnabled"), c.heightOn);
        stored.SetValue(QStringLiteral("ScaleNewHeight"), c.height);
        const TWSettings settings(stored);
        EXPECT_EQ(text(AdjustedSize(QSize(400, 300), settings)), text(c.expected));
        if (qint64(c.expected.width()) * c.expected.height() > 1'000'000)
            continue; // the size alone: the picture would take seconds
        PictureRef picture = Solid(400, 300, qRgb(40, 90, 160));
        AdjustImage(picture, settings, true, true);
        EXPECT_EQ(text(picture->Image().size()), text(c.expected));
    }
}

// The angle field takes 360 and more as 0 (not 359); an angle below 0 is the same turn as the angle it leaves
// within 0..359.
TEST(StoredSettingsMeaning, AStoredAngleOutsideTheFieldTurnsAsTheFieldTakesIt)
{
    const std::pair<qint32, qint32> cases[]
        = { { 360, 0 }, { 450, 0 }, { kInt32Max, 0 }, { -90, 270 }, { -1, 359 }, { -450, 270 }, { kInt32Min, 232 } };
    for (const auto& [stored, turn] : cases) {
        SCOPED_TRACE(stored);
        Dictionary form;
        form.SetValue(QStringLiteral("OrientationRotationAngleEnabled"), true);
        form.SetValue(QStringLiteral("OrientationRotationAngle"), stored);
        const TWSettings fromFile(form);
        form.SetValue(QStringLiteral("OrientationRotationAngle"), turn);
        const TWSettings asTaken(form);
        PictureRef adjusted = Pattern(40, 30, true);
        PictureRef expected = Pattern(40, 30, true);
        AdjustImage(adjusted, fromFile, true, true);
        AdjustImage(expected, asTaken, true, true);
        EXPECT_EQ(Difference(adjusted->Image(), expected->Image()).toStdString(), "");
        ASSERT_EQ(adjusted->HasMask(), expected->HasMask());
        if (adjusted->HasMask()) {
            EXPECT_EQ(Difference(adjusted->Mask(), expected->Mask()).toStdString(), "");
        }
    }
}
