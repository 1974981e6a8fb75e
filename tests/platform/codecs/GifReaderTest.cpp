/*
 * Writes small GIF files into a temporary folder with the image fixtures, reads them with
 * GifReader::Read and compares the model it returns with what was put in. Three tests share
 * animation(), whose file comes back as seven blocks in file order: 0 loop, 1 control, 2 first
 * frame, 3 comment, 4 control, 5 second frame, 6 third frame. The tests reach frames by these
 * numbers, so adding or moving a block there shifts them. The last test reads a handmade file with
 * a colour index outside its table.
 */
#include "support/ImageFixtures.h"
#include "support/TestSupport.h"

#include "platform/codecs/GifReader.h"

#include <gtest/gtest.h>

using namespace ImageFixtures;

namespace {

GifFrame frame(int width, int height, char fill)
{
    GifFrame f;
    f.width = width;
    f.height = height;
    f.pixels = QByteArray(width * height, fill);
    return f;
}

// A loop extension, then: a transparent frame with its control, a comment, an interlaced frame with a local table
// at an offset, and a frame without a control.
GifSpec animation()
{
    GifSpec spec;
    spec.width = 6;
    spec.height = 8;
    spec.globalPalette = { 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF };
    spec.background = 3;
    spec.loop = true;
    spec.comment = "made by a test";
    GifFrame first = frame(6, 8, 0);
    first.pixels[0] = 2; // top left transparent
    first.control = true;
    first.transparent = 2;
    first.delay = 250;
    GifFrame second = frame(4, 6, 0);
    second.left = 2;
    second.top = 1;
    second.interlace = true;
    second.localPalette = { 0x112233, 0x445566 };
    for (int y = 0; y < 6; ++y)
        second.pixels[y * 4] = char(y % 2); // the rows alternate, so a wrong row order shows
    second.control = true;
    second.delay = 10;
    const GifFrame third = frame(6, 8, 1);
    spec.frames = { first, second, third };
    return spec;
}

} // namespace

TEST(GifReader, KeepsTheScreenAndEveryBlockInFileOrder)
{
    TestSupport::TempDir dir;
    WriteGif(dir.file("anim.gif"), animation());
    QString reason;
    const GIFRef gif = GifReader::Read(dir.file("anim.gif"), reason);
    ASSERT_TRUE(gif) << reason.toStdString();

    ASSERT_TRUE(gif->Screen);
    EXPECT_EQ(gif->Screen->Width, 6);
    EXPECT_EQ(gif->Screen->Height, 8);
    EXPECT_TRUE(gif->Screen->HasPalette);
    // Two bits per index address 2^2 = 4 entries, the size of the global table in animation().
    EXPECT_EQ(gif->Screen->PaletteDepth, 2);
    ASSERT_EQ(gif->Screen->Palette->Count(), 4);
    EXPECT_EQ(gif->Screen->Palette->Value(2), 0x0000FFu);
    EXPECT_EQ(gif->Screen->BackgroundColor, 3);

    // intro and marker of each block: 33/255 loop, 33/249, 44, 33/254 comment, 33/249, 44, 44
    const std::vector<std::pair<int, int>> expected
        = { { 33, 255 }, { 33, 249 }, { 44, 0 }, { 33, 254 }, { 33, 249 }, { 44, 0 }, { 44, 0 } };
    // A wrong count has to end the test here, as the loop indexes expected by block number.
    ASSERT_EQ(gif->Count(), int(expected.size()));
    for (int i = 0; i < gif->Count(); ++i) {
        EXPECT_EQ(gif->Block(i)->Intro, expected[size_t(i)].first) << i;
        // Picture blocks (44) carry no extension, so the 0 paired with them above is not compared.
        if (gif->Block(i)->Extension) {
            EXPECT_EQ(gif->Block(i)->Extension->Marker, expected[size_t(i)].second) << i;
        }
    }
    // The loop extension keeps its identifier and its data as two sub-blocks.
    const GifExtensionMBS& loop = *gif->Block(0)->Extension;
    ASSERT_EQ(loop.Count(), 2);
    EXPECT_EQ(loop.Data[0].DataMemory, "NETSCAPE2.0");
    // The length is given because the data holds zero bytes: a plain string would end after the
    // 01.
    EXPECT_EQ(loop.Data[1].DataMemory, QByteArray("\x01\x00\x00", 3));
    // The control's delay, little-endian in bytes 1-2.
    const QByteArray gce = gif->Block(1)->Extension->FirstData()->DataMemory;
    ASSERT_EQ(gce.size(), 4);
    // 250 is the byte 0xFA, which a signed char would widen to -6, hence the casts to uchar.
    EXPECT_EQ(uchar(gce[1]) | uchar(gce[2]) << 8, 250);
    EXPECT_EQ(gif->Block(3)->Extension->FirstData()->DataMemory, "made by a test");
}

