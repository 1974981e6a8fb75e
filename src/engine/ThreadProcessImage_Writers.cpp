// The image writers of a batch run. Each output is encoded once, into a temporary file that the run named but did
// not create; PNG, JPEG and TIFF then move it to the destination themselves, never over an existing file.
#include "engine/ThreadProcessImage.h"

#include "engine/ErrorReason.h"
#include "engine/OutputPlacement.h"
#include "job/CoreEngine.h"
#include "job/FoundItemVBK.h"
#include "platform/codecs/ExporterWriter.h"
#include "platform/codecs/JpegWriter.h"
#include "platform/codecs/PngWriter.h"
#include "platform/codecs/TiffWriter.h"
#include "platform/Convert.h"

#include <algorithm>
#include <new>
#include <optional>

namespace {

// "Failed to save" (or the JPEG encoder's "Failed to export"), the destination's name in quotation marks, and the
// end of the sentence, which begins with its blank; then the encoder's or the system's reason, when one is known.
bool fail(QStringList& errors, const char* verb, const FolderItem& destination, const QString& sentenceEnd,
    const QString& reason = {})
{
    errors.append(ErrorReason::Appended(
        QString::fromLatin1(verb) + QStringLiteral(" \"") + destination.DisplayName() + u'"' + sentenceEnd, reason));
    return false;
}

bool failToSave(QStringList& errors, const FolderItem& destination, const char* sentenceEnd, const QString& reason = {})
{
    return fail(errors, "Failed to save", destination, QString::fromLatin1(sentenceEnd), reason);
}

// The move of a finished file (ThreadProcessImage::PlaceOutput) as a writer's step: should the folder be gone, it
// fails with the system's reason and the temporary file stays for the caller to delete.
Codecs::WriteResult moved(const OutputPlacement::Placed& placed)
{
    return placed.item ? Codecs::WriteResult {} : Codecs::WriteResult::Failed(placed.reason);
}

std::optional<QByteArray> textIfAny(const QByteArray& value)
{
    return value.isEmpty() ? std::nullopt : std::optional<QByteArray>(value);
}

// The descriptive tags a TIFF source hands on. The layout tags (Photometric, PlanarConfig, SamplesPerPixel) are not
// among them: the encoder sets its own to match the strips it writes, and the source's would misdescribe them.
Codecs::TiffTags tagsOfTiffSource(const FoundItemVBK& source)
{
    Codecs::TiffTags tags;
    tags.copyright = textIfAny(source.TIFFCopyright);
    tags.dateTime = textIfAny(source.TIFFDateTime);
    tags.documentName = textIfAny(source.TIFFDocumentName);
    tags.horizontalPosition = source.TIFFHorizontalPosition;
    tags.hostComputer = source.TIFFHostComputer; // set even when empty
    tags.imageDescription = textIfAny(source.TIFFImageDescription);
    tags.model = textIfAny(source.TIFFModel);
    tags.orientation = source.TIFFOrientation;
    tags.pageName = textIfAny(source.TIFFPageName);
    tags.software = textIfAny(source.TIFFSoftware);
    tags.verticalPosition = source.TIFFVerticalPosition;
    return tags;
}

} // namespace

std::unique_ptr<Codecs::PngWriter> ThreadProcessImage::NewPNGWriter() const
{
    return std::make_unique<Codecs::PngWriter>();
}

std::unique_ptr<Codecs::TiffWriter> ThreadProcessImage::NewTIFFWriter() const
{
    return std::make_unique<Codecs::TiffWriter>();
}

