// The importers of the source item, one per reader.
#include "job/FoundItemVBK.h"

#include "platform/codecs/GifReader.h"
#include "platform/codecs/GifThumbnail.h"
#include "platform/codecs/JpegReader.h"
#include "platform/codecs/MagickReader.h"
#include "platform/codecs/Orientation.h"
#include "platform/codecs/PngReader.h"
#include "platform/codecs/RawReader.h"
#include "platform/codecs/TiffReader.h"
#include "platform/PictureOps.h"

#include <utility>

namespace {

// Formats without a resolution of their own take the picture's default.
constexpr double kDefaultResolution = 72.0;

// A JPEG whose picture the importer keeps as it is stored (MakeUpright leaves it).
bool storedUpright(const JpegImage& header)
{
    const int orientation = Orientation::FromExif(header.Exif);
    // Values outside 2 to 8, such as 0, 1 or 9, ask for no turn and count as upright; 6 does not.
    return orientation < 2 || orientation > 8;
}

// Turns the picture upright as the file's orientation says; gives the size the file stores, turned with it (a reduced
// decode still records the stored size).
QSize makeUpright(Picture& picture, int orientation, int storedWidth, int storedHeight)
{
    Orientation::MakeUpright(picture, orientation);
    // A file stored as 4000 x 3000 with orientation 6 gives 3000 x 4000, even if the picture
    // passed in was decoded smaller.
    return Orientation::SwapsSides(orientation) ? QSize(storedHeight, storedWidth) : QSize(storedWidth, storedHeight);
}

// The TIFF blocks the item keeps as the file stores them, each beside the reader's field it comes from.
constexpr std::pair<QByteArray FoundItemVBK::*, QByteArray TiffImage::*> kTiffBlocks[] = {
    { &FoundItemVBK::TIFFCopyright, &TiffImage::Copyright },
    { &FoundItemVBK::TIFFDateTime, &TiffImage::DateTime },
    { &FoundItemVBK::TIFFDocumentName, &TiffImage::DocumentName },
    { &FoundItemVBK::TIFFHostComputer, &TiffImage::HostComputer },
    { &FoundItemVBK::TIFFImageDescription, &TiffImage::ImageDescription },
    { &FoundItemVBK::TIFFModel, &TiffImage::Model },
    { &FoundItemVBK::TIFFPageName, &TiffImage::PageName },
    { &FoundItemVBK::TIFFSoftware, &TiffImage::Software },
    { &FoundItemVBK::TIFFColorProfile, &TiffImage::Profile },
    { &FoundItemVBK::TIFFXMP, &TiffImage::Xmp },
};

} // namespace

// The name alone picks the estimate. Camera raw files have no source type, so they reach the
// default case together with the formats read through ImageMagick and are told apart after the
// switch.
std::optional<qint64> FoundItemVBK::DecodingBytes(const QString& path, const ImportOptions& options)
{
    switch (SourceTypeForFile(path)) {
    case 1:
        return PngReader::DecodingBytes(path);
    case 2:
        // The header is read for its orientation only when Rows is given; a JPEG that must be
        // turned is counted as a whole picture.
        return JpegReader::DecodingBytes(path, options.Rows && ReadsRows(path));
    case 3:
        return GifReader::DecodingBytes(path, options.FirstFrameOnly);
    case 4:
        return TiffReader::DecodingBytes(path);
    default:
        break;
    }
    if (IsRawFile(path))
        return RawReader::DecodingBytes(path);
    // ImageMagick holds 16 bits per channel with alpha, and an 8-bit copy of it, beside the picture.
    const std::optional<QSize> declared = DeclaredSize(path);
    // Per pixel this is 8 bytes for four 16-bit channels, 4 for the 8-bit copy and 4 for the
    // picture: 4000 x 3000 gives 192,000,000 bytes. The width is widened first so that the product
    // is computed in 64 bits.
    return declared ? std::optional<qint64>(qint64(declared->width()) * declared->height() * (8 + 4 + 4))
                    : std::nullopt;
}

