#include "job/FoundItemVBK.h"

#include "files/SmartFolderItemVBK.h"
#include "platform/codecs/JpegReader.h"
#include "platform/codecs/Orientation.h"
#include "platform/codecs/PngReader.h"
#include "platform/codecs/ReaderFile.h"
#include "platform/codecs/ReaderReasons.h"
#include "platform/codecs/TiffReader.h"
#include "platform/NumberText.h"
#include "platform/TextCompare.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <initializer_list>
#include <unistd.h>

namespace {

// The name's last extension with its dot; empty without one or when the only dot starts the name.
QString extensionOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf('.');
    return dot <= 0 ? QString() : name.mid(dot);
}

bool isOneOf(const QString& extension, std::initializer_list<const char*> candidates)
{
    for (const char* candidate : candidates)
        if (TextCompare::EqualsText(extension, QLatin1String(candidate)))
            return true;
    return false;
}

// The format code a generic file gets from its extension, -1 when none.
qint32 sourceTypeForExtension(const QString& extension)
{
    struct Row
    {
        std::initializer_list<const char*> extensions;
        qint32 type;
    };
    static const Row rows[] = {
        { { ".bmp", ".dib" }, 7 },
        { { ".jp2", ".j2k" }, 11 },
        { { ".mac" }, 9 },
        { { ".pic", ".pict" }, 6 },
        { { ".psd" }, 5 },
        { { ".qti" }, 12 },
        { { ".sgi" }, 8 },
        { { ".tga", ".tpic" }, 10 },
    };
    for (const Row& row : rows)
        if (isOneOf(extension, row.extensions))
            return row.type;
    return -1;
}

// The size Qt's reader for the extension's format tells, for the formats read through ImageMagick and GIF (whose
// reader holds no header read of its own). Only that format's reader is asked: detecting the format from the
// content would take a PNG named .gif to Qt's PNG reader.
std::optional<QSize> declaredByQt(const QString& path)
{
    // Opened the way the readers open a file, so that a FIFO or a device put in a photo's place cannot block.
    QString reason;
    const int fd = ReaderFile::OpenRegular(path, reason);
    if (fd < 0)
        return std::nullopt;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    QImageReader reader(&file, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return std::nullopt;
    return reader.transformation() & QImageIOHandler::TransformationRotate90 ? size.transposed() : size;
}

} // namespace

bool FoundItemVBK::IsRawFile(const QString& path)
{
    return isOneOf(extensionOf(QFileInfo(path).fileName()),
        { ".raw", ".dng", ".cr2", ".cr3", ".nef", ".arw", ".orf", ".rw2", ".raf", ".pef", ".srw" });
}

FoundItemVBK::FoundItemVBK(const QString& path)
    : FoundItemVBK(path, ImportOptions())
{
}

FoundItemVBK::FoundItemVBK(const QString& path, const ImportOptions& options)
{
    SourceType = -1;
    // Taken before the file is read: a file written while it is read differs from it afterwards.
    ReadStamp = FileIdentity::Of(path);
    const QString extension = extensionOf(QFileInfo(path).fileName());
    bool imported = false;
    QString reason;
    if (isOneOf(extension, { ".jpg", ".jpeg", ".jpe" }))
        imported = ImportAsJPEG(path, options, reason);
    else if (isOneOf(extension, { ".png" }))
        imported = ImportAsPNG(path, options, reason);
    else if (isOneOf(extension, { ".tif", ".tiff" }))
        imported = ImportAsTIFF(path, options, reason);
    else if (isOneOf(extension, { ".gif", ".giff" }))
        imported = ImportAsGIF(path, options, reason);
    else if (IsRawFile(path))
        imported = ImportAsRaw(path, reason);
    else
        imported = ImportAsGeneric(path, reason);
    if (!imported) {
        FailedToLoad = true;
        // Whatever the reader makes of an empty file, it is told as empty. Every reader names its reason; the last
        // words cover one that did not.
        const QFileInfo info(path);
        if (info.isFile() && info.size() == 0)
            reason = ReaderReasons::Empty();
        LoadFailureReason = reason.isEmpty() ? QStringLiteral("The file could not be decoded") : reason;
        return;
    }
    if (SourceType == -1)
        SourceType = sourceTypeForExtension(extension);
}