TEST(GifReader, FramesKeepTheirRectangleTablesAndTopDownRows)
{
    TestSupport::TempDir dir;
    WriteGif(dir.file("anim.gif"), animation());
    QString reason;
    const GIFRef gif = GifReader::Read(dir.file("anim.gif"), reason);
    ASSERT_TRUE(gif);

    const GifPictureMBS& second = *gif->Block(5)->Picture;
    EXPECT_EQ(second.Left, 2);
    EXPECT_EQ(second.Top, 1);
    EXPECT_EQ(second.Width, 4);
    EXPECT_EQ(second.Height, 6);
    EXPECT_TRUE(second.Interlace);
    EXPECT_TRUE(second.HasPalette);
    EXPECT_EQ(second.Palette->Value(1), 0x445566u);
    // An interlaced GIF stores six rows in the order 0, 4, 2, 1, 3, 5, so their first pixels lie
    // in the file as 0, 0, 0, 1, 1, 1. Left in that order, row 1 would give 0 here instead of 1.
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(int(second.Data[y * 4]), y % 2) << "row " << y;
    // The picture has the frame's own coordinates: (0, 1) is the start of its second row, index 1,
    // wherever the frame sits on the screen.
    const PictureRef picture = second.MakePicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Image().pixel(0, 1), qRgb(0x44, 0x55, 0x66)); // local table
    EXPECT_TRUE(second.MakeMask().isNull()); // its control has no transparency

    const GifPictureMBS& third = *gif->Block(6)->Picture;
    EXPECT_FALSE(third.HasPalette);
    EXPECT_EQ(third.MakePicture()->Image().pixel(0, 0), qRgb(0, 255, 0)); // falls back on the global table
    EXPECT_TRUE(third.MakeMask().isNull());
}

TEST(GifReader, FirstPictureCarriesTheTransparentIndexAsMask)
{
    TestSupport::TempDir dir;
    WriteGif(dir.file("anim.gif"), animation());
    QString reason;
    const GIFRef gif = GifReader::Read(dir.file("anim.gif"), reason);
    ASSERT_TRUE(gif);
    const PictureRef first = gif->MakeFirstPictureWithMask();
    ASSERT_TRUE(first && first->HasMask());
    EXPECT_EQ(first->Width(), 6);
    // In the mask 255 means transparent and 0 opaque. Only the top left pixel has the transparent
    // index 2; its neighbour has index 0, red.
    EXPECT_EQ(MaskAt(first->Mask(), 0, 0), 255);
    EXPECT_EQ(MaskAt(first->Mask(), 1, 0), 0);
    EXPECT_EQ(first->Image().pixel(1, 0), qRgb(255, 0, 0));
}

TEST(GifReader, IndexesOutsideTheTableDrawBlack)
{
    TestSupport::TempDir dir;
    // The fourth byte, 0xF0 = 240, lands at pixel (1, 1) and points past the table. The read still
    // has to succeed, and only that pixel turns black.
    WriteBytes(dir.file("outside.gif"), HandmadeGif(2, 2, QByteArray("\x01\x01\x01\xF0", 4), 2));
    QString reason;
    const GIFRef gif = GifReader::Read(dir.file("outside.gif"), reason);
    ASSERT_TRUE(gif) << reason.toStdString();
    const PictureRef picture = gif->MakeFirstPictureWithMask();
    EXPECT_EQ(picture->Image().pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(picture->Image().pixel(1, 1), qRgb(0, 0, 0));
}