qint64 FoundItemVBK::HeldBytes() const
{
    qint64 bytes = ImportedPicture ? PictureOps::Footprint(*ImportedPicture) : 0;
    // GIF blocks that carry no picture add nothing to the sum.
    if (GIFData)
        for (int i = 0; i < GIFData->Count(); ++i)
            if (const GifBlockRef block = GIFData->Block(i); block && block->Picture)
                bytes += block->Picture->Data.size();
    for (const QByteArray* block :
        { &JPEGProfileData, &JPEGXMPData, &JPEGEXIFData, &PNGICCProfile, &TIFFColorProfile, &TIFFXMP })
        bytes += block->size();
    return bytes;
}

// Numbers and flags stay as they are, so PNGHasColorProfile can be true beside an empty
// PNGICCProfile afterwards; code that needs the blocks must import the file again.
void FoundItemVBK::KeepListedFieldsOnly()
{
    ImportedPicture = nullptr;
    GIFData = nullptr;
    for (QByteArray* block : { &JPEGProfileData, &JPEGXMPData, &JPEGEXIFData, &PNGICCName, &PNGICCProfile })
        *block = QByteArray();
    // The table that ImportAsTIFF copies from also drives the clearing, so a block added there is
    // covered in both places.
    for (const auto& block : kTiffBlocks)
        this->*block.first = QByteArray();
}

bool FoundItemVBK::ReadsRows(const QString& path)
{
    JpegImage header;
    QString reason;
    // The name is tested first, so only files named as JPEG are opened, and the header must be
    // read before storedUpright looks at its EXIF block. A failed read gives false.
    return SourceTypeForFile(path) == 2 && JpegReader::ReadHeader(path, header, reason) && storedUpright(header);
}

bool FoundItemVBK::ImportAsJPEG(const QString& path, const ImportOptions& options, QString& reason)
{
    JpegImage jpeg;
    bool read = false;
    // A box rules out both special reads, and Rows goes before SideBySide when both are given.
    if (options.Rows && options.ReducedFor.isEmpty())
        read = JpegReader::ReadRows(
            path, jpeg, reason, [&options](const JpegImage& header) -> std::unique_ptr<PictureRows> {
                // Rows arrive in stored order, so a JPEG that makeUpright still has to turn is
                // given none.
                return storedUpright(header) ? options.Rows(QSize(header.Width, header.Height)) : nullptr;
            });
    else if (options.SideBySide && options.ReducedFor.isEmpty())
        read = JpegReader::ReadSideBySide(path, jpeg, reason);
    else
        read = JpegReader::Read(path, jpeg, reason, options.ReducedFor);
    // Nothing has been written to the item yet, so a failed read leaves its fields at their
    // defaults, as the constructor promises. The other importers keep the same order.
    if (!read)
        return false;
    // The picture is held upright; the EXIF block carried over says so.
    const QSize upright = makeUpright(*jpeg.Image, Orientation::FromExif(jpeg.Exif), jpeg.Width, jpeg.Height);
    FillCommon(path, jpeg.Image, jpeg.XDensity, jpeg.YDensity, jpeg.DensityUnit, 2);
    // FillCommon took the size of the decoded picture, which a box may have reduced. These lines
    // must follow it to record the file's own size: 4000 x 3000 stays so even when the picture is
    // 1000 x 750.
    Width = upright.width();
    Height = upright.height();
    JPEGProfileData = jpeg.Profile;
    JPEGXMPData = jpeg.Xmp;
    // An orientation left at 6 would make a viewer turn the already upright picture again once the
    // block is written to an output.
    JPEGEXIFData = Orientation::ExifMadeUpright(jpeg.Exif);
    LoadDamage = jpeg.Damage;
    return true;
}

