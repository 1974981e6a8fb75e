/*
 * Encodes a picture as an uncompressed TIFF through libtiff, whose file access runs over callbacks
 * on a single WriterFile::Descriptor. Create opens the descriptor and then the library handle on
 * top of it; the setters fill in tags, WriteRGB streams the rows and flushes, and Close ends both.
 * The handle keeps raw pointers to the descriptor and to the error state, so both must outlive it.
 * System errors collect in the descriptor and library messages in the error state, and fail
 * chooses between them.
 */
#include "platform/codecs/TiffWriter.h"

#include "platform/codecs/IccProfile.h"
#include "platform/codecs/TiffCodec.h"
#include "platform/codecs/WritableImage.h"
#include "platform/codecs/WriterFile.h"
#include "platform/Interruption.h"
#include "platform/Picture.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Codecs {

// Defined here so that the header needs no libtiff types. The error handler set up in Create
// writes into errors through its address, so this object has to stay in place while the handle is
// open.
struct TiffWriteState
{
    TIFF* tiff = nullptr;
    TiffErrorState errors;
};

namespace {

// A value that is present but empty still sets the tag, to an empty string. The library takes a C
// string, so the text ends at its first NUL.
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

// libtiff's file functions over the writer's Descriptor, which keeps the error of a failed write.
WriterFile::Descriptor& descriptorOf(thandle_t handle)
{
    return *static_cast<WriterFile::Descriptor*>(handle);
}

// Reads until size bytes have arrived or the file ends, since one read may return less than asked.
// At the end of the file the count so far is returned; an error gives -1 even after a partial
// read.
tmsize_t tiffRead(thandle_t handle, void* data, tmsize_t size)
{
    tmsize_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(descriptorOf(handle).Fd(), static_cast<char*>(data) + done, size_t(size - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? -1 : done;
        done += got;
    }
    return done;
}

// A short count tells the library that the write failed, while the descriptor keeps the system's
// error for fail and Close.
tmsize_t tiffWrite(thandle_t handle, void* data, tmsize_t size)
{
    return tmsize_t(descriptorOf(handle).WriteAll(data, size_t(size)));
}

// A failed lseek gives -1, which becomes the largest toff_t and so cannot be taken for the offset
// asked for.
toff_t tiffSeek(thandle_t handle, toff_t offset, int whence)
{
    return toff_t(::lseek(descriptorOf(handle).Fd(), off_t(offset), whence));
}

// Called from within TIFFClose. It closes the descriptor but leaves the Descriptor object alive,
// so its error can still be read afterwards.
int tiffClose(thandle_t handle)
{
    return descriptorOf(handle).Close() ? 0 : -1;
}

toff_t tiffSize(thandle_t handle)
{
    struct stat st;
    return ::fstat(descriptorOf(handle).Fd(), &st) == 0 ? toff_t(st.st_size) : 0;
}

int tiffMap(thandle_t, void**, toff_t*)
{
    return 0; // a file being written is never mapped
}

// Nothing to undo, as tiffMap refuses every mapping.
void tiffUnmap(thandle_t, void*, toff_t)
{
}

} // namespace

TiffWriter::TiffWriter()
    : m_state(std::make_unique<TiffWriteState>())
{
}

// The result of Close is lost here, so a caller who needs to know that the file is whole must call
// Close itself first.
TiffWriter::~TiffWriter()
{
    Close();
}

// Prefers the library's first message to the fallback, then lets EncoderFailure replace it when
// the descriptor recorded an error such as a full disk. Without a descriptor, before Create or
// after Close, there is no system error to ask for.
WriteResult TiffWriter::fail(const QString& fallback) const
{
    const QString library = TiffCodec::Reason(m_state->errors);
    const QString reason = library.isEmpty() ? fallback : library;
    return WriteResult::Failed(m_file ? WriterFile::EncoderFailure(reason, m_file->WriteError()) : reason);
}

WriteResult TiffWriter::Create(const QString& path)
{
    m_path = path;
    QString reason;
    auto file = std::make_unique<WriterFile::Descriptor>(path, true, &reason);
    // The descriptor is opened for reading as well as writing, because tiffRead works on the same
    // one.
    if (!*file)
        return WriteResult::Failed(reason);
    m_file = std::move(file);
    // Writing allocates no more than a strip at a time: no cap on single allocations is needed.
    const TiffCodec::OptionsPtr options = TiffCodec::MakeOptions(m_state->errors, 0);
    m_state->tiff = options ? TIFFClientOpenExt(path.toLocal8Bit().constData(), "w", m_file.get(), tiffRead, tiffWrite,
                        tiffSeek, tiffClose, tiffSize, tiffMap, tiffUnmap, options.get())
                            : nullptr;
    if (!m_state->tiff) {
        // The result is built before the descriptor is dropped, because fail reads the write error
        // from it.
        const WriteResult failed = fail(QStringLiteral("The TIFF file could not be created"));
        m_file.reset();
        return failed;
    }
    return {};
}

void TiffWriter::SetResolution(double horizontal, double vertical, int unit)
{
    TIFF* tiff = m_state->tiff;
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    // One bad axis leaves out both resolutions and the unit.
    if (!tiff || !(horizontal > 0.0) || !(vertical > 0.0))
        return;
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, horizontal);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, vertical);
    // The source's unit codes are one lower than the tag's: 1 (inch) is stored as 2 and 2
    // (centimetre) as 3. Anything else is stored as 1, no unit.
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

