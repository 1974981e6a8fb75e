/*
 * Checks PictureVBK, which couples a 1x picture with a 2x one, from construction through choice of
 * member, drawing and derived pairs. Where a test leaves out one member, the constructor makes it
 * from the other, so the later checks can compare both. Drawing calls go to the pair once and are
 * then looked for in each member, at plain and at doubled coordinates. Derived pairs are compared
 * with their sources, which also shows that a source's mask stays as it was.
 */
#include "graphics/PictureVBK.h"
#include "graphics/ExtensionGraphics.h"
#include "platform/Exceptions.h"
#include "platform/PictureFixtures.h"

#include <gtest/gtest.h>

using namespace PictureFixtures;

namespace {

// The leftmost and topmost dark pixel, or (-1, -1).
QPoint firstInk(const Picture& pic)
{
    // The two coordinates are found independently, so together they are the corner of the ink's
    // bounding box and need not be a dark pixel themselves.
    QPoint ink(-1, -1);
    for (int y = 0; y < pic.Height(); ++y)
        for (int x = 0; x < pic.Width(); ++x)
            if (qRed(pic.Image().pixel(x, y)) < 128) {
                // A negative value means nothing has been found yet. Without that test no x could
                // ever be less than -1, and the result would stay (-1, -1).
                if (ink.x() < 0 || x < ink.x())
                    ink.setX(x);
                if (ink.y() < 0 || y < ink.y())
                    ink.setY(y);
            }
    return ink;
}

} // namespace

TEST(PictureVBK, MakesTheMissingMemberAndKeepsGivenOnes)
{
    struct Case
    {
        QSize one, two, expectedOne, expectedTwo;
    };
    // An empty size stands for a member that is not given. For 65 x 47 the made width is 65 * 23 /
    // 47 = 31.8, cut to 31, so the made member can be narrower than half.
    const Case cases[] = {
        { { 16, 16 }, {}, { 16, 16 }, { 32, 32 } }, { {}, { 64, 48 }, { 32, 24 }, { 64, 48 } },
        { {}, { 65, 47 }, { 31, 23 }, { 65, 47 } }, // box 32 x 23, ratio 23 / 47
        { { 20, 20 }, { 50, 30 }, { 20, 20 }, { 50, 30 } }, // no relation is enforced
    };
    for (const Case& c : cases) {
        const PictureRef one = c.one.isEmpty() ? nullptr : Pattern(c.one.width(), c.one.height());
        const PictureRef two = c.two.isEmpty() ? nullptr : Pattern(c.two.width(), c.two.height());
        const PictureVBK pair(one, two);
        // Both members are dereferenced below, so a missing one has to end the test here.
        ASSERT_TRUE(pair.Pic && pair.Pic2x);
        EXPECT_EQ(pair.Pic->Image().size(), c.expectedOne);
        EXPECT_EQ(pair.Pic2x->Image().size(), c.expectedTwo);
        if (one) {
            EXPECT_EQ(pair.Pic, one);
        }
        if (two) {
            EXPECT_EQ(pair.Pic2x, two);
        }
    }
}

// Above one device pixel to a point, fractional ratios and 3x included, the 2x member is the one drawn: scaled to the
// device pixels it keeps detail that the 1x member stretched loses.
TEST(PictureVBK, TheMemberForARatioIsThe2xOneAboveOne)
{
    const PictureVBK pair(Pattern(4, 4), Pattern(8, 8));
    const std::pair<double, int> cases[]
        = { { 0, 1 }, { 0.5, 1 }, { 1, 1 }, { 1.25, 2 }, { 1.5, 2 }, { 1.75, 2 }, { 2, 2 }, { 3, 2 } };
    for (const auto& [ratio, scale] : cases) {
        EXPECT_EQ(PictureVBK::MemberScale(ratio), scale) << ratio;
        // Member must hand out the pair's own picture, not a scaled copy.
        EXPECT_EQ(pair.Member(ratio), scale == 2 ? pair.Pic2x : pair.Pic) << ratio;
    }
}