bool FoundItemVBK::ImportAsPNG(const QString& path, const ImportOptions& options, QString& reason)
{
    PngImage png;
    if (!PngReader::Read(path, png, reason, options.ReducedFor))
        return false;
    // Unit 0 marks the 72 as a default without a unit, though GetEnglishResolution shows it as dpi
    // all the same.
    FillCommon(path, png.Image, kDefaultResolution, kDefaultResolution, 0, 1);
    Width = png.Width;
    Height = png.Height;
    PNGBitDepth = png.BitDepth;
    PNGColorType = png.ColorType;
    PNGInterlaceType = png.InterlaceType;
    PNGInterlacing = png.Interlacing;
    // Without a profile the four fields keep their defaults.
    if (png.HasProfile) {
        PNGHasColorProfile = true;
        PNGICCName = png.ProfileName;
        PNGICCCompression = png.ProfileCompression;
        PNGICCProfile = png.Profile;
    }
    LoadDamage = png.Damage;
    return true;
}

bool FoundItemVBK::ImportAsTIFF(const QString& path, const ImportOptions& options, QString& reason)
{
    TiffImage tiff;
    if (!TiffReader::Read(path, tiff, reason, options.ReducedFor))
        return false;
    // The TIFF unit codes 2 (inch) and 3 (centimetre) become the JFIF codes 1 and 2; anything else is "no unit".
    const qint32 unit = tiff.ResolutionUnit == 2 ? 1 : tiff.ResolutionUnit == 3 ? 2 : 0;
    // The turn is made in place, so it has to come before FillCommon hands the same picture to the
    // item; the returned size replaces the decoded one below.
    const QSize upright = makeUpright(*tiff.Image, tiff.Orientation, tiff.Width, tiff.Height);
    FillCommon(path, tiff.Image, tiff.XResolution, tiff.YResolution, unit, 4);
    Width = upright.width();
    Height = upright.height();
    for (const auto& [kept, read] : kTiffBlocks)
        this->*kept = tiff.*read;
    TIFFOrientation = tiff.Orientation == 0 ? 0 : 1; // the picture is held upright
    TIFFPhotometric = tiff.Photometric;
    TIFFPlanarConfig = tiff.PlanarConfig;
    TIFFSamplesPerPixel = tiff.SamplesPerPixel;
    TIFFVerticalPosition = tiff.YPosition;
    TIFFHorizontalPosition = tiff.XPosition;
    return true;
}

bool FoundItemVBK::ImportAsGIF(const QString& path, const ImportOptions& options, QString& reason)
{
    QString damage;
    // Damage is kept apart from the reason: it describes a GIF that was read all the same, and
    // reaches the item only if the import succeeds.
    GIFRef gif = GifReader::Read(path, reason, options.FirstFrameOnly, &damage);
    if (!gif)
        return false;
    // With a box the first frame is drawn reduced; the size recorded below still comes from the
    // GIF's first picture block.
    PictureRef picture = options.ReducedFor.isEmpty() ? gif->MakeFirstPictureWithMask()
                                                      : GifThumbnail::FirstFrameReduced(*gif, options.ReducedFor);
    if (!picture) {
        // The reader succeeded here and gave no reason for this failure, so the importer supplies
        // one.
        reason = QStringLiteral("The first frame could not be drawn");
        return false;
    }
    FillCommon(path, std::move(picture), kDefaultResolution, kDefaultResolution, 0, 3);
    Width = gif->FirstPicture()->Width;
    Height = gif->FirstPicture()->Height;
    // The move comes last because the size is read through gif just above.
    GIFData = std::move(gif);
    LoadDamage = damage;
    return true;
}

bool FoundItemVBK::ImportAsGeneric(const QString& path, QString& reason)
{
    PictureRef picture = MagickReader::Read(path, reason);
    if (!picture)
        return false;
    // Type -1 lets the constructor choose by extension afterwards: ".bmp" becomes 7, and an
    // extension outside its table stays -1.
    FillCommon(path, std::move(picture), kDefaultResolution, kDefaultResolution, 1, -1);
    return true;
}

bool FoundItemVBK::ImportAsRaw(const QString& path, QString& reason)
{
    PictureRef picture = RawReader::Read(path, reason);
    if (!picture)
        return false;
    // No camera raw extension is in the constructor's table, so SourceType remains -1 for these
    // files.
    FillCommon(path, std::move(picture), kDefaultResolution, kDefaultResolution, 1, -1);
    return true;
}
