/*
 * Builds GIF models in memory, writes them with GifWriter and checks the result by reading it back
 * with GifReader and, as an independent judge, with ImageMagick. The tests start from
 * writtenAnimation() and change it through block numbers: 0 loop, 1 and 4 controls, 3 comment, 2,
 * 5 and 6 frames. A new block in the middle would therefore make them change the wrong one. The
 * remaining tests hand over models that must be refused before a file exists, and paths that
 * cannot be written.
 */
#include "support/TestSupport.h"

#include "platform/codecs/GifReader.h"
#include "platform/codecs/GifTestSupport.h"
#include "platform/codecs/GifWriter.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Colours are 0xRRGGBB in index order. An empty list gives a table without entries, not a null
// one, which the "empty local table" case relies on.
GifPaletteRef palette(std::initializer_list<quint32> colors)
{
    auto p = std::make_shared<GifPaletteMBS>();
    for (quint32 c : colors)
        p->Append(c);
    return p;
}

GifBlockRef extensionBlock(int marker, std::initializer_list<QByteArray> data)
{
    return MakeGifBlock(MakeGifExtension(marker, data));
}

// A null local table means that the frame draws with the screen's table; HasPalette and
// PaletteDepth follow from it. The fixed depth of 2 suits local tables of up to four colours.
GifBlockRef frameBlock(int left, int top, int width, int height, GifPaletteRef local, bool interlace = false)
{
    auto frame = std::make_shared<GifPictureMBS>();
    frame->Left = left;
    frame->Top = top;
    frame->Width = width;
    frame->Height = height;
    frame->Interlace = interlace;
    frame->HasPalette = local != nullptr;
    frame->PaletteDepth = local ? 2 : 0;
    frame->Palette = local;
    // One byte per pixel, rows top-down without padding. The loop gives indexes from 0 to 3, so a
    // table of four colours holds them: at width 5, pixel 7 becomes (7 / 5 + 7 % 3) % 4 = 2.
    frame->Data = QByteArray(width * height, '\0');
    for (int i = 0; i < width * height; ++i)
        frame->Data[i] = char((i / width + i % 3) % 4); // rows differ, so a wrong row order shows
    return MakeGifBlock(frame);
}

// The four data bytes of a graphic control: flags, delay in hundredths of a second with the low
// byte first, transparent index. The delay has to fit 16 bits; 250 becomes FA 00.
QByteArray control(int packed, int delay, int transparent)
{
    QByteArray bytes(4, '\0');
    bytes[0] = char(packed);
    bytes[1] = char(delay & 255);
    bytes[2] = char(delay >> 8);
    bytes[3] = char(transparent);
    return bytes;
}

// A loop extension, a transparent frame with its control, a comment, an interlaced frame with a local table at an
// offset with a "dispose to background" control, and a frame on the global table without a control.
GIFRef writtenAnimation()
{
    auto gif = std::make_shared<GIFMBS>();
    auto screen = std::make_shared<GifScreenMBS>();
    screen->Width = 12;
    screen->Height = 10;
    screen->HasPalette = true;
    screen->Palette = palette({ 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF });
    screen->PaletteDepth = 2;
    screen->ColorResolution = 6;
    screen->BackgroundColor = 3;
    screen->Aspect = 49;
    gif->Screen = screen;
    // The loop count is little-endian after the 01, so 03 00 asks for 3 repeats. The explicit
    // length keeps the final zero byte.
    gif->Add(extensionBlock(0xFF, { "NETSCAPE2.0", QByteArray("\x01\x03\x00", 3) }));
    // In the flags 0x05, bit 0 turns on the transparent index and the bits from 2 up hold disposal
    // 1, leave in place.
    gif->Add(extensionBlock(0xF9, { control(0x05, 250, 2) }));
    gif->Add(frameBlock(0, 0, 12, 10, nullptr));
    gif->Add(extensionBlock(0xFE, { "a comment" }));
    // 0x08 is disposal 2 with bit 0 clear, so the index 0 passed here makes nothing transparent.
    gif->Add(extensionBlock(0xF9, { control(0x08, 7, 0) }));
    gif->Add(frameBlock(3, 2, 5, 7, palette({ 0x112233, 0x445566, 0x778899, 0xAABBCC }), true));
    gif->Add(frameBlock(1, 1, 4, 4, nullptr));
    return gif;
}

} // namespace

