// TEMPORARY: stand-ins for the writers and GIF builders that land from their own branches. Deleted once main has them.
#include "engine/ThreadProcessImage.h"

#include "files/FolderItemExtension_TempFiles.h"
#include "job/FoundItemVBK.h"

namespace {

bool pendingWrite(ThreadProcessImage& thread, QStringList& errors, const PictureRef& picture, FolderItem& temporary,
    const FolderItem& destination, const char* format, int quality)
{
    (void)thread;
    if (!Checked(picture).Image().save(temporary.NativePath(), format, quality)) {
        errors.append(QStringLiteral("Failed to save \"") + destination.DisplayName() + QStringLiteral("\" as ")
            + QString::fromLatin1(format) + u'.');
        return false;
    }
    if (!FolderItemExtension::PlaceTempFileVBK(temporary, destination, false)) {
        errors.append(QStringLiteral("Failed to save \"") + destination.DisplayName() + QStringLiteral("\" as ")
            + QString::fromLatin1(format)
            + QStringLiteral(" because the temporary file could not be moved to the destination."));
        return false;
    }
    return true;
}

} // namespace

bool ThreadProcessImage::SaveImagePNG(const PictureRef& picture, const FoundItemVBK&, FolderItem& temporary,
    const FolderItem& destination)
{
    return pendingWrite(*this, ErrorMessages, picture, temporary, destination, "PNG", -1);
}

bool ThreadProcessImage::SaveImageJPEG(const PictureRef& picture, const FoundItemVBK&, FolderItem& temporary,
    const FolderItem& destination, qint32 quality)
{
    return pendingWrite(*this, ErrorMessages, picture, temporary, destination, "JPEG", quality);
}

bool ThreadProcessImage::SaveImageTIFF(const PictureRef& picture, const FoundItemVBK&, FolderItem& temporary,
    const FolderItem& destination)
{
    return pendingWrite(*this, ErrorMessages, picture, temporary, destination, "BMP", -1);
}

bool ThreadProcessImage::SaveImageQTType(const PictureRef& picture, FolderItem& file, const QString&, qint32)
{
    return Checked(picture).Image().save(file.NativePath(), "BMP");
}

GIFRef ThreadProcessImage::GIFMakeNew(const PictureRef&)
{
    return nullptr;
}

GIFRef ThreadProcessImage::GIFMakeNew_PreserveAnimation(const GIFRef&)
{
    return nullptr;
}
