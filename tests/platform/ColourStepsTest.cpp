/*
 * Checks that colour steps gathered in one ColourSteps and applied once give the same pixels as
 * applying them one at a time. Each Sequence names a chain of steps, and the parameterized test
 * runs both ways over the same pattern picture.
 */
#include "platform/ColourSteps.h"
#include "platform/PictureFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace PictureFixtures;

namespace {

using Step = std::function<void(ColourSteps&)>;

struct Sequence
{
    const char* name;
    std::vector<Step> steps;
};

const Step hue = [](ColourSteps& s) { s.Colorize(0.3, 0.5, 0.5); };
const Step saturate = [](ColourSteps& s) { s.Saturation(90); };
const Step desaturate = [](ColourSteps& s) { s.Saturation(-200); };
const Step brighten = [](ColourSteps& s) { s.Offset(40, 40, 40); };
const Step darken = [](ColourSteps& s) { s.Offset(-70.4, 10, -3); };
const Step contrast = [](ColourSteps& s) { s.Contrast(0.6); };
const Step flatten = [](ColourSteps& s) { s.Contrast(-0.8); };
const Step sepia = [](ColourSteps& s) { s.Sepia(30, 0, -30); };
const Step invert = [](ColourSteps& s) { s.Invert(); };

class FusedColourSteps : public testing::TestWithParam<Sequence>
{
};

} // namespace

TEST_P(FusedColourSteps, GiveExactlyTheStepByStepResult)
{
    const PictureRef source = Pattern(37, 23);
    ColourSteps fused;
    QImage stepwise = source->Image();
    for (const Step& step : GetParam().steps) {
        step(fused);
        // A new object in each pass holds just this step, so stepwise carries the finished result
        // of one step into the next.
        ColourSteps one;
        step(one);
        stepwise = one.Apply(stepwise);
    }
    // An empty string from Difference() means that the pictures are equal.
    EXPECT_EQ(Difference(fused.Apply(source->Image()), stepwise), QString());
    EXPECT_EQ(Difference(source->Image(), Pattern(37, 23)->Image()), QString()); // the source is left alone
}

// The names become part of the test names, where GoogleTest takes only letters, digits and
// underscores, and must differ from each other.
INSTANTIATE_TEST_SUITE_P(ColourSteps, FusedColourSteps,
    testing::Values(Sequence { "tables_in_a_row", { brighten, contrast, invert } },
        Sequence { "clipping_tables", { darken, flatten, brighten, invert, contrast } },
        Sequence { "all_in_order", { hue, saturate, brighten, contrast, sepia, invert } },
        Sequence { "tables_around_saturation", { contrast, desaturate, darken, invert } },
        Sequence { "luma_then_tables", { sepia, invert, contrast } }),
    [](const auto& info) { return std::string(info.param.name); });
