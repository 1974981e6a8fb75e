#include "support/TestSupport.h"

#include "job/FoundItemVBK.h"
#include "job/ImageFileTypes.h"
#include "platform/MagickSetup.h"

#include <QHash>

#include <Magick++.h>

#include <gtest/gtest.h>

// Every type a panel offers as an image is one the program reads: a small picture of each kind this system can write
// is imported whole. Camera raw files and MacPaint, which ImageMagick only reads, cannot be made here.
TEST(ImageFileTypes, EveryOfferedKindThatCanBeMadeHereIsRead)
{
    MagickSetup::Initialize();
    TestSupport::TempDir dir;
    int made = 0;
    for (const QString& extension : ImageFileTypes::ReadableExtensions()) {
        const QString path = dir.file(QStringLiteral("picture.") + extension);
        try {
            Magick::Image image(Magick::Geometry(8, 6), Magick::Color("red"));
            // Other names of a kind, which ImageMagick writes only by the kind's own name.
            const QString kind = QHash<QString, QString> { { "giff", "gif" }, { "pic", "pict" }, { "tpic", "tga" },
                { "heif", "heic" } }.value(extension, extension);
            image.write((kind + QLatin1Char(':') + path).toStdString());
        } catch (const Magick::Exception&) {
            continue;
        }
        ++made;
        const FoundItemVBK item(path);
        EXPECT_FALSE(item.FailedToLoad) << extension.toStdString();
        EXPECT_EQ(item.Width, 8) << extension.toStdString();
    }
    EXPECT_GT(made, 30);
    EXPECT_EQ(ImageFileTypes::Images().Name, "Image Files");
}