qint32 FoundItemVBK::SourceTypeForFile(const QString& path)
{
    const QString extension = extensionOf(QFileInfo(path).fileName());
    if (isOneOf(extension, { ".jpg", ".jpeg", ".jpe" }))
        return 2;
    if (isOneOf(extension, { ".png" }))
        return 1;
    if (isOneOf(extension, { ".tif", ".tiff" }))
        return 4;
    if (isOneOf(extension, { ".gif", ".giff" }))
        return 3;
    return sourceTypeForExtension(extension);
}

std::optional<QSize> FoundItemVBK::DeclaredSize(const QString& path)
{
    // The formats the program decodes itself are asked through their readers' header reads, with the limits of a
    // full read: Qt's PNG reader inflates every text chunk before it tells a size (a 27 KB file whose zTXt chunk
    // claims 2 GB costs seconds and gigabytes).
    const QString extension = extensionOf(QFileInfo(path).fileName());
    QString reason;
    QSize stored;
    int orientation = 0;
    if (isOneOf(extension, { ".jpg", ".jpeg", ".jpe" })) {
        JpegImage header;
        if (!JpegReader::ReadHeader(path, header, reason))
            return std::nullopt;
        stored = QSize(header.Width, header.Height);
        orientation = Orientation::FromExif(header.Exif);
    } else if (isOneOf(extension, { ".png" })) {
        PngImage header;
        if (!PngReader::ReadHeader(path, header, reason))
            return std::nullopt;
        stored = QSize(header.Width, header.Height);
    } else if (isOneOf(extension, { ".tif", ".tiff" })) {
        TiffImage header;
        if (!TiffReader::ReadHeader(path, header, reason))
            return std::nullopt;
        stored = QSize(header.Width, header.Height);
        orientation = header.Orientation;
    } else {
        return declaredByQt(path);
    }
    if (stored.isEmpty())
        return std::nullopt;
    // The importers turn the picture upright.
    return Orientation::SwapsSides(orientation) ? stored.transposed() : stored;
}

QString FoundItemVBK::GetEnglishImageType() const
{
    if (Item)
        Item->GetFile();
    return GetKnownEnglishImageType();
}

QString FoundItemVBK::GetKnownEnglishImageType() const
{
    const FolderItem file = Item ? Item->GetLastFound().file : FolderItem();
    if (!file)
        return QStringLiteral("Unknown Image Type");
    return FileExtensionToEnglishType(extensionOf(file.Name()));
}

QString FoundItemVBK::GetEnglishResolution() const
{
    const QString number = NumberText::Str(HorizontalResolution);
    switch (ResolutionUnit) {
    case 0:
    case 1:
        return number + QStringLiteral(" dpi");
    case 2:
        return number + QStringLiteral(" dpcm");
    default:
        return {};
    }
}

QString FoundItemVBK::FileExtensionToEnglishType(const QString& extension)
{
    struct Row
    {
        std::initializer_list<const char*> extensions;
        const char* type;
    };
    static const Row rows[] = {
        { { ".jpg", ".jpeg" }, "JPEG Image" },
        { { ".png" }, "PNG Image" },
        { { ".tiff", ".tif" }, "TIFF Image" },
        { { ".bmp" }, "Bitmap Image" },
        { { ".gif" }, "GIF Image" },
        { { ".psd" }, "Photoshop Image" },
        { { ".raw" }, "RAW Image" },
        { { ".tga" }, "Targa Image" },
        { { ".pic", ".pict" }, "Mac Picture" },
    };
    for (const Row& row : rows)
        if (isOneOf(extension, row.extensions))
            return QString::fromLatin1(row.type);
    if (extension.isEmpty())
        return QStringLiteral("Unknown Image");
    return extension + QStringLiteral(" image");
}

void FoundItemVBK::FillCommon(
    const QString& path, PictureRef picture, double hRes, double vRes, qint32 unit, qint32 type)
{
    Width = picture->Width();
    Height = picture->Height();
    HorizontalResolution = hRes;
    VerticalResolution = vRes;
    ResolutionUnit = unit;
    ImportedPicture = std::move(picture);
    Item = SmartFolderItemVBK::Create(FolderItem(path));
    Preview = nullptr;
    SourceType = type;
}
