// A resize made from rows as they come gives ResizeImage's picture to the bit, in every pass order.
#include "platform/PictureFixtures.h"
#include "platform/PictureOps.h"

#include <gtest/gtest.h>

using PictureOps::Resample;

TEST(RowResizer, GivesResizeImagesPictureRowByRow)
{
    struct Case
    {
        int sourceWidth, sourceHeight, width, height;
    } cases[] = {
        { 301, 203, 150, 101 }, // halved: down first
        { 300, 200, 100, 190 }, // across first
        { 120, 300, 119, 30 }, // down first, narrow
        { 97, 61, 97, 20 }, // down only
        { 97, 61, 33, 61 }, // across only
        { 40, 30, 40, 30 }, // the same size
        { 30, 20, 71, 53 }, // enlarged
        { 50, 40, 1, 1 },
        { 7, 300, 3, 1 },
    };
    for (const Resample filter : { Resample::Bilinear, Resample::Lanczos3 }) {
        for (const Case& c : cases) {
            const QImage source = PictureFixtures::Pattern(c.sourceWidth, c.sourceHeight)->Image();
            PictureOps::RowResizer rows(c.sourceWidth, c.sourceHeight, c.width, c.height, filter);
            for (int y = 0; y < c.sourceHeight; ++y)
                rows.AddRow(source.constScanLine(y));
            const QImage expected = PictureOps::ResizeImage(source, c.width, c.height, filter);
            EXPECT_EQ(PictureFixtures::Difference(rows.Take(), expected), QString())
                << c.sourceWidth << "x" << c.sourceHeight << " to " << c.width << "x" << c.height << " " << int(filter);
        }
    }
}

// What it holds is its picture and a few rows, far less than the source.
TEST(RowResizer, HoldsItsPictureAndAWindowOfRows)
{
    const qint64 held = PictureOps::RowResizer::HeldBytes(5120, 2880, 2560, 1440, Resample::Bilinear);
    EXPECT_GE(held, PictureOps::NewImageFootprint(2560, 1440));
    EXPECT_LT(held, PictureOps::NewImageFootprint(2560, 1440) + 64 * 5120 * 4);
}
