// The write step of a batch run: the destination, the adjustments and the writer of the output format, always
// through a temporary file that only reaches the destination when it is complete.
#include "engine/ThreadProcessImage.h"

#include "files/FolderItemExtension_TempFiles.h"
#include "job/CoreEngine.h"
#include "job/FoundItemVBK.h"
#include "platform/Exceptions.h"
#include "platform/codecs/GifWriter.h"

namespace {

QString failedToSave(const FolderItem& destination, const QString& reason)
{
    return QStringLiteral("Failed to save \"") + destination.DisplayName() + u'"' + reason;
}

QString notMoved(const QString& format)
{
    return QStringLiteral(" as ") + format
        + QStringLiteral(" because the temporary file could not be moved to the destination.");
}

void deleteIfPresent(FolderItem& file)
{
    if (file && file.Exists())
        file.Delete();
}

// A private folder beside a file that is being replaced. The writers never move over an existing file, so they are
// given the same name in here; the finished file then replaces the old one in one rename, and the old file stays
// whole until then. The folder goes with what is left in it.
class ReplaceStage
{
public:
    explicit ReplaceStage(const FolderItem& destination)
        : m_folder(destination.Parent().Child(QStringLiteral(".VBKReplace-") + FolderItem::RandomNameCharacters(20)))
    {
        m_folder.CreateAsFolder(0700);
        if (m_folder.LastErrorCode() == 0)
            m_file = m_folder.Child(destination.Name());
        else
            m_folder = FolderItem();
    }
    ~ReplaceStage()
    {
        deleteIfPresent(m_file);
        if (m_folder)
            m_folder.Delete();
    }
    ReplaceStage(const ReplaceStage&) = delete;
    ReplaceStage& operator=(const ReplaceStage&) = delete;

    // Nil when the folder could not be made.
    FolderItem& File() { return m_file; }

private:
    FolderItem m_folder;
    FolderItem m_file;
};

} // namespace

bool ThreadProcessImage::WriteImage(const FolderItem& source, FoundItemVBK& item, PictureRef picture,
    const OutputFormat& format, int index, int lastIndex)
{
    FolderItem temporary;
    try {
        bool cancelled = false;
        bool replacing = false;
        const FolderItem destination = PrepareToSave(source, format.kind, index, lastIndex, cancelled, replacing);
        if (cancelled) {
            Finished = true;
            RequestGUIUpdate(true);
            return false;
        }
        if (!destination)
            return true;

        temporary = FolderItemExtension::GetTempFolderItemVBK(false, QString());
        if (!temporary) {
            ErrorMessages.append(
                failedToSave(destination, QStringLiteral(" as a temporary working file could not be specified.")));
            return true;
        }

        if (format.kind == CoreEngine::FormatGIF) {
            WriteGIF(item, picture, format, temporary, destination, replacing);
        } else {
            if (UseSettings)
                AdjustForOutput(picture, format.alphaCapable, true);
            if (format.kind == CoreEngine::FormatPNG || format.kind == CoreEngine::FormatJPEG
                || format.kind == CoreEngine::FormatTIFF)
                WriteWithWriter(item, picture, format, temporary, destination, replacing);
            else
                WriteWithExporter(picture, format, temporary, destination, replacing);
        }
    } catch (const OutOfMemoryException&) {
        AppendSkipped(source, true);
    } catch (const std::bad_alloc&) {
        AppendSkipped(source, true);
    } catch (const NilObjectException&) {
        AppendSkipped(source, false);
    } catch (...) {
        // The run ends here (killed, or an error no image step handles): no half-written file stays behind.
        deleteIfPresent(temporary);
        throw;
    }
    // A temporary file still here belongs to a write or a move that failed: nobody could find or use it.
    deleteIfPresent(temporary);
    return true;
}

void ThreadProcessImage::WriteGIF(FoundItemVBK& item, PictureRef& picture, const OutputFormat& format,
    FolderItem& temporary, const FolderItem& destination, bool replacing)
{
    GIFRef gif;
    if (item.SourceType == CoreEngine::FormatGIF && format.keepAnimation) {
        gif = GIFMakeNew_PreserveAnimation(item.GIFData);
    } else {
        if (UseSettings)
            AdjustForOutput(picture, format.alphaCapable, false);
        gif = GIFMakeNew(picture);
    }
    if (!gif || !GifWriter::SaveAsGIFMBS(temporary, gif)) {
        ErrorMessages.append(failedToSave(destination, QStringLiteral(" as GIF")));
        return;
    }
    if (!FolderItemExtension::PlaceTempFileVBK(temporary, destination, replacing))
        ErrorMessages.append(failedToSave(destination, notMoved(QStringLiteral("GIF"))));
}

void ThreadProcessImage::WriteWithWriter(FoundItemVBK& item, const PictureRef& picture, const OutputFormat& format,
    FolderItem& temporary, const FolderItem& destination, bool replacing)
{
    const QString formatName = format.kind == CoreEngine::FormatPNG ? QStringLiteral("PNG")
        : format.kind == CoreEngine::FormatJPEG                      ? QStringLiteral("JPEG")
                                                                     : QStringLiteral("TIFF");
    std::optional<ReplaceStage> stage;
    FolderItem target = destination;
    if (replacing) {
        stage.emplace(destination);
        if (!stage->File()) {
            ErrorMessages.append(failedToSave(destination, notMoved(formatName)));
            return;
        }
        target = stage->File();
    }

    bool written = false;
    if (format.kind == CoreEngine::FormatPNG)
        written = SaveImagePNG(picture, item, temporary, target);
    else if (format.kind == CoreEngine::FormatJPEG)
        written = SaveImageJPEG(picture, item, temporary, target, format.quality);
    else
        written = SaveImageTIFF(picture, item, temporary, target);
    if (!written)
        return;
    if (stage && !FolderItemExtension::PlaceTempFileVBK(stage->File(), destination, true))
        ErrorMessages.append(failedToSave(destination, notMoved(formatName)));
}

void ThreadProcessImage::WriteWithExporter(const PictureRef& picture, const OutputFormat& format,
    FolderItem& temporary, const FolderItem& destination, bool replacing)
{
    const bool jpeg2000 = format.kind == CoreEngine::FormatJPEG2000;
    const QString formatName = jpeg2000 ? QStringLiteral("JPEG-2000") : QStringLiteral("QT Type");
    // Only JPEG 2000 has a quality; every other exporter format is written at its best.
    if (!SaveImageQTType(picture, temporary, CoreEngine::FileType2QTCode(format.kind), jpeg2000 ? format.quality : 100)) {
        ErrorMessages.append(failedToSave(destination, QStringLiteral(" as ") + formatName + u'.'));
        return;
    }
    if (!FolderItemExtension::PlaceTempFileVBK(temporary, destination, replacing))
        ErrorMessages.append(failedToSave(destination, notMoved(formatName)));
}