TEST(GifWriter, WritesTheScreenAndEveryBlockAsTheReaderReadsThem)
{
    TestSupport::TempDir dir;
    const GIFRef written = writtenAnimation();
    ASSERT_TRUE(GifWriter::SaveAsGIFMBS(FolderItem(dir.file("a.gif")), written));
    QFile file(dir.file("a.gif"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The control, comment and application extensions in the model belong to the 89a version of
    // the format.
    EXPECT_EQ(file.read(6), "GIF89a");

    QString reason;
    const GIFRef read = GifReader::Read(dir.file("a.gif"), reason);
    ASSERT_TRUE(read) << reason.toStdString();
    EXPECT_EQ(read->Screen->Width, 12);
    EXPECT_EQ(read->Screen->Height, 10);
    EXPECT_EQ(read->Screen->PaletteDepth, 2);
    EXPECT_EQ(read->Screen->Palette->Value(3), 0xFFFFFFu);
    EXPECT_EQ(read->Screen->ColorResolution, 6);
    EXPECT_EQ(read->Screen->BackgroundColor, 3);
    EXPECT_EQ(read->Screen->Aspect, 49);
    // Both models are indexed by the same number below, so unequal counts must end the test here.
    ASSERT_EQ(read->Count(), written->Count());
    for (int i = 0; i < read->Count(); ++i) {
        const GifBlockMBS& a = *written->Block(i);
        const GifBlockMBS& b = *read->Block(i);
        ASSERT_EQ(b.Intro, a.Intro) << i;
        if (a.Extension) {
            EXPECT_EQ(b.Extension->Marker, a.Extension->Marker) << i;
            ASSERT_EQ(b.Extension->Count(), a.Extension->Count()) << i;
            for (int d = 0; d < a.Extension->Count(); ++d)
                EXPECT_EQ(b.Extension->Data[size_t(d)].DataMemory, a.Extension->Data[size_t(d)].DataMemory) << i;
        } else {
            const GifPictureMBS& fa = *a.Picture;
            const GifPictureMBS& fb = *b.Picture;
            EXPECT_EQ(std::tie(fb.Left, fb.Top, fb.Width, fb.Height, fb.Interlace, fb.HasPalette),
                std::tie(fa.Left, fa.Top, fa.Width, fa.Height, fa.Interlace, fa.HasPalette))
                << i;
            // Both sides hold their rows top-down, also for the interlaced block 5, so the
            // writer's reordering and the reader's must cancel out.
            EXPECT_EQ(fb.Data, fa.Data) << i;
            if (fa.HasPalette) {
                EXPECT_EQ(fb.Palette->Value(1), fa.Palette->Value(1)) << i;
            }
        }
    }

    // ImageMagick sees the frames, their delays, disposal, offsets, the screen and the loop count.
    const std::vector<GifTestSupport::MagickFrame> frames = GifTestSupport::ReadWithMagick(dir.file("a.gif"));
    // ImageMagick folds the control, loop and comment blocks into its images: seven blocks give
    // three frames.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].delay, 250u);
    EXPECT_EQ(frames[0].dispose, 1);
    EXPECT_TRUE(frames[0].matte);
    EXPECT_EQ(frames[0].iterations, 4u); // ImageMagick counts the first play too
    EXPECT_EQ(frames[1].delay, 7u);
    EXPECT_EQ(frames[1].dispose, 2);
    EXPECT_EQ(frames[1].left, 3);
    EXPECT_EQ(frames[1].top, 2);
    EXPECT_EQ(frames[1].width, 5u);
    EXPECT_EQ(frames[1].height, 7u);
    EXPECT_EQ(frames[2].left, 1);
    for (const auto& frame : frames) {
        EXPECT_EQ(frame.screenWidth, 12u);
        EXPECT_EQ(frame.screenHeight, 10u);
    }
}

// A table that is not a power of two is padded; a depth too small for the table is raised to fit it.
TEST(GifWriter, PadsTablesToTheirDepth)
{
    TestSupport::TempDir dir;
    const GIFRef gif = writtenAnimation();
    gif->Screen->Palette = palette({ 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x123456 });
    gif->Screen->PaletteDepth = 2;
    gif->Screen->Sorted = true;
    ASSERT_TRUE(GifWriter::SaveAsGIFMBS(FolderItem(dir.file("a.gif")), gif));
    QString reason;
    const GIFRef read = GifReader::Read(dir.file("a.gif"), reason);
    ASSERT_TRUE(read);
    // Five colours do not fit the 2^2 = 4 entries of depth 2, so the depth becomes 3 and the table
    // 2^3 = 8 entries long. Indexes 5 to 7 are filled with black.
    EXPECT_EQ(read->Screen->PaletteDepth, 3);
    ASSERT_EQ(read->Screen->Palette->Count(), 8);
    EXPECT_EQ(read->Screen->Palette->Value(4), 0x123456u);
    EXPECT_EQ(read->Screen->Palette->Value(7), 0u);
    EXPECT_TRUE(read->Screen->Sorted);
}

TEST(GifWriter, RefusesAModelItCannotWriteWithoutCreatingTheFile)
{
    struct Case
    {
        const char* name;
        std::function<void(GIFMBS&)> spoil;
    };
    const auto frame = [](GIFMBS& gif, int block) -> GifPictureMBS& { return *gif.Block(block)->Picture; };
    // Several values lie just past a limit: index 4 in a table of 0 to 3, Left 65536 where 16 bits
    // end at 65535, and 256 bytes where a sub-block's length byte ends at 255.
    const std::vector<Case> cases = {
        { "no screen", [](GIFMBS& gif) { gif.Screen = nullptr; } },
        { "no frame",
            [](GIFMBS& gif) {
                gif = GIFMBS();
                // The assignment above dropped the screen along with the blocks; a new one keeps
                // this case apart from "no screen".
                gif.Screen = std::make_shared<GifScreenMBS>();
            } },
        { "index outside the table", [&](GIFMBS& gif) { frame(gif, 6).Data[5] = 4; } },
        { "no table at all", [](GIFMBS& gif) { gif.Screen->HasPalette = false; } },
        { "empty local table", [&](GIFMBS& gif) { frame(gif, 5).Palette = palette({}); } },
        { "pixels short", [&](GIFMBS& gif) { frame(gif, 2).Data.chop(1); } },
        { "empty frame",
            [&](GIFMBS& gif) {
                frame(gif, 6).Width = 0;
                // Without pixels the data agrees with the zero width, so the frame is refused for
                // being empty and not for a wrong length.
                frame(gif, 6).Data.clear();
            } },
        { "offset beyond 16 bits", [&](GIFMBS& gif) { frame(gif, 6).Left = 65536; } },
        { "sub-block too long",
            [](GIFMBS& gif) { gif.Block(3)->Extension->Data[0].DataMemory = QByteArray(256, 'x'); } },
    };
    TestSupport::TempDir dir;
    for (const Case& c : cases) {
        // Each case spoils its model in place and so needs a fresh one.
        const GIFRef gif = writtenAnimation();
        c.spoil(*gif);
        const Codecs::WriteResult written = GifWriter::Write(dir.file("bad.gif"), *gif);
        EXPECT_FALSE(written.ok) << c.name;
        EXPECT_FALSE(written.reason.isEmpty()) << c.name;
        EXPECT_FALSE(QFile::exists(dir.file("bad.gif"))) << c.name;
    }
    // Write takes a reference, so a null model can only be passed through SaveAsGIFMBS.
    EXPECT_FALSE(GifWriter::SaveAsGIFMBS(FolderItem(dir.file("nil.gif")), nullptr));
}

TEST(GifWriter, ReportsAFileThatCannotBeWritten)
{
    TestSupport::TempDir dir;
    // The folder "missing" does not exist, so the file cannot be created.
    const Codecs::WriteResult missing = GifWriter::Write(dir.file("missing/a.gif"), *writtenAnimation());
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.reason.isEmpty());
    // The link's target does not exist. Writing through the link would create it, which the check
    // for elsewhere.gif would show.
    ASSERT_TRUE(QFile::link(dir.file("elsewhere.gif"), dir.file("link.gif")));
    EXPECT_FALSE(GifWriter::Write(dir.file("link.gif"), *writtenAnimation()).ok);
    EXPECT_FALSE(QFile::exists(dir.file("elsewhere.gif")));
    // On Linux this device can be opened but fails each write as a full disk does; systems without
    // it skip the check.
    if (QFile::exists("/dev/full")) {
        const Codecs::WriteResult full = GifWriter::Write("/dev/full", *writtenAnimation());
        EXPECT_FALSE(full.ok);
        EXPECT_EQ(full.reason, "No space left on device");
    }
}

// A re-encoded animation may leave frames reaching past the logical screen; the file keeps them as they are.
TEST(GifWriter, KeepsAFrameThatReachesPastTheScreen)
{
    TestSupport::TempDir dir;
    const GIFRef gif = writtenAnimation();
    // The frame is 4 x 4 on a screen of 12 x 10, so it now ends at 14 and 13, past both edges.
    gif->Block(6)->Picture->Left = 10;
    gif->Block(6)->Picture->Top = 9;
    ASSERT_TRUE(GifWriter::SaveAsGIFMBS(FolderItem(dir.file("a.gif")), gif));
    QString reason;
    const GIFRef read = GifReader::Read(dir.file("a.gif"), reason);
    ASSERT_TRUE(read) << reason.toStdString();
    EXPECT_EQ(std::tie(read->Block(6)->Picture->Left, read->Block(6)->Picture->Top), std::tuple(10, 9));
    EXPECT_EQ(GifTestSupport::ReadWithMagick(dir.file("a.gif")).size(), 3u);
}
