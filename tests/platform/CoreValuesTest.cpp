/*
 * Pins the rules that the basic value types keep at their edges: number conversion, dictionary
 * keys, dates, packed colours and pictures. Each test builds its own objects and shares no state
 * with the others, so they can run in any order.
 */
#include "platform/Color.h"
#include "platform/Convert.h"
#include "platform/Date.h"
#include "platform/Dictionary.h"
#include "platform/Exceptions.h"
#include "platform/Picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Convert, DoubleToInt32TruncatesSaturatesAndMapsNaNToZero)
{
    struct Case
    {
        double in;
        qint32 out;
    };
    // A plain C++ cast of 3e10, NaN or infinity to a 32-bit integer is undefined, so the
    // conversion has to decide these cases itself: too large gives 2147483647, too small the
    // minimum, NaN gives 0.
    const Case cases[] = {
        { 0.0, 0 },
        { 1.9, 1 },
        { -1.9, -1 },
        { 2147483647.0, 2147483647 },
        { 3e10, 2147483647 },
        { -3e10, std::numeric_limits<qint32>::min() },
        { std::nan(""), 0 },
        { std::numeric_limits<double>::infinity(), 2147483647 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Convert::DoubleToInt32(c.in), c.out) << c.in;
}

TEST(Dictionary, KeepsOrderAndFoldsAsciiCaseOfTextKeys)
{
    Dictionary d;
    d.SetValue("Zeta", 1);
    d.SetValue("alpha", 2);
    d.SetValue("ZETA", 3); // same key: replaced in place
    d.SetValue(1, "one"); // a number key is not the text "1"
    d.SetValue("1", "text one");
    ASSERT_EQ(d.Count(), 4);
    EXPECT_EQ(d.Key(0).toString(), "Zeta");
    EXPECT_EQ(d.Value("zeta").toInt(), 3);
    EXPECT_EQ(d.Value(1).toString(), "one");
    EXPECT_EQ(d.Value("1").toString(), "text one");
    EXPECT_TRUE(d.Remove("ALPHA"));
    // Removing alpha from index 1 closes the gap, so the number key 1 moves down from index 2.
    EXPECT_EQ(d.Key(1).toInt(), 1);
    EXPECT_EQ(d.Value("missing", 7).toInt(), 7);
}

TEST(Date, TotalSecondsCountFrom1904OnTheWallClockOfTheOffset)
{
    Date d(0, 0);
    EXPECT_EQ(d.Year(), 1904);
    // February 2024 has 29 days, so day 30 becomes 1 March.
    d.SetFields(2024, 2, 30, 13, 5, 9); // rolls into March
    EXPECT_EQ(d.Month(), 3);
    EXPECT_EQ(d.Day(), 1);
    EXPECT_EQ(d.Hour(), 13);
    // The offset changes only the reading of the clock, 13 + 2 = 15; the instant stays the same.
    Date shifted = d;
    shifted.SetGMTOffset(2);
    EXPECT_EQ(shifted.Hour(), 15);
    EXPECT_DOUBLE_EQ(shifted.UnixSeconds(), d.UnixSeconds());
}

TEST(Color, PacksRgbAndKeepsTransparencyByte)
{
    const Color c = Color::RGB(0x12, 0x34, 0x56);
    EXPECT_EQ(c.value, 0x123456u);
    EXPECT_EQ(Color::FromQColor(c.ToQColor()), c);
}

TEST(Picture, NewIsOpaqueWhiteAndBudgetRefusesBeforeAllocating)
{
    PictureRef p = Picture::New(3, 2);
    EXPECT_FALSE(p->HasMask());
    EXPECT_EQ(p->Image().pixel(2, 1), 0xFFFFFFFFu);
    // 70,000 pixels are few, so the length of a side is limited by itself; the next case is
    // refused with 400 million pixels in total.
    EXPECT_THROW(Picture::New(70000, 1), OutOfMemoryException);
    EXPECT_THROW(Picture::New(20000, 20000), OutOfMemoryException);
    EXPECT_THROW(Checked(PictureRef()), NilObjectException);
}

TEST(Picture, AlphaRoundTripsThroughTheMask)
{
    QImage argb(2, 1, QImage::Format_ARGB32);
    argb.setPixel(0, 0, qRgba(10, 20, 30, 255));
    argb.setPixel(1, 0, qRgba(0, 0, 0, 0));
    PictureRef p = Picture::FromImageWithAlpha(argb);
    ASSERT_TRUE(p->HasMask());
    // The mask runs opposite to alpha: alpha 255 is stored as 0, alpha 0 as 255.
    EXPECT_EQ(p->Mask().constScanLine(0)[0], 0);
    EXPECT_EQ(p->Mask().constScanLine(0)[1], 255);
    EXPECT_EQ(qAlpha(p->ToARGB().pixel(1, 0)), 0);
}
