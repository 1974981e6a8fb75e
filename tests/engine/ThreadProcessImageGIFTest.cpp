/*
 * Checks how the processing thread builds GIF models, from a single picture, from an existing
 * animation and frame by frame. The helpers write a small source animation to a temporary
 * directory and read it back, so the builders work on a decoded model. Their result is checked
 * first in memory (block order, control bytes, colour tables). In several tests it is then saved
 * and decoded again, by our reader and in some by ImageMagick as a second opinion. Block indices
 * in the tests rest on the order in which the source animation is laid out.
 */
#include "support/ImageFixtures.h"
#include "support/TestSupport.h"

#include "engine/ThreadProcessImage.h"
#include "platform/codecs/GifReader.h"
#include "platform/codecs/GifTestSupport.h"
#include "platform/codecs/GifWriter.h"
#include "platform/Exceptions.h"
#include "platform/PictureFixtures.h"

#include <gtest/gtest.h>

using namespace ImageFixtures;

namespace {

// Reaches the processing thread's GIF builders.
class GifBuilder : public ThreadProcessImage
{
public:
    using ThreadProcessImage::GIFAddImage;
    using ThreadProcessImage::GIFMakeNew;
    using ThreadProcessImage::GIFMakeNew_PreserveAnimation;
};

// Background mode 0 is the one that keeps transparency; the tests pass 1, 2 or 3 to see it
// dropped.
std::shared_ptr<GifBuilder> builder(int backgroundMode = 0)
{
    auto b = std::make_shared<GifBuilder>();
    b->Settings.BackgroundMode = backgroundMode;
    return b;
}

// Intro and extension label of every block: {33, 249}, {44, 0}...
std::vector<std::pair<int, int>> layout(const GIFMBS& gif)
{
    std::vector<std::pair<int, int>> blocks;
    // A block without an extension, such as an image, gets label 0, so an image shows as {44, 0}.
    for (int i = 0; i < gif.Count(); ++i)
        blocks.emplace_back(gif.Block(i)->Intro, gif.Block(i)->Extension ? gif.Block(i)->Extension->Marker : 0);
    return blocks;
}

// The numbers are GIF's own block codes: 33 opens an extension and 44 an image; label 249 is a
// graphic control, 255 an application extension, which here carries the loop count.
const std::pair<int, int> kControl { 33, 249 }, kLoop { 33, 255 }, kImage { 44, 0 };

// The block must be an extension with data, as nothing is checked here: tests assert the layout
// first. The four bytes are the flags, the delay's low and high byte, and the transparent entry.
QByteArray controlBytes(const GIFMBS& gif, int block)
{
    return gif.Block(block)->Extension->FirstData()->DataMemory;
}
// The delay is stored low byte first, in hundredths of a second. The casts matter where char is
// signed: 250 is the byte 0xFA, which would otherwise be read as -6 and spoil the sum.
int delayOf(const QByteArray& control)
{
    return uchar(control[1]) | uchar(control[2]) << 8;
}

// Uses EXPECT because ASSERT can't be used in a function that returns a value. After a failed read
// the result is null, so callers assert it before using it.
GIFRef writeAndRead(const GIFRef& gif, const QString& path)
{
    EXPECT_TRUE(GifWriter::SaveAsGIFMBS(FolderItem(path), gif));
    QString reason;
    GIFRef read = GifReader::Read(path, reason);
    EXPECT_TRUE(read) << reason.toStdString();
    return read;
}

// Every pixel and mask level of two pictures, the colour only where the pixel is opaque.
void expectSamePicture(const PictureRef& a, const PictureRef& b)
{
    // A failed ASSERT leaves only this helper; the calling test goes on, to its next frame for
    // instance.
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->Image().size(), b->Image().size());
    ASSERT_EQ(a->HasMask(), b->HasMask());
    for (int y = 0; y < a->Height(); ++y)
        for (int x = 0; x < a->Width(); ++x) {
            // Mask level 0 is opaque and 255 fully transparent, so a picture without a mask counts
            // as opaque throughout.
            const int mask = a->HasMask() ? MaskAt(a->Mask(), x, y) : 0;
            ASSERT_EQ(mask, b->HasMask() ? MaskAt(b->Mask(), x, y) : 0) << x << "," << y;
            if (mask == 0) {
                ASSERT_EQ(a->Image().pixel(x, y), b->Image().pixel(x, y)) << x << "," << y;
            }
        }
}

