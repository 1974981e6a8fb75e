#include "platform/codecs/MagickWriter.h"

#include "platform/codecs/WritableImage.h"
#include "platform/Interruption.h"
#include "platform/MagickSetup.h"
#include "platform/Picture.h"

#include <Magick++.h>

#include <vector>

namespace Codecs {

namespace {

MagickCore::Quantum toQuantum(uint8_t value)
{
    using MagickCore::Quantum; // QuantumRange names it unqualified
    return Quantum(value * (QuantumRange / 255));
}

// The picture as an 8-bit ImageMagick image, filled row by row from the shared conversion. With matteOnWhite the
// colour of a translucent pixel is blended with white by its alpha (the alpha itself kept).
Magick::Image toMagick(const WritableImage& source, bool matteOnWhite)
{
    Magick::Image image(Magick::Geometry(size_t(source.Width()), size_t(source.Height())), Magick::Color(0, 0, 0));
    image.quiet(true);
    image.depth(8);
    image.matte(source.HasAlpha());
    image.modifyImage();
    Magick::Pixels view(image);
    std::vector<uint8_t> row(source.RowBytes());
    const int channels = source.Channels();
    for (int y = 0; y < source.Height(); ++y) {
        Interruption::Point();
        source.ConvertRow(y, row.data());
        Magick::PixelPacket* px = view.get(0, y, size_t(source.Width()), 1);
        const uint8_t* in = row.data();
        for (int x = 0; x < source.Width(); ++x, in += channels, ++px) {
            const int alpha = channels == 4 ? in[3] : 255;
            auto channel = [&](uint8_t value) {
                return toQuantum(matteOnWhite ? uint8_t((value * alpha + 255 * (255 - alpha) + 127) / 255) : value);
            };
            px->red = channel(in[0]);
            px->green = channel(in[1]);
            px->blue = channel(in[2]);
            px->opacity = toQuantum(uint8_t(255 - alpha));
        }
        view.sync();
    }
    return image;
}

} // namespace

WriteResult WriteWithMagick(const Picture& picture, const char* format, bool keepMask, int quality, FILE* stream)
{
    MagickSetup::Initialize();
    try {
        const WritableImage source(picture, keepMask ? WritableImage::Alpha::KeepMask : WritableImage::Alpha::Drop);
        std::vector<Magick::Image> images { toMagick(source, false) };
        // A Photoshop file holds the composite that other programs show, matted on white, and the layer with
        // the true colours. Given one image ImageMagick writes it as both, unmatted, so a translucent picture
        // would show wrong colours in the composite: give it the two.
        if (source.HasAlpha() && qstrcmp(format, "PSD") == 0)
            images.insert(images.begin(), toMagick(source, true));
        const Interruption::Check check = Interruption::Current();
        for (Magick::Image& image : images) {
            image.magick(format);
            image.quality(size_t(qBound(0, quality, 100)));
            MagickSetup::AbandonWriteWhen(image.image(), &check);
        }
        // ImageMagick writes into the stream it is given and leaves it open. The format prefix chooses the coder;
        // the fixed plain name after it carries nothing that ImageMagick would take for a pipe, a descriptor or a
        // scene number.
        images.front().imageInfo()->file = stream;
        Magick::writeImages(images.begin(), images.end(), std::string(format) + ":output", true);
        Interruption::Point(); // an abandoned write returns early
        if (::ftello(stream) <= 0)
            return WriteResult::Failed(QStringLiteral("The encoder produced no data"));
        return {};
    } catch (const std::exception& e) {
        Interruption::Point(); // or fails for being abandoned
        return WriteResult::Failed(MagickSetup::Reason(e.what()));
    }
}

} // namespace Codecs
