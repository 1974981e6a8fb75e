#include "platform/codecs/JpegWriter.h"

#include "platform/codecs/IccProfile.h"
#include "platform/codecs/JpegCodec.h"
#include "platform/codecs/WritableImage.h"
#include "platform/codecs/WriterFile.h"
#include "platform/Interruption.h"
#include "platform/Picture.h"

#include <QtEndian>

#include <jerror.h>

#include <algorithm>
#include <csetjmp>

namespace Codecs {

namespace {

// Everything one encode needs, as plain data for the C-style wrapper. The library's structure lives here rather
// than in the wrapper's frame: the wrapper sets its fields after setjmp, and a local changed between setjmp and
// longjmp has no defined value once the jump lands.
struct EncodeJob
{
    jpeg_compress_struct cinfo;
    FILE* stream;
    const WritableImage* image;
    int quality;
    UINT16 xDensity;
    UINT16 yDensity;
    UINT8 densityUnit;
    const QByteArray* exif;
    const QByteArray* xmp;
    const QByteArray* icc;
    JpegErrorManager errors;
};

void writeMarker(j_compress_ptr cinfo, int marker, const QByteArray* data)
{
    if (!data->isEmpty())
        jpeg_write_marker(cinfo, marker, reinterpret_cast<const JOCTET*>(data->constData()), unsigned(data->size()));
}

// The setjmp wrappers: each returns 0 or the library's message code, after which the structure is destroyed. No C++
// object lives in their frames: libjpeg errors longjmp into them.

int failed(EncodeJob* job)
{
    jpeg_destroy_compress(&job->cinfo);
    return job->errors.code != 0 ? job->errors.code : -1;
}

int startEncode(EncodeJob* job)
{
    jpeg_compress_struct& cinfo = job->cinfo;
    cinfo.err = JpegCodec::InstallErrorManager(job->errors);
    if (setjmp(job->errors.jump))
        return failed(job);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, job->stream);
    cinfo.image_width = JDIMENSION(job->image->Width());
    cinfo.image_height = JDIMENSION(job->image->Height());
    cinfo.input_components = 4;
    // The picture's own 32-bit words, taken without conversion.
    cinfo.in_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, job->quality, TRUE);
    cinfo.write_JFIF_header = TRUE;
    cinfo.density_unit = job->densityUnit;
    cinfo.X_density = job->xDensity;
    cinfo.Y_density = job->yDensity;
    jpeg_start_compress(&cinfo, TRUE);
    writeMarker(&cinfo, JPEG_APP0 + 1, job->exif);
    writeMarker(&cinfo, JPEG_APP0 + 1, job->xmp);
    if (IccProfile::FitsRgb(*job->icc))
        jpeg_write_icc_profile(
            &cinfo, reinterpret_cast<const JOCTET*>(job->icc->constData()), unsigned(job->icc->size()));
    return 0;
}

int writeRow(EncodeJob* job)
{
    if (setjmp(job->errors.jump))
        return failed(job);
    auto row = const_cast<JSAMPROW>(job->image->NativeRow(int(job->cinfo.next_scanline)));
    jpeg_write_scanlines(&job->cinfo, &row, 1);
    return 0;
}

int finishEncode(EncodeJob* job)
{
    if (setjmp(job->errors.jump))
        return failed(job);
    jpeg_finish_compress(&job->cinfo);
    jpeg_destroy_compress(&job->cinfo);
    return 0;
}

// The rows are given one call at a time, so that an interruption between them ends the encode.
int encode(EncodeJob* job)
{
    if (const int code = startEncode(job))
        return code;
    try {
        while (job->cinfo.next_scanline < job->cinfo.image_height) {
            Interruption::Point();
            if (const int code = writeRow(job))
                return code;
        }
    } catch (const Interruption::Interrupted&) {
        jpeg_destroy_compress(&job->cinfo);
        throw;
    }
    return finishEncode(job);
}

UINT16 density(int value)
{
    return UINT16(std::clamp(value, 1, 65535));
}

} // namespace

JpegWriteResult WriteJpeg(FILE* stream, const Picture& picture, const JpegWriteOptions& options)
{
    const WritableImage image(picture, WritableImage::Alpha::Drop);
    EncodeJob job { {}, stream, &image, std::clamp(options.quality, 0, 100), density(options.xDensity),
        density(options.yDensity), UINT8(std::clamp(options.densityUnit, 0, 2)), &options.exif, &options.xmp,
        &options.icc, {} };
    JpegWriteResult result;
    result.errorCode = encode(&job);
    if (result.errorCode != 0)
        result.reason = JpegCodec::Reason(job.errors);
    return result;
}

JpegWriteResult WriteJpeg(const QString& path, const Picture& picture, const JpegWriteOptions& options)
{
    JpegWriteResult result;
    WriterFile::Output file(path, &result.reason);
    if (!file) {
        result.errorCode = JERR_FILE_WRITE;
        return result;
    }
    result = WriteJpeg(file.Stream(), picture, options);
    if (result.errorCode == JERR_FILE_WRITE)
        result.reason = file.EncoderFailed(result.reason).reason;
    const WriteResult finished = file.Finish();
    if (!finished && result.ok())
        result = { JERR_FILE_WRITE, finished.reason };
    return result;
}

int JpegFileWriteErrorCode()
{
    return JERR_FILE_WRITE;
}

int JpegTooLargeErrorCode()
{
    return JERR_IMAGE_TOO_BIG;
}

QString JpegTooLargeReason()
{
    // The library's own message for the code, as an encode of such a picture gives it.
    jpeg_error_mgr errors {};
    jpeg_std_error(&errors);
    errors.msg_code = JERR_IMAGE_TOO_BIG;
    errors.msg_parm.i[0] = JPEG_MAX_DIMENSION;
    jpeg_common_struct common {};
    common.err = &errors;
    char message[JMSG_LENGTH_MAX] = {};
    errors.format_message(&common, message);
    return QString::fromLatin1(message);
}

} // namespace Codecs
