// A real picture near the pixel budget: a 225-megapixel panorama goes through the batch run within 2.5 times its
// 32-bit size, and the intake makes its thumbnail without holding the whole picture. Slow (seconds) and large
// (gigabytes), so it has an executable of its own.
#include "support/PeakMemory.h"
#include "support/TestSupport.h"

#include "engine/ProcessRunOwner.h"
#include "job/FoundItemVBK.h"
#include "job/TWSettings.h"
#include "platform/codecs/JpegReader.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace {

constexpr int kWidth = 30000;
constexpr int kHeight = 7500; // 225 million pixels

// A smooth panorama written row by row, so that the test never holds it.
void writePanorama(const QString& path)
{
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    ASSERT_NE(file, nullptr);
    jpeg_compress_struct cinfo {};
    jpeg_error_mgr err {};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 75, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(kWidth) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < kWidth; ++x) {
            row[size_t(x) * 3] = JSAMPLE(x * 255 / kWidth);
            row[size_t(x) * 3 + 1] = JSAMPLE(y * 255 / kHeight);
            row[size_t(x) * 3 + 2] = JSAMPLE((x + y) / 64 % 256);
        }
        JSAMPROW rows[] = { row.data() };
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
}

} // namespace

TEST(Panorama, GoesThroughTheBatchRunAndTheIntakeWithinItsMemory)
{
    TestSupport::TempDir dir;
    const QString source = dir.file("panorama.jpg");
    writePanorama(source);
    QDir().mkpath(dir.file("out"));
    const qint64 pictureKiB = qint64(kWidth) * kHeight * 4 / 1024;

    qint64 base = PeakMemory::Reset();
    {
        const FoundItemVBK thumbnailItem(source, { QSize(64, 64) });
        ASSERT_FALSE(thumbnailItem.FailedToLoad);
        EXPECT_EQ(QSize(thumbnailItem.Width, thumbnailItem.Height), QSize(kWidth, kHeight));
    }
    EXPECT_LT(PeakMemory::GrowthKiB(base), pictureKiB / 16) << "the intake decodes at a reduced size";

    base = PeakMemory::Reset();
    ProcessRunOwner owner;
    TWSettings settings;
    auto worker = ProcessRunOwner::Batch(settings, { FolderItem(source) }, dir.file("out"));
    ASSERT_TRUE(owner.Run(worker));
    const qint64 growth = PeakMemory::GrowthKiB(base);
    EXPECT_TRUE(worker->ErrorMessages.isEmpty()) << worker->ErrorMessages.join('\n').toStdString();
    EXPECT_LE(growth, pictureKiB * 5 / 2) << "peak " << growth / 1024 << " MiB";
    std::printf("batch run of %d x %d: peak growth %lld MiB (picture %lld MiB)\n", kWidth, kHeight, growth / 1024,
        pictureKiB / 1024);

    JpegImage written;
    QString reason;
    ASSERT_TRUE(JpegReader::Read(dir.file("out/panorama.jpg"), written, reason, QSize(64, 64))) << reason.toStdString();
    EXPECT_EQ(QSize(written.Width, written.Height), QSize(kWidth, kHeight));
}