TEST(PictureVBK, AnEmptyPairMeasuresNothingAndDrawsNothing)
{
    const PictureVBK empty(nullptr, nullptr);
    EXPECT_FALSE(empty.Pic);
    // Measuring an empty pair raises, whereas the drawing calls below return quietly for an empty
    // pair and for no pair at all.
    EXPECT_THROW(empty.WidthVBK(), NilObjectException);
    QImage canvas(8, 8, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    Graphics g(canvas);
    ExtensionGraphics::DrawPictureVBK(g, &empty, 0, 0, 1);
    ExtensionGraphics::DrawPictureVBK(g, nullptr, 0, 0, 2);
    EXPECT_EQ(canvas.pixel(3, 3), qRgb(255, 255, 255));
}

TEST(PictureVBK, DrawsIntoBothMembersAtDoubledCoordinates)
{
    PictureVBK pair(Solid(20, 20, qRgb(255, 255, 255)), nullptr);
    pair.ForeColorVBK(Color::RGB(0, 0, 0));
    pair.FillRectVBK(1, 2, 3, 4);
    EXPECT_EQ(firstInk(*pair.Pic), QPoint(1, 2));
    EXPECT_EQ(firstInk(*pair.Pic2x), QPoint(2, 4));
    // The rectangle at (1, 2) of 3 x 4 covers x 1 to 3 and y 2 to 5, so (3, 5) is its last pixel
    // and (4, 6) lies just outside. Doubled it is (2, 4) of 6 x 8, ending at (7, 11).
    EXPECT_EQ(qRed(pair.Pic->Image().pixel(3, 5)), 0);
    EXPECT_EQ(qRed(pair.Pic->Image().pixel(4, 6)), 255);
    EXPECT_EQ(qRed(pair.Pic2x->Image().pixel(7, 11)), 0);
    EXPECT_EQ(qRed(pair.Pic2x->Image().pixel(8, 12)), 255);

    PictureVBK text(Solid(60, 40, qRgb(255, 255, 255)), nullptr);
    text.TextSizeVBK(11);
    EXPECT_DOUBLE_EQ(text.TextSizeVBK(), 11);
    text.ForeColorVBK(Color::RGB(0, 0, 0));
    text.DrawStringVBK("Hi", 5, 20, 100, false);
    const QPoint one = firstInk(*text.Pic), two = firstInk(*text.Pic2x);
    ASSERT_GE(one.x(), 5);
    // Glyphs are rasterised separately at each size, so their edges match only to within a few
    // pixels.
    EXPECT_NEAR(two.x(), 2 * one.x(), 2);
    EXPECT_NEAR(two.y(), 2 * one.y(), 3);
    EXPECT_GT(text.StringWidthVBK("Hi"), 4);
    EXPECT_LT(text.StringWidthVBK("Hi"), 22); // measured at 11, not at the 2x member's 22
}

TEST(PictureVBK, DerivedPairs)
{
    const PictureVBK pair(Pattern(20, 20), Pattern(40, 40));
    const PictureVBKRef scaled = pair.ScaleVBK(10, 10, false, false, false, true);
    EXPECT_EQ(scaled->Pic->Image().size(), QSize(10, 10));
    // The box is doubled for the 2x member: 10 x 10 becomes 20 x 20.
    EXPECT_EQ(scaled->Pic2x->Image().size(), QSize(20, 20));

    // Disabled: the colour unchanged, every mask lightened by 150 (a member without a mask counts as opaque).
    PictureRef masked = Pattern(4, 4);
    masked->MaskCreate().fill(10);
    const PictureVBKRef disabled = PictureVBK(masked, Pattern(8, 8)).CreateDisabledVBK();
    EXPECT_EQ(MaskAt(*disabled->Pic, 2, 2), 160);
    EXPECT_EQ(MaskAt(*disabled->Pic2x, 5, 5), 150);
    EXPECT_EQ(Difference(disabled->Pic->Image(), masked->Image()), QString());
    // The masks are lightened on copies, so the picture passed in keeps its 10.
    EXPECT_EQ(MaskAt(*masked, 2, 2), 10);

    const PictureVBK source(Pattern(5, 3, true), Pattern(10, 6));
    const PictureVBKRef mirrored = source.HMirrorVBK();
    // In a picture 5 wide, column 0 of the mirror is column 4 of the source, for colour and mask
    // alike.
    EXPECT_EQ(mirrored->Pic->Image().pixel(0, 1), source.Pic->Image().pixel(4, 1));
    EXPECT_EQ(MaskAt(*mirrored->Pic, 0, 1), MaskAt(*source.Pic, 4, 1));
    EXPECT_FALSE(mirrored->Pic2x->HasMask());
}