namespace {

// A failed step of a PNG output: the end of the sentence after the name, and the step's reason.
struct PngFailure
{
    const char* sentenceEnd;
    QString reason;
};

// The encoding steps of a PNG output after the writer's destination is open; the failing step, or nothing.
std::optional<PngFailure> pngSteps(Codecs::PngWriter& writer, const Picture& pict, const FoundItemVBK& source)
{
    std::optional<PngFailure> failure;
    const auto step = [&failure](const Codecs::WriteResult& result, const char* sentenceEnd) {
        if (!result)
            failure = PngFailure { sentenceEnd, result.reason };
        return result.ok;
    };
    const bool profile = source.SourceType == CoreEngine::FormatPNG && !source.PNGICCProfile.isEmpty();
    // The mask goes out as the alpha channel.
    step(writer.SetRGBPicture(pict), " as PNG because the RGB picture could not be set.")
        && step(writer.SetHeader(source.PNGInterlacing == 7, -1), " as PNG because the header could not be set.")
        && step(writer.SetGamma(0.0), " as PNG because the gamma could not be set.")
        && (!profile
            || step(writer.SetICCProfile(source.PNGICCName, source.PNGICCCompression, source.PNGICCProfile),
                " as PNG because the ICC profile could not be set."))
        && step(writer.WriteInfo(), " as PNG because the file header could not be written.")
        && step(writer.WriteRows(), " as PNG because the pixels could not be written.")
        && step(writer.WriteEnd(), " as PNG because the file end could not be written.");
    return failure;
}

const char* const kPngNotOpened = " as PNG because the destination could not be opened for writing.";

Codecs::JpegWriteOptions jpegOptions(const FoundItemVBK& source, qint32 quality)
{
    Codecs::JpegWriteOptions options;
    if (source.SourceType == CoreEngine::FormatJPEG) {
        options.exif = source.JPEGEXIFData;
        options.xmp = source.JPEGXMPData;
        options.icc = source.JPEGProfileData;
    }
    // The floor of 72 holds in the source's own unit, whatever that is.
    options.xDensity = Convert::DoubleToInt32(std::max(source.HorizontalResolution, 72.0));
    options.yDensity = Convert::DoubleToInt32(std::max(source.VerticalResolution, 72.0));
    options.densityUnit = source.ResolutionUnit;
    options.quality = quality;
    return options;
}

QString jpegFailure(int errorCode)
{
    return QStringLiteral(" as JEPG due to error code: ") + QString::number(errorCode) + u'.';
}

} // namespace

bool ThreadProcessImage::SaveImagePNG(const PictureRef& picture, const FoundItemVBK& source, FolderItem& temporary,
    const FolderItem& destination, bool replace)
{
    const Picture& pict = Checked(picture);
    const std::unique_ptr<Codecs::PngWriter> writer = NewPNGWriter();
    if (const Codecs::WriteResult opened = writer->OpenWriteDestination(temporary.NativePath()); !opened)
        return failToSave(ErrorMessages, destination, kPngNotOpened, opened.reason);
    if (const std::optional<PngFailure> failure = pngSteps(*writer, pict, source))
        return failToSave(ErrorMessages, destination, failure->sentenceEnd, failure->reason);
    if (const Codecs::WriteResult move = moved(PlaceOutput(temporary, destination, replace)); !move)
        return failToSave(ErrorMessages, destination,
            " as PNG because the temporary file could not be moved to the destination.", move.reason);
    return true;
}

bool ThreadProcessImage::SaveImageJPEG(const PictureRef& picture, const FoundItemVBK& source, FolderItem& temporary,
    const FolderItem& destination, qint32 quality, bool replace)
{
    const Picture& pict = Checked(picture);
    const Codecs::JpegWriteResult result
        = Codecs::WriteJpeg(temporary.NativePath(), pict, jpegOptions(source, quality));
    if (!result.ok())
        return FailJPEGExport(destination, result.errorCode, result.reason);
    if (const Codecs::WriteResult move = moved(PlaceOutput(temporary, destination, replace)); !move)
        return failToSave(ErrorMessages, destination,
            " as JPEG because the temporary file could not be moved to the destination.", move.reason);
    return true;
}

ThreadProcessImage::EncodedOutput ThreadProcessImage::EncodeJPEG(
    const Picture& picture, const FoundItemVBK& source, qint32 quality) const
{
    EncodedOutput encoded { CoreEngine::FormatJPEG, {}, "Failed to export", {}, {} };
    Codecs::WriterFile::MemoryOutput memory;
    if (!memory.Stream())
        throw std::bad_alloc();
    const Codecs::JpegWriteResult result = Codecs::WriteJpeg(memory.Stream(), picture, jpegOptions(source, quality));
    std::optional<Codecs::WriterFile::Bytes> bytes = memory.Finish();
    if (!result.ok()) {
        encoded.failure = jpegFailure(result.errorCode);
        encoded.reason = result.reason;
    } else if (!bytes)
        throw std::bad_alloc(); // the stream grows in memory: a write into it fails only for want of memory
    else
        encoded.bytes = std::move(*bytes);
    return encoded;
}

ThreadProcessImage::EncodedOutput ThreadProcessImage::EncodePNG(
    const Picture& picture, const FoundItemVBK& source) const
{
    EncodedOutput encoded { CoreEngine::FormatPNG, {}, "Failed to save", {}, {} };
    Codecs::WriterFile::MemoryOutput memory;
    if (!memory.Stream())
        throw std::bad_alloc();
    const std::unique_ptr<Codecs::PngWriter> writer = NewPNGWriter();
    if (const Codecs::WriteResult opened = writer->OpenWriteStream(memory.Stream()); !opened) {
        encoded.failure = QString::fromLatin1(kPngNotOpened);
        encoded.reason = opened.reason;
        return encoded;
    }
    if (const std::optional<PngFailure> failure = pngSteps(*writer, picture, source)) {
        encoded.failure = QString::fromLatin1(failure->sentenceEnd);
        encoded.reason = failure->reason;
        return encoded;
    }
    std::optional<Codecs::WriterFile::Bytes> bytes = memory.Finish();
    if (!bytes)
        throw std::bad_alloc();
    encoded.bytes = std::move(*bytes);
    return encoded;
}