// A one-frame model written and read back by our reader (every pixel and mask level) and by ImageMagick.
void expectOneFrameFile(const GIFRef& gif, const PictureRef& picture, bool transparent)
{
    // The directory must outlive both readings of the file, since ImageMagick opens it by path
    // after our reader has.
    TestSupport::TempDir dir;
    const GIFRef read = writeAndRead(gif, dir.file("one.gif"));
    ASSERT_TRUE(read);
    expectSamePicture(read->MakeFirstPictureWithMask(), picture);
    const auto frames = GifTestSupport::ReadWithMagick(dir.file("one.gif"));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].matte, transparent);
    EXPECT_EQ(frames[0].width, size_t(picture->Width()));
}

// A looping animation on a 20 x 16 screen with a white background entry: a full frame on the global table whose
// control makes entry 2 (blue) transparent, a comment, an interlaced frame with its own table at (4, 3) whose
// control carries a delay only, and a last frame without a control.
GifSpec animationSpec()
{
    GifSpec spec;
    spec.width = 20;
    spec.height = 16;
    spec.globalPalette = { 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF };
    spec.background = 3;
    spec.loop = true;
    spec.comment = "dropped";
    GifFrame first;
    first.width = 20;
    first.height = 16;
    // Slanted stripes that move on by one entry every three rows: pixel 60 is column 0 of row 3,
    // so (0 + 60 / 20 / 3) % 4 = 1. The values stay within the table's four entries and use each
    // of them, the transparent one included.
    for (int i = 0; i < 20 * 16; ++i)
        first.pixels.append(char((i % 20 + i / 20 / 3) % 4));
    first.control = true;
    first.transparent = 2;
    // Above 127 on purpose of the byte checks: the low byte has its top bit set.
    first.delay = 250;
    GifFrame second;
    second.left = 4;
    second.top = 3;
    second.width = 8;
    second.height = 6;
    second.interlace = true;
    second.localPalette = { 0x112233, 0x445566, 0x778899, 0xAABBCC };
    // Row y holds entry y % 4, so the six rows read 0, 1, 2, 3, 0, 1, and a row put in the wrong
    // place by interlacing shows up as a wrong colour.
    for (int i = 0; i < 8 * 6; ++i)
        second.pixels.append(char((i / 8) % 4)); // rows differ
    second.control = true;
    second.delay = 10;
    GifFrame third;
    third.width = 6;
    third.height = 4;
    // 6 x 4 = 24 pixels of entry 1. With no table of its own the frame draws from the global one,
    // so it is green.
    third.pixels = QByteArray(24, '\1');
    spec.frames = { first, second, third };
    return spec;
}

// The directory belongs to the caller, who can write its own output beside source.gif. The result
// may be null and has to be asserted.
GIFRef readAnimation(const TestSupport::TempDir& dir)
{
    WriteGif(dir.file("source.gif"), animationSpec());
    QString reason;
    GIFRef gif = GifReader::Read(dir.file("source.gif"), reason);
    EXPECT_TRUE(gif) << reason.toStdString();
    return gif;
}

// The source's frames, decoded with their masks.
std::vector<PictureRef> framesOf(const GIFMBS& gif)
{
    std::vector<PictureRef> frames;
    // Blocks without a picture are passed over, so an index in the result counts frames, not
    // blocks.
    for (int i = 0; i < gif.Count(); ++i)
        if (const GifPictureRef& frame = gif.Block(i)->Picture) {
            PictureRef picture = frame->MakePicture();
            picture->SetMask(frame->MakeMask());
            frames.push_back(picture);
        }
    return frames;
}

} // namespace

