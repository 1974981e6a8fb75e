#include "files/SandboxVBK.h"

#include "platform/NumberText.h"
#include "platform/SystemVersion.h"

#include <QByteArray>

#include <mutex>

namespace SandboxVBK {

namespace {

// The framework's last-error text of the bookmark calls, kept for the process as the framework keeps it.
struct LastError
{
    std::mutex mutex;
    QString text;
};
LastError g_lastError;

void setLastError(const QString& text)
{
    std::lock_guard lock(g_lastError.mutex);
    g_lastError.text = text;
}

} // namespace

bool useSecutiryScopedBookmarks()
{
    return SystemVersion::kCode > 0x1072;
}

QString lastError()
{
    std::lock_guard lock(g_lastError.mutex);
    return g_lastError.text;
}

QString CreateBookmarkDataVBK(const FolderItem& file)
{
    const QString urlPath = file.URLPath();
    setLastError(QString());
    // Without security-scoped bookmarks every text is kind 02: the file's save info.
    return urlPath + kSeparator + QStringLiteral("02") + QString::fromLatin1(file.GetSaveInfo().toBase64());
}

FolderItem RestoreFileFromBookmarkData(const QString& text)
{
    const qsizetype separator = text.indexOf(kSeparator);
    if (separator < 0)
        return FolderItem::FromURLPath(text);
    const QString path = text.left(separator);
    const qsizetype restStart = separator + kSeparator.size();
    const qsizetype next = text.indexOf(kSeparator, restStart);
    const QStringView rest = QStringView(text).mid(restStart, next < 0 ? -1 : next - restStart);

    // Kind 01 needs security-scoped bookmarks, which this system does not have; other kinds mean nothing.
    FolderItem file;
    if (NumberText::Val(QStringLiteral("&h") + rest.left(2).toString()) == 2) {
        file = FolderItem::GetRelative(QByteArray::fromBase64(rest.mid(2).toLatin1()));
        if (!file)
            setLastError(QStringLiteral("Failed to restore bookmark from Qx Save Data."));
    }
    return file ? file : FolderItem::FromURLPath(path);
}

} // namespace SandboxVBK
