#include "platform/codecs/TiffWriter.h"

#include "platform/codecs/IccProfile.h"
#include "platform/codecs/TiffCodec.h"
#include "platform/codecs/WritableImage.h"
#include "platform/codecs/WriterFile.h"
#include "platform/DescriptorPath.h"
#include "platform/Interruption.h"
#include "platform/Picture.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace Codecs {

struct TiffWriteState
{
    TIFF* tiff = nullptr;
    TiffErrorState errors;
};

namespace {

void setText(TIFF* tiff, uint32_t tag, const std::optional<QByteArray>& value)
{
    if (value)
        TIFFSetField(tiff, tag, value->constData());
}

void setFloat(TIFF* tiff, uint32_t tag, const std::optional<float>& value)
{
    if (value)
        TIFFSetField(tiff, tag, double(*value));
}

} // namespace

TiffWriter::TiffWriter()
    : m_state(std::make_unique<TiffWriteState>())
{
}

TiffWriter::~TiffWriter()
{
    Close();
}

bool TiffWriter::fail(const QString& fallback, bool writing)
{
    const int error = errno;
    const QString library = TiffCodec::Reason(m_state->errors);
    const QString reason = library.isEmpty() ? fallback : library;
    m_lastError = writing ? WriterFile::EncoderFailure(reason, error) : reason;
    return false;
}

bool TiffWriter::Create(const QString& path)
{
    m_path = path;
    const QByteArray native = path.toLocal8Bit();
    const int fd
        = ::open(native.constData(), O_RDWR | O_CREAT | O_TRUNC | DescriptorPath::NoFollow(path) | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(WriterFile::Reason(errno));
    // Writing allocates no more than a strip at a time: no cap on single allocations is needed.
    const TiffCodec::OptionsPtr options = TiffCodec::MakeOptions(m_state->errors, 0);
    errno = 0; // the header is written at once
    m_state->tiff = options ? TIFFFdOpenExt(fd, native.constData(), "w", options.get()) : nullptr;
    if (!m_state->tiff) {
        fail(QStringLiteral("The TIFF file could not be created"), true); // before the close can change errno
        ::close(fd);
        return false;
    }
    return true;
}

void TiffWriter::SetResolution(double horizontal, double vertical, int unit)
{
    TIFF* tiff = m_state->tiff;
    if (!tiff || !(horizontal > 0.0) || !(vertical > 0.0))
        return;
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, horizontal);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, vertical);
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT,
        unit == 1       ? RESUNIT_INCH
            : unit == 2 ? RESUNIT_CENTIMETER
                        : RESUNIT_NONE);
}

void TiffWriter::SetTags(const TiffTags& tags)
{
    TIFF* tiff = m_state->tiff;
    if (!tiff)
        return;
    setText(tiff, TIFFTAG_COPYRIGHT, tags.copyright);
    setText(tiff, TIFFTAG_DATETIME, tags.dateTime);
    setText(tiff, TIFFTAG_DOCUMENTNAME, tags.documentName);
    setFloat(tiff, TIFFTAG_XPOSITION, tags.horizontalPosition);
    setText(tiff, TIFFTAG_HOSTCOMPUTER, tags.hostComputer);
    setText(tiff, TIFFTAG_IMAGEDESCRIPTION, tags.imageDescription);
    setText(tiff, TIFFTAG_MODEL, tags.model);
    // A source without the tag reads as 0, which is no orientation: the file then keeps the default (top left).
    if (tags.orientation && *tags.orientation >= ORIENTATION_TOPLEFT && *tags.orientation <= ORIENTATION_LEFTBOT)
        TIFFSetField(tiff, TIFFTAG_ORIENTATION, *tags.orientation);
    setText(tiff, TIFFTAG_PAGENAME, tags.pageName);
    setText(tiff, TIFFTAG_SOFTWARE, tags.software);
    setFloat(tiff, TIFFTAG_YPOSITION, tags.verticalPosition);
}

bool TiffWriter::SetColorProfile(const QByteArray& profile)
{
    // A profile that cannot describe the RGB pixels written is left out; it never fails the image.
    if (!IccProfile::FitsRgb(profile))
        return true;
    if (m_state->tiff && TIFFSetField(m_state->tiff, TIFFTAG_ICCPROFILE, uint32_t(profile.size()), profile.constData()))
        return true;
    return fail(QStringLiteral("The ICC profile could not be set"));
}

bool TiffWriter::SetXMP(const QByteArray& packet)
{
    if (m_state->tiff && TIFFSetField(m_state->tiff, TIFFTAG_XMLPACKET, uint32_t(packet.size()), packet.constData()))
        return true;
    return fail(QStringLiteral("The XMP packet could not be set"));
}

bool TiffWriter::WriteRGB(const Picture& picture)
{
    TIFF* tiff = m_state->tiff;
    if (!tiff)
        return fail(QStringLiteral("The TIFF file is not open"));
    const WritableImage image(picture, WritableImage::Alpha::KeepMask);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(image.Width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(image.Height()));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, image.Channels());
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    if (image.HasAlpha()) {
        const uint16_t extra[] = { EXTRASAMPLE_UNASSALPHA };
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    std::vector<uint8_t> row(image.RowBytes());
    errno = 0; // a failed write tells the system's reason
    try {
        for (int y = 0; y < image.Height(); ++y) {
            Interruption::Point();
            image.ConvertRow(y, row.data());
            if (TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0) < 0)
                return fail(QStringLiteral("The pixels could not be written"), true);
        }
    } catch (const Interruption::Interrupted&) {
        Close();
        QFile::remove(m_path);
        throw;
    }
    if (!TIFFFlush(tiff))
        return fail(QStringLiteral("The TIFF directory could not be written"), true);
    return true;
}

void TiffWriter::Close()
{
    if (m_state->tiff)
        TIFFClose(std::exchange(m_state->tiff, nullptr));
}

} // namespace Codecs