TEST(ThreadProcessImageGIF, OneFrameKeepsEveryColourOfASmallPicture)
{
    EXPECT_EQ(builder()->GIFMakeNew(nullptr), nullptr);

    // Ten reds times ten greens make 100 colours, few enough for a 256-entry table to hold each
    // one exactly; the comparison below allows no colour error.
    const PictureRef picture
        = PictureFixtures::Make(30, 20, [](int x, int y) { return qRgb(x % 10 * 25, y % 10 * 25, 77); }); // 100 colours
    const GIFRef gif = builder()->GIFMakeNew(picture);
    ASSERT_TRUE(gif);
    EXPECT_EQ(layout(*gif), std::vector { kImage });
    const GifScreenMBS& screen = *gif->Screen;
    EXPECT_EQ(screen.Width, 30);
    EXPECT_EQ(screen.Height, 20);
    EXPECT_TRUE(screen.HasPalette);
    EXPECT_EQ(screen.PaletteDepth, 8);
    const GifPictureMBS& frame = *gif->Block(0)->Picture;
    // Compares the references: the screen and the frame hold the same table object, filled up from
    // 100 colours to the 256 entries of depth 8.
    EXPECT_EQ(screen.Palette, frame.Palette);
    EXPECT_EQ(frame.Palette->Count(), 256);
    EXPECT_EQ(std::tie(frame.Left, frame.Top, frame.Interlace, frame.PaletteDepth), std::tuple(0, 0, false, 8));

    expectOneFrameFile(gif, picture, false);
}

TEST(ThreadProcessImageGIF, OneFrameOfAMaskedPictureKeepsItsTransparency)
{
    // The 16 x 12 pixels have at most 192 colours, which leaves entry 255 free for the transparent
    // pixels. Columns 0 to 4 are transparent.
    const PictureRef picture = PictureFixtures::Make(
        16, 12, [](int x, int y) { return qRgb(x * 16, y * 20, 100); }, [](int x, int) { return x < 5 ? 255 : 0; });
    const GIFRef gif = builder()->GIFMakeNew(picture);
    ASSERT_EQ(layout(*gif), (std::vector { kControl, kImage }));
    const QByteArray control = controlBytes(*gif, 0);
    // The length is given because the bytes contain zeros, at which a plain string literal would
    // end.
    EXPECT_EQ(control, QByteArray("\x01\x00\x00\xFF", 4)); // transparency flag, no delay, entry 255

    expectOneFrameFile(gif, picture, true);

    // Any other background mode writes the picture opaque.
    EXPECT_EQ(layout(*builder(1)->GIFMakeNew(picture)), std::vector { kImage });
}

