#pragma once

#include "graphics/ListThumbnail.h"
#include "platform/codecs/GifModel.h"
#include "platform/FileIdentity.h"
#include "platform/Picture.h"
#include "platform/PictureRows.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class SmartFolderItemVBK;

// The source item: one image file as the program holds it. Making one imports the file at once with the importer
// that the file's extension names, and keeps the picture, its size and resolution and the metadata of the source's
// own format, which the writers put back into an output of the same format. An EXIF or TIFF orientation is applied
// at import: the picture and its recorded size are upright.
//
// Byte fields hold the blocks exactly as the file stores them; the writers write them back unchanged.
class FoundItemVBK
{
public:
    // How an item may be imported. A box (the intake's thumbnail size) lets the JPEG, PNG, TIFF and GIF importers
    // decode at a reduced scale that still covers the box twice over; every recorded field stays that of a full import,
    // only ImportedPicture is smaller.
    struct ImportOptions
    {
        QSize ReducedFor;
        // A GIF is read up to its first frame only: GIFData then holds the blocks up to it (enough for
        // ImportedPicture, not for the animation).
        bool FirstFrameOnly = false;
        // Without a box: a JPEG stored upright hands its picture's rows, as they are decoded, to the rows this gives
        // for its size (when it gives any), and ImportedPicture is what they make; the full picture is never held.
        std::function<std::unique_ptr<PictureRows>(QSize)> Rows = nullptr;
        // A large progressive JPEG read whole is decoded on several threads at once: for a wait a person sees.
        bool SideBySide = false;
    };

    // Imports the file. A failed import sets FailedToLoad and LoadFailureReason and leaves every other field empty
    // (SourceType -1).
    // Out of memory (OutOfMemoryException) and the like pass to the caller.
    explicit FoundItemVBK(const QString& path);
    FoundItemVBK(const QString& path, const ImportOptions& options);

    // "JPEG Image", "Bitmap Image"... from the file's current name; "Unknown Image Type" without a file.
    QString GetEnglishImageType() const;
    // The same from the file the reference found at its last look-up; never looks for the file (a paint's answer).
    QString GetKnownEnglishImageType() const;
    // The horizontal resolution with " dpi" (unit 0 or 1) or " dpcm" (unit 2); empty for any other unit.
    QString GetEnglishResolution() const;
    // The display type of an extension given with its dot (".heic" gives ".heic image", "" gives "Unknown Image").
    static QString FileExtensionToEnglishType(const QString& extension);
    // What an import of the file would record as SourceType, from its name alone.
    static qint32 SourceTypeForFile(const QString& path);
    // The picture's upright size as the file's header declares it, without decoding; nothing when the header
    // cannot tell.
    static std::optional<QSize> DeclaredSize(const QString& path);
    // The memory an import of the file holds at its fullest, as far as its header tells (without decoding): the
    // picture and its mask, and each reader's own buffers (a progressive JPEG's coefficient arrays, every frame of a
    // GIF, ImageMagick's and LibRaw's working pictures). Nothing when the header cannot tell.
    static std::optional<qint64> DecodingBytes(const QString& path, const ImportOptions& options);
    static std::optional<qint64> DecodingBytes(const QString& path) { return DecodingBytes(path, ImportOptions()); }
    // Whether an import given Rows hands its picture over row by row: a JPEG stored upright. Reads the header.
    static bool ReadsRows(const QString& path);
    // What the item holds, counted as DecodingBytes counts: its picture and mask, every frame of its GIF and its
    // metadata blocks.
    qint64 HeldBytes() const;
    // Lets go of what only a run's own import of the file needs (ImportedPicture, GIFData and every metadata block),
    // keeping what the list and the preview show: a listed item costs a few hundred bytes, whatever its file carries.
    // A run and a preview read the file again and take all of it from there.
    void KeepListedFieldsOnly();

