#include "platform/codecs/PngWriter.h"

#include "platform/codecs/IccProfile.h"
#include "platform/codecs/PngCodec.h"
#include "platform/codecs/WritableImage.h"
#include "platform/codecs/WriterFile.h"
#include "platform/Interruption.h"
#include "platform/Picture.h"

#include <csetjmp>
#include <utility>
#include <vector>

namespace Codecs {

// libpng's structures and the text its error handler leaves. Plain data only: libpng errors longjmp out of the
// C-style wrappers below, and no C++ object may live in the frames they cross.
struct PngWriteState
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngErrorState errors;
};

namespace {

// Our choice for "the library's filters": zlib level 3 with each row's best of Sub, Up and Paeth. On noisy
// gradients it makes files about as small as libpng's defaults (level 6, all five filters) at three to four times
// the speed.
constexpr int kCompressionLevel = 3;
constexpr int kDefaultFilters = PNG_FILTER_SUB | PNG_FILTER_UP | PNG_FILTER_PAETH;

bool pngInitIo(PngWriteState* s, FILE* stream)
{
    if (setjmp(png_jmpbuf(s->png)))
        return false;
    png_init_io(s->png, stream);
    return true;
}

bool pngSetHeader(PngWriteState* s, png_uint_32 width, png_uint_32 height, int colorType, bool interlace, int filter)
{
    if (setjmp(png_jmpbuf(s->png)))
        return false;
    png_set_IHDR(s->png, s->info, width, height, 8, colorType, interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(s->png, PNG_FILTER_TYPE_BASE, filter >= 0 ? filter : kDefaultFilters);
    png_set_compression_level(s->png, kCompressionLevel);
    return true;
}

bool pngSetGamma(PngWriteState* s, double gamma)
{
    if (setjmp(png_jmpbuf(s->png)))
        return false;
    png_set_gAMA(s->png, s->info, gamma);
    return png_get_valid(s->png, s->info, PNG_INFO_gAMA) != 0;
}

bool pngSetICCProfile(PngWriteState* s, const char* name, const uint8_t* profile, png_uint_32 length)
{
    if (setjmp(png_jmpbuf(s->png)))
        return false;
    png_set_iCCP(s->png, s->info, name, PNG_COMPRESSION_TYPE_BASE, profile, length);
    return png_get_valid(s->png, s->info, PNG_INFO_iCCP) != 0;
}

bool pngSetSrgb(PngWriteState* s, int intent)
{
    if (setjmp(png_jmpbuf(s->png)))
        return false;
    png_set_sRGB(s->png, s->info, intent);
    return png_get_valid(s->png, s->info, PNG_INFO_sRGB) != 0;
}

bool pngWriteInfo(PngWriteState* s)
{
    if (setjmp(png_jmpbuf(s->png)))
        return false;
    png_write_info(s->png, s->info);
    return true;
}

bool pngWriteRow(PngWriteState* s, const uint8_t* row)
{
    if (setjmp(png_jmpbuf(s->png)))
        return false;
    png_write_row(s->png, row);
    return true;
}

bool pngInterlacePasses(PngWriteState* s, int* passes)
{
    if (setjmp(png_jmpbuf(s->png)))
        return false;
    *passes = png_set_interlace_handling(s->png);
    return true;
}

bool pngWriteEnd(PngWriteState* s)
{
    if (setjmp(png_jmpbuf(s->png)))
        return false;
    png_write_end(s->png, nullptr);
    return true;
}

void createWrite(PngWriteState* s)
{
    s->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s->errors, PngCodec::OnError, PngCodec::OnWarning);
    if (s->png)
        s->info = png_create_info_struct(s->png);
}

void destroyWrite(PngWriteState* s)
{
    if (s->png)
        png_destroy_write_struct(&s->png, s->info ? &s->info : nullptr);
}

// Whether libpng takes a setting step, tried on a throwaway structure with the colour type and gamma of `like`: a
// structure that libpng raised an error on is in no state to go on with, so a step that libpng may refuse is tried
// there first.
template <typename Step> bool takenOnACopy(const PngWriteState* like, Step step)
{
    PngWriteState copy;
    createWrite(&copy);
    double gamma = 0.0;
    const bool taken = copy.info && pngSetHeader(&copy, 1, 1, png_get_color_type(like->png, like->info), false, -1)
        && (!png_get_gAMA(like->png, like->info, &gamma) || pngSetGamma(&copy, gamma)) && step(&copy);
    destroyWrite(&copy);
    return taken;
}

} // namespace

PngWriter::PngWriter()
    : m_state(std::make_unique<PngWriteState>())
{
    createWrite(m_state.get());
}

PngWriter::~PngWriter()
{
    destroyWrite(m_state.get());
}