TEST(ThreadProcessImageGIF, ReencodedAnimationKeepsFramesTimingLoopAndTransparency)
{
    TestSupport::TempDir dir;
    const GIFRef source = readAnimation(dir);
    ASSERT_TRUE(source);
    const GIFRef gif = builder()->GIFMakeNew_PreserveAnimation(source);

    // The loop extension stays (the very block), the comment goes, each control stays before its frame.
    ASSERT_EQ(layout(*gif), (std::vector { kLoop, kControl, kImage, kControl, kImage, kImage }));
    EXPECT_EQ(gif->Block(0), source->Block(0));
    const QByteArray first = controlBytes(*gif, 1);
    EXPECT_EQ(delayOf(first), 250);
    // Bit 0 of the flags says that the transparent entry in byte 3 counts.
    EXPECT_EQ(uchar(first[0]) & 1, 1);
    // The transparent pixels have an entry of their own, of the colour the global table gave them.
    const GifPictureMBS& firstFrame = *gif->Block(2)->Picture;
    // The entry's number is taken from the control itself, since the new table need not keep the
    // source's order; only the colour, the source's entry 2, is fixed.
    EXPECT_EQ(firstFrame.Palette->Value(uchar(first[3])), 0x0000FFu);
    const QByteArray second = controlBytes(*gif, 3);
    EXPECT_EQ(delayOf(second), 10);
    EXPECT_EQ(uchar(second[0]) & 1, 0);
    const GifPictureMBS& secondFrame = *gif->Block(4)->Picture;
    EXPECT_EQ(std::tie(secondFrame.Left, secondFrame.Top, secondFrame.Interlace), std::tuple(4, 3, true));

    const GifScreenMBS& screen = *gif->Screen;
    EXPECT_EQ(std::tie(screen.Width, screen.Height, screen.PaletteDepth), std::tuple(20, 16, 8));
    EXPECT_EQ(screen.Palette, firstFrame.Palette);
    // The background is an index, so it has to follow its colour into the new table: the source's
    // entry 3 was white.
    EXPECT_EQ(screen.Palette->Value(screen.BackgroundColor), 0xFFFFFFu);
    EXPECT_EQ(screen.ColorResolution, source->Screen->ColorResolution);

    const GIFRef read = writeAndRead(gif, dir.file("out.gif"));
    ASSERT_TRUE(read);
    const std::vector<PictureRef> before = framesOf(*source);
    const std::vector<PictureRef> after = framesOf(*read);
    // Ends the test on a missing frame, before the loop indexes both lists by the same number.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        expectSamePicture(after[i], before[i]);

    const auto frames = GifTestSupport::ReadWithMagick(dir.file("out.gif"));
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].delay, 250u);
    EXPECT_TRUE(frames[0].matte);
    EXPECT_EQ(frames[0].iterations, 0u); // loops for ever, as the source did
    EXPECT_EQ(frames[1].delay, 10u);
    EXPECT_EQ(std::tie(frames[1].left, frames[1].top), std::tuple(4, 3));
    EXPECT_EQ(std::tie(frames[2].width, frames[2].height), std::tuple(6u, 4u));
    for (const auto& frame : frames)
        EXPECT_EQ(std::tie(frame.screenWidth, frame.screenHeight), std::tuple(20u, 16u));
}

TEST(ThreadProcessImageGIF, OtherBackgroundModesKeepTimingAndDisposalWithoutTransparency)
{
    TestSupport::TempDir dir;
    const GIFRef source = readAnimation(dir);
    ASSERT_TRUE(source);
    // "Restore to background" on the first frame.
    source->Block(1)->Extension->Data[0].DataMemory[0] = char(0x08 | 0x01);
    for (int mode : { 1, 2, 3 }) {
        const GIFRef gif = builder(mode)->GIFMakeNew_PreserveAnimation(source);
        ASSERT_EQ(layout(*gif), (std::vector { kLoop, kControl, kImage, kControl, kImage, kImage })) << mode;
        // The source's flags 0x08 | 0x01 lose only the transparency bit. Disposal lies in the bits
        // from 0x04 up, so 0x08 is method 2, restore to background. 0xFA is the delay of 250, and
        // the transparent entry goes back to 0.
        EXPECT_EQ(controlBytes(*gif, 1), QByteArray("\x08\xFA\x00\x00", 4)) << mode;
        EXPECT_EQ(delayOf(controlBytes(*gif, 3)), 10) << mode;
    }
}

