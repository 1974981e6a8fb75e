#include "support/TestSupport.h"

#include "engine/ThreadProcessImage.h"
#include "platform/codecs/GifWriter.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Re-encodes its source on the worker's own thread.
class Reencoder : public ThreadProcessImage
{
public:
    GIFRef Source;
    GIFRef Result; // read by the test only once Ended is set
    std::atomic<bool> Started { false };
    std::atomic<bool> Ended { false }; // set when the body returns or unwinds

protected:
    void RunBody() override
    {
        struct EndMark
        {
            std::atomic<bool>& ended;
            ~EndMark() { ended = true; }
        } mark { Ended };
        Started = true;
        Result = GIFMakeNew_PreserveAnimation(Source);
    }
};

// Frames of noise on their own 256-entry tables, after a loop extension: long enough to kill half way.
GIFRef noisyAnimation(int frames, int side)
{
    auto gif = std::make_shared<GIFMBS>();
    gif->Screen = std::make_shared<GifScreenMBS>();
    gif->Screen->Width = side;
    gif->Screen->Height = side;
    gif->Add(MakeGifBlock(
        MakeGifExtension(GifExtensionMBS::kApplication, { "NETSCAPE2.0", QByteArray("\x01\x00\x00", 3) })));
    quint32 seed = 7;
    for (int f = 0; f < frames; ++f) {
        auto frame = std::make_shared<GifPictureMBS>();
        frame->Width = side;
        frame->Height = side;
        frame->HasPalette = true;
        frame->PaletteDepth = 8;
        frame->Palette = std::make_shared<GifPaletteMBS>();
        for (int i = 0; i < 256; ++i)
            frame->Palette->Append(quint32(i) << 16 | quint32((i * 7 + f) & 255) << 8 | quint32((i * 13) & 255));
        frame->Data.resize(side * side);
        for (char& index : frame->Data) {
            seed = seed * 1664525u + 1013904223u;
            index = char(seed >> 24);
        }
        gif->Add(MakeGifBlock(frame));
    }
    return gif;
}

[[nodiscard]] bool waitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, TestSupport::kHangGuardMs);
}

} // namespace

TEST(ThreadProcessImageGIFThreads, ReencodingOnTheWorkerWhileTheSourceIsReadElsewhere)
{
    auto worker = std::make_shared<Reencoder>();
    worker->Source = noisyAnimation(6, 64);
    worker->Run();
    // The main thread reads the same source, and its shared loop block, while the worker re-encodes it.
    TestSupport::TempDir dir;
    EXPECT_TRUE(GifWriter::SaveAsGIFMBS(FolderItem(dir.file("source.gif")), worker->Source));
    ASSERT_TRUE(waitFor([&] { return worker->Ended.load(); }));
    ASSERT_TRUE(worker->Result);
    EXPECT_EQ(worker->Result->Block(0), worker->Source->Block(0));
    EXPECT_TRUE(GifWriter::SaveAsGIFMBS(FolderItem(dir.file("result.gif")), worker->Result));
}

TEST(ThreadProcessImageGIFThreads, AKilledWorkerStopsInTheMiddleOfAnAnimation)
{
    auto worker = std::make_shared<Reencoder>();
    worker->Source = noisyAnimation(400, 256);
    worker->Run();
    ASSERT_TRUE(waitFor([&] { return worker->Started.load(); }));
    worker->Kill();
    // The worker unwinds at its next check point, long before 400 frames are done.
    ASSERT_TRUE(waitFor([&] { return worker->Ended.load(); }));
    EXPECT_FALSE(worker->Result);
}