bool ThreadProcessImage::SaveEncodedImage(
    const EncodedOutput& encoded, FolderItem& temporary, const FolderItem& destination, bool replace)
{
    const bool jpeg = encoded.kind == CoreEngine::FormatJPEG;
    if (!encoded.failure.isEmpty())
        return fail(ErrorMessages, encoded.verb, destination, encoded.failure, encoded.reason);
    if (const Codecs::WriteResult written = Codecs::WriterFile::WriteWhole(temporary.NativePath(), encoded.bytes);
        !written)
        return jpeg ? FailJPEGExport(destination, Codecs::JpegFileWriteErrorCode(), written.reason)
                    : failToSave(ErrorMessages, destination, kPngNotOpened, written.reason);
    if (const Codecs::WriteResult move = moved(PlaceOutput(temporary, destination, replace)); !move)
        return failToSave(ErrorMessages, destination,
            jpeg ? " as JPEG because the temporary file could not be moved to the destination."
                 : " as PNG because the temporary file could not be moved to the destination.",
            move.reason);
    return true;
}

bool ThreadProcessImage::FailJPEGExport(const FolderItem& destination, int errorCode, const QString& reason)
{
    return fail(ErrorMessages, "Failed to export", destination, jpegFailure(errorCode), reason);
}

bool ThreadProcessImage::SaveImageTIFF(const PictureRef& picture, const FoundItemVBK& source, FolderItem& temporary,
    const FolderItem& destination, bool replace)
{
    const Picture& pict = Checked(picture);
    const std::unique_ptr<Codecs::TiffWriter> tiff = NewTIFFWriter();
    if (const Codecs::WriteResult created = tiff->Create(temporary.NativePath()); !created)
        return failToSave(ErrorMessages, destination, " as TIFF because the 'Create' method failed.", created.reason);
    // Whatever the source's format, its resolution goes on: a 300 dpi scan stays 300 dpi.
    tiff->SetResolution(source.HorizontalResolution, source.VerticalResolution, source.ResolutionUnit);
    if (source.SourceType == CoreEngine::FormatTIFF) {
        tiff->SetTags(tagsOfTiffSource(source));
        if (!source.TIFFColorProfile.isEmpty())
            if (const Codecs::WriteResult set = tiff->SetColorProfile(source.TIFFColorProfile); !set)
                return failToSave(
                    ErrorMessages, destination, " as TIFF because the 'SetColorProfile' method failed.", set.reason);
        if (!source.TIFFXMP.isEmpty())
            if (const Codecs::WriteResult set = tiff->SetXMP(source.TIFFXMP); !set)
                return failToSave(
                    ErrorMessages, destination, " as TIFF because the 'SetXMP' method failed.", set.reason);
    }
    // The mask goes out as unassociated alpha. A write error the system tells only as the file closes (a network
    // file system's) fails the writing too.
    Codecs::WriteResult written = tiff->WriteRGB(pict);
    if (written)
        written = tiff->Close();
    if (!written)
        return failToSave(ErrorMessages, destination, " as TIFF because the 'WriteRGB' method failed.", written.reason);
    if (const Codecs::WriteResult move = moved(PlaceOutput(temporary, destination, replace)); !move)
        return failToSave(ErrorMessages, destination,
            " as TIFF because the temporary file could not be moved to the destination.", move.reason);
    return true;
}

bool ThreadProcessImage::SaveImageQTType(
    const PictureRef& picture, FolderItem& file, const QString& typeCode, qint32 quality, QString* reason)
{
    // The exporter's scale runs from 0 to 1024 (lossless): 100 gives 1024, 50 gives 512.
    const qint32 compressionQuality = Convert::DoubleToInt32(quality / 100.0 * 1024.0);
    const Codecs::ExportResult exported
        = Codecs::Export(typeCode.toLatin1(), Checked(picture), compressionQuality, file.NativePath());
    // A partly written file is removed here. A name that could not be opened belongs to someone else, and a type
    // without an exporter never touched the file: both stay as they are.
    if (exported.lastError == Codecs::kExportFailed && file.Exists())
        file.Delete();
    if (exported.lastError != 0 && reason)
        *reason = exported.reason;
    return exported.lastError == 0;
}