// A control stays with the next image across comments and application extensions (ImageMagick writes the loop
// extension between the first control and its frame; the new control is written right before its frame); a
// plain-text block or an image without a frame takes it.
TEST(ThreadProcessImageGIF, AControlBelongsToTheNextImage)
{
    TestSupport::TempDir dir;
    const GIFRef read = readAnimation(dir);
    ASSERT_TRUE(read);
    const GifBlockRef plainText = MakeGifBlock(MakeGifExtension(GifExtensionMBS::kPlainText, { "x" }));
    // The null is typed as a picture reference, which makes this an image block with nothing to
    // draw.
    const GifBlockRef noFrame = MakeGifBlock(GifPictureRef());
    // Source order: loop 0, control 1, frame 2, comment 3, control 4, frame 5, frame 6.
    struct Case
    {
        const char* name;
        std::vector<GifBlockRef> blocks;
        std::vector<std::pair<int, int>> expected;
    };
    // With plain text between, the control is used up, yet one is expected before the image: frame
    // 2 has transparent pixels of its own, and these need a control even when none is handed on.
    // Frame 5 has none, so once the empty image has taken control 4, it is written alone.
    const std::vector<Case> cases = {
        { "loop between",
            { read->Block(1), read->Block(0), read->Block(2), read->Block(4), read->Block(3), read->Block(5) },
            { kLoop, kControl, kImage, kControl, kImage } },
        { "plain text between", { read->Block(1), plainText, read->Block(2) }, { kControl, kImage } },
        { "image without a frame between", { read->Block(4), noFrame, read->Block(5) }, { kImage } },
    };
    for (const Case& c : cases) {
        // Each case gets a new model, but its blocks and screen are those of the one animation
        // read above, shared between the cases.
        auto source = std::make_shared<GIFMBS>();
        source->Screen = read->Screen;
        for (const GifBlockRef& block : c.blocks)
            source->Add(block);
        const GIFRef gif = builder()->GIFMakeNew_PreserveAnimation(source);
        EXPECT_EQ(layout(*gif), c.expected) << c.name;
    }
}

TEST(ThreadProcessImageGIF, ScalingScalesEachFrameAndItsOffsets)
{
    TestSupport::TempDir dir;
    const GIFRef source = readAnimation(dir);
    ASSERT_TRUE(source);
    const auto b = builder();
    // The scaling values below are set together with this switch; mode 0 takes them as
    // percentages.
    b->UseSettings = true;
    b->Settings.ScaleMode = 0;
    b->Settings.ScaleWidthEnabled = true;
    b->Settings.ScaleHeightEnabled = true;
    b->Settings.ScaleNewWidth = 50;
    b->Settings.ScaleNewHeight = 50;
    const GIFRef gif = b->GIFMakeNew_PreserveAnimation(source);
    const GifPictureMBS& second = *gif->Block(4)->Picture;
    // The 8 x 6 frame at (4, 3) becomes 4 x 3 at (2, 1): half of 3 is 1.5, and the offset is
    // rounded down.
    EXPECT_EQ(std::tie(second.Width, second.Height, second.Left, second.Top), std::tuple(4, 3, 2, 1));
    EXPECT_EQ(std::tie(gif->Screen->Width, gif->Screen->Height), std::tuple(10, 8));
    TestSupport::TempDir out;
    EXPECT_TRUE(writeAndRead(gif, out.file("scaled.gif")));
}