WriteResult TiffWriter::SetColorProfile(const QByteArray& profile)
{
    // A profile that cannot describe the RGB pixels written is left out; it never fails the image.
    if (!IccProfile::FitsRgb(profile))
        return {};
    // A missing handle and a refused tag both end in the failure below. A profile that does not
    // fit has already returned success, whether or not a file is open.
    if (m_state->tiff && TIFFSetField(m_state->tiff, TIFFTAG_ICCPROFILE, uint32_t(profile.size()), profile.constData()))
        return {};
    return fail(QStringLiteral("The ICC profile could not be set"));
}

WriteResult TiffWriter::SetXMP(const QByteArray& packet)
{
    if (m_state->tiff && TIFFSetField(m_state->tiff, TIFFTAG_XMLPACKET, uint32_t(packet.size()), packet.constData()))
        return {};
    return fail(QStringLiteral("The XMP packet could not be set"));
}

// Sets the layout tags first, then converts and writes one row at a time through a single reused
// buffer, and flushes at the end. It needs a successful Create and no Close since.
WriteResult TiffWriter::WriteRGB(const Picture& picture)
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
    // Has to follow the size, depth and channel tags, because the library derives its default
    // strip height from the bytes in a row.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    std::vector<uint8_t> row(image.RowBytes());
    try {
        for (int y = 0; y < image.Height(); ++y) {
            Interruption::Point();
            image.ConvertRow(y, row.data());
            if (TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0) < 0)
                return fail(QStringLiteral("The pixels could not be written"));
        }
    } catch (const Interruption::Interrupted&) {
        // The handle and descriptor are closed before the file is removed. The result of Close
        // does not matter, since nothing of the file is kept.
        Close();
        QFile::remove(m_path);
        throw;
    }
    // Flushing here lets a failure to write the directory be reported as a result; TIFFClose
    // returns nothing.
    if (!TIFFFlush(tiff))
        return fail(QStringLiteral("The TIFF directory could not be written"));
    return {};
}

// Can be called again: with the handle and descriptor gone, a second call does nothing and
// succeeds.
WriteResult TiffWriter::Close()
{
    if (m_state->tiff)
        TIFFClose(std::exchange(m_state->tiff, nullptr)); // writes what is left, then closes the file
    if (!m_file)
        return {};
    // Usually closed already by tiffClose, in which case this does nothing. The error is read from
    // WriteError, which also covers writes that failed earlier, and must be read before the reset.
    m_file->Close();
    const int error = m_file->WriteError();
    m_file.reset();
    return error == 0 ? WriteResult {} : WriteResult::Failed(WriterFile::Reason(error));
}

} // namespace Codecs