WriteResult PngWriter::failFromLibrary() const
{
    const QString reason = PngCodec::Reason(m_state->errors);
    return m_ownedFile ? m_ownedFile->EncoderFailed(reason) : WriteResult::Failed(reason);
}

WriteResult PngWriter::OpenWriteDestination(const QString& path)
{
    if (!m_state->info)
        return WriteResult::Failed(QStringLiteral("The PNG encoder could not be created"));
    QString reason;
    m_ownedFile = std::make_unique<WriterFile::Output>(path, &reason);
    if (!*m_ownedFile)
        return WriteResult::Failed(reason);
    return pngInitIo(m_state.get(), m_ownedFile->Stream()) ? WriteResult {} : failFromLibrary();
}

WriteResult PngWriter::OpenWriteStream(FILE* stream)
{
    if (!m_state->info)
        return WriteResult::Failed(QStringLiteral("The PNG encoder could not be created"));
    return pngInitIo(m_state.get(), stream) ? WriteResult {} : failFromLibrary();
}

WriteResult PngWriter::SetRGBPicture(const Picture& picture, bool keepMask)
{
    if (picture.Width() <= 0 || picture.Height() <= 0)
        return WriteResult::Failed(QStringLiteral("The picture is empty"));
    m_image = std::make_unique<WritableImage>(
        picture, keepMask ? WritableImage::Alpha::KeepMask : WritableImage::Alpha::Drop);
    return {};
}

WriteResult PngWriter::SetHeader(bool interlace, int filter)
{
    if (!m_image)
        return WriteResult::Failed(QStringLiteral("No picture was set"));
    const int colorType = m_image->HasAlpha() ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    return pngSetHeader(m_state.get(), png_uint_32(m_image->Width()), png_uint_32(m_image->Height()), colorType,
               interlace, filter)
        ? WriteResult {}
        : failFromLibrary();
}

WriteResult PngWriter::SetGamma(double gamma)
{
    if (!(gamma > 0.0))
        return {};
    return pngSetGamma(m_state.get(), gamma) ? WriteResult {} : failFromLibrary();
}

WriteResult PngWriter::SetICCProfile(const QByteArray& name, int /*compressionType*/, const QByteArray& profile)
{
    // A profile that cannot describe the RGB pixels written, or that libpng refuses, is left out; it never fails the
    // image. PNG knows one compression method for profiles (deflate); libpng always writes that one.
    if (!IccProfile::FitsRgb(profile))
        return {};
    const auto setProfile = [&](PngWriteState* s) {
        return pngSetICCProfile(
            s, name.constData(), reinterpret_cast<const uint8_t*>(profile.constData()), png_uint_32(profile.size()));
    };
    if (takenOnACopy(m_state.get(), setProfile))
        return setProfile(m_state.get()) ? WriteResult {} : failFromLibrary();
    // A profile refused only by libpng's check of known sRGB profiles is one of the old sRGB profiles that libpng
    // holds to be wrong (the HP-Microsoft one that many photos carry): the pixels are meant as sRGB all the same, and
    // the sRGB chunk says so.
    const auto setUncheckedProfile = [&](PngWriteState* s) {
        png_set_option(s->png, PNG_SKIP_sRGB_CHECK_PROFILE, PNG_OPTION_ON);
        return setProfile(s);
    };
    const int intent = int(IccProfile::RenderingIntent(profile));
    const auto setSrgb = [intent](PngWriteState* s) { return pngSetSrgb(s, intent); };
    if (takenOnACopy(m_state.get(), setUncheckedProfile) && takenOnACopy(m_state.get(), setSrgb))
        return setSrgb(m_state.get()) ? WriteResult {} : failFromLibrary();
    return {};
}

WriteResult PngWriter::WriteInfo()
{
    return pngWriteInfo(m_state.get()) ? WriteResult {} : failFromLibrary();
}

WriteResult PngWriter::WriteRows()
{
    if (!m_image)
        return WriteResult::Failed(QStringLiteral("No picture was set"));
    std::vector<uint8_t> row(m_image->RowBytes());
    int passes = 1;
    if (!pngInterlacePasses(m_state.get(), &passes))
        return failFromLibrary();
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < m_image->Height(); ++y) {
            Interruption::Point();
            m_image->ConvertRow(y, row.data());
            if (!pngWriteRow(m_state.get(), row.data()))
                return failFromLibrary();
        }
    }
    return {};
}

WriteResult PngWriter::WriteEnd()
{
    if (!pngWriteEnd(m_state.get()))
        return failFromLibrary();
    m_image.reset();
    if (!m_ownedFile)
        return {};
    const WriteResult closed = m_ownedFile->Finish();
    m_ownedFile.reset();
    return closed;
}

} // namespace Codecs