    std::shared_ptr<SmartFolderItemVBK> Item; // the source file; null when it vanished during the import
    // The file as the import began to read it.
    std::optional<FileIdentity> ReadStamp;
    // The list thumbnail, set by the intake thread; kept compactly (Preview->Make() gives the pair to draw).
    ListThumbnailRef Preview;
    // The file's canonical path when the intake made the item, the list's key for it (the file may move since);
    // empty for an item a run made.
    QString IntakePath;
    qint32 Width = 0;
    qint32 Height = 0;
    double HorizontalResolution = 0.0;
    double VerticalResolution = 0.0;
    qint32 ResolutionUnit = 0; // 0 none, 1 dots per inch, 2 dots per centimetre
    PictureRef ImportedPicture; // the decoded picture; transparency is its mask

    QByteArray JPEGProfileData; // the ICC profile, joined from its APP2 chunks (write with jpeg_write_icc_profile)
    QByteArray JPEGXMPData; // the whole APP1 payload, "http://ns.adobe.com/xap/1.0/" and its NUL included
    QByteArray JPEGEXIFData; // the whole APP1 payload, "Exif\0\0" included, its Orientation set to 1 (upright)

    // TIFF text tags: the stored bytes without the closing NUL.
    QByteArray TIFFCopyright;
    QByteArray TIFFDateTime;
    QByteArray TIFFDocumentName;
    QByteArray TIFFHostComputer;
    QByteArray TIFFImageDescription;
    QByteArray TIFFModel;
    qint32 TIFFOrientation = 0; // 0 when the tag is absent, else 1: the picture is held upright
    QByteArray TIFFPageName;
    qint32 TIFFPhotometric = 0;
    qint32 TIFFPlanarConfig = 0;
    qint32 TIFFSamplesPerPixel = 0;
    QByteArray TIFFSoftware;
    float TIFFVerticalPosition = 0.0f;
    float TIFFHorizontalPosition = 0.0f;

    qint32 PNGBitDepth = 0;
    qint32 PNGColorType = 0;
    qint32 PNGInterlaceType = 0; // 0 none, 1 Adam7
    qint32 PNGInterlacing = 0; // passes the decoder made: 7 for Adam7, else 1; 0 for a source that is no PNG

    GIFRef GIFData; // the whole GIF: logical screen and every block in file order

    bool FailedToLoad = false;
    // Why the import failed, as the reader tells it ("Not a JPEG file: starts with 0x89 0x50"); empty after a
    // successful import. The run puts it after its "Failed to load file: " sentence.
    QString LoadFailureReason;
    // What damaged a file that was imported all the same, as the reader tells it ("Premature end of JPEG file"): the
    // picture holds what could be read (grey below a cut). Empty for a whole file. The run names it in the Error Log.
    QString LoadDamage;
    qint32 SourceType = -1; // CoreEngine::FormatKind of the source: 1 to 12, or -1 unknown

    bool PNGHasColorProfile = false;
    QByteArray PNGICCName; // the iCCP profile name (Latin-1, 1-79 bytes)
    qint32 PNGICCCompression = 0;
    QByteArray PNGICCProfile; // the profile, decompressed
    QByteArray TIFFColorProfile; // tag 34675
    QByteArray TIFFXMP; // tag 700

private:
    // A camera raw file, by its name.
    static bool IsRawFile(const QString& path);
    // Each importer gives false with the reader's reason when the file cannot be imported.
    bool ImportAsJPEG(const QString& path, const ImportOptions& options, QString& reason);
    bool ImportAsPNG(const QString& path, const ImportOptions& options, QString& reason);
    bool ImportAsTIFF(const QString& path, const ImportOptions& options, QString& reason);
    bool ImportAsGIF(const QString& path, const ImportOptions& options, QString& reason);
    bool ImportAsGeneric(const QString& path, QString& reason);
    // Camera raw files, developed through LibRaw; a generic source like those ImageMagick reads.
    bool ImportAsRaw(const QString& path, QString& reason);
    // What every successful importer sets.
    void FillCommon(const QString& path, PictureRef picture, double hRes, double vRes, qint32 unit, qint32 type);
};