// The frame's transparent colour, when the picture has no mask to carry it: the first entry of that colour in the
// new table, with the source's flag; the flag is cleared when the colour is not in the table or the index lies
// outside the source's table.
TEST(ThreadProcessImageGIF, TransparentColourOfAPictureWithoutMask)
{
    struct Case
    {
        const char* name;
        bool localTable;
        // The transparent entry in the source's table, the local one if the frame has it. Where
        // expectedFlag is 0, expectedColor is not looked at.
        int index;
        int expectedFlag;
        quint32 expectedColor;
    };
    // Entry 2 of the global table is blue, which the picture has. Entry 3 is 0x123456, which it
    // lacks, and entry 9 lies beyond the table's four.
    const std::vector<Case> cases = {
        { "global table", false, 2, 1, 0x0000FF },
        { "local table", true, 1, 1, 0x445566 },
        { "colour not in the picture", false, 3, 0, 0 },
        { "index outside the table", false, 9, 0, 0 },
    };
    // The four colours repeat across each row, so pixel 0 is blue and pixel 1 is 0x445566; the
    // check on the frame's data relies on this.
    const PictureRef picture = PictureFixtures::Make(8, 8, [](int x, int) -> QRgb {
        const QRgb colours[] = { 0x0000FF, 0x445566, 0x102030, 0x405060 };
        return colours[x % 4];
    });
    for (const Case& c : cases) {
        auto frame = std::make_shared<GifPictureMBS>();
        frame->Width = 8;
        frame->Height = 8;
        frame->GlobalPalette = std::make_shared<GifPaletteMBS>();
        for (quint32 rgb : { 0xFF0000u, 0x00FF00u, 0x0000FFu, 0x123456u })
            frame->GlobalPalette->Append(rgb);
        // In the global table entry 1 is green, which the picture lacks, so looking there instead
        // of in the local table would clear the flag and fail the case.
        if (c.localTable) {
            frame->HasPalette = true;
            frame->Palette = std::make_shared<GifPaletteMBS>();
            for (quint32 rgb : { 0x112233u, 0x445566u })
                frame->Palette->Append(rgb);
        }
        auto control = std::make_shared<GifExtensionMBS>();
        control->Marker = GifExtensionMBS::kGraphicControl;
        QByteArray bytes(4, '\0');
        // 0x04 is a disposal method that has to survive; 0x01 is the transparency flag under test.
        bytes[0] = char(0x05);
        bytes[1] = char(20);
        bytes[3] = char(c.index);
        control->Add(bytes);

        GIFMBS gif;
        std::vector<GifPaletteRef> palettes;
        builder()->GIFAddImage(gif, palettes, picture, frame, control);
        ASSERT_EQ(layout(gif), (std::vector { kControl, kImage })) << c.name;
        const QByteArray written = controlBytes(gif, 0);
        EXPECT_EQ(uchar(written[0]), 0x04 | c.expectedFlag) << c.name;
        EXPECT_EQ(delayOf(written), 20) << c.name;
        // One image added puts one table in the list; the checks below read it at index 0.
        ASSERT_EQ(palettes.size(), 1u);
        if (c.expectedFlag) {
            const int index = uchar(written[3]);
            EXPECT_EQ(palettes[0]->Value(index), c.expectedColor) << c.name;
            // The pixel of that colour must use the very entry the control names; with the same
            // colour at another entry it would be drawn opaque.
            EXPECT_EQ(uchar(gif.Block(1)->Picture->Data[c.localTable ? 1 : 0]), index) << c.name;
        } else {
            EXPECT_EQ(written[3], '\0') << c.name;
        }
    }
}

TEST(ThreadProcessImageGIF, ASourceWithoutADecodableFrameEndsAsAWriteFailure)
{
    // A missing source throws, while GIFMakeNew answers a missing picture with null.
    EXPECT_THROW(builder()->GIFMakeNew_PreserveAnimation(nullptr), NilObjectException);
    GIFMBS gif;
    std::vector<GifPaletteRef> palettes;
    EXPECT_THROW(builder()->GIFAddImage(gif, palettes, nullptr, nullptr, nullptr), NilObjectException);

    // A frame without any colour table cannot be drawn.
    auto source = std::make_shared<GIFMBS>();
    source->Screen = std::make_shared<GifScreenMBS>();
    auto frame = std::make_shared<GifPictureMBS>();
    frame->Width = 2;
    frame->Height = 2;
    // One byte for each of the 2 x 2 pixels, so the data is complete and only the colour table is
    // lacking.
    frame->Data = QByteArray(4, '\0');
    source->Add(MakeGifBlock(frame));
    const GIFRef result = builder()->GIFMakeNew_PreserveAnimation(source);
    // The undrawable frame is left out without an exception: the model exists but has no blocks,
    // and the failure comes out only when it is saved.
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Count(), 0);
    TestSupport::TempDir dir;
    EXPECT_FALSE(GifWriter::SaveAsGIFMBS(FolderItem(dir.file("none.gif")), result));
}
