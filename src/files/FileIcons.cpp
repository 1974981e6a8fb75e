#include "files/FileIcons.h"

#include <QAbstractFileIconProvider>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QThread>

#include <mutex>
#include <utility>

namespace FolderItemExtension {

namespace {

// The type database is shared by every thread, and a type's texts are loaded into it on first use. Qt locks it
// inside, where the race checker cannot see; this lock, held while the type is looked up and read, makes the order
// of that loading visible.
template <typename Read> auto readMimeType(const QFileInfo& info, Read read)
{
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    return read(QMimeDatabase().mimeTypeForFile(info));
}

bool onGuiThread()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The desktop's icon for the item: the platform's own, else the icon theme's for its type.
QIcon themeIcon(const QFileInfo& info)
{
    static const QAbstractFileIconProvider provider;
    const QIcon icon = provider.icon(info);
    if (!icon.isNull())
        return icon;
    const auto [name, genericName] = readMimeType(info, [](const QMimeType& type) {
        return std::pair { type.iconName(), type.genericIconName() };
    });
    return QIcon::fromTheme(name, QIcon::fromTheme(genericName));
}

// The theme's icon scaled into the square, centred; false when the theme has none.
bool drawThemeIcon(const QFileInfo& info, QImage& canvas)
{
    const QIcon icon = themeIcon(info);
    const QPixmap pixmap = icon.isNull() ? QPixmap() : icon.pixmap(canvas.size(), 1.0);
    if (pixmap.isNull())
        return false;
    const QSize fitted = pixmap.size().scaled(canvas.size(), Qt::KeepAspectRatio);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect target(QPoint((canvas.width() - fitted.width()) / 2, (canvas.height() - fitted.height()) / 2), fitted);
    painter.drawPixmap(target, pixmap);
    return true;
}

// A plain page with a folded corner, or a folder, drawn on a 64-unit grid scaled to the square.
void drawGenericIcon(bool folder, QImage& canvas)
{
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(canvas.width() / 64.0, canvas.height() / 64.0);
    painter.setPen(QPen(QColor(90, 90, 90), 2));
    if (folder) {
        painter.setBrush(QColor(110, 160, 220));
        painter.drawPolygon(QPolygonF({ { 4, 14 }, { 24, 14 }, { 29, 20 }, { 60, 20 }, { 60, 54 }, { 4, 54 } }));
        return;
    }
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygonF({ { 14, 4 }, { 40, 4 }, { 52, 16 }, { 52, 60 }, { 14, 60 } }));
    painter.drawPolyline(QPolygonF({ { 40, 4 }, { 40, 16 }, { 52, 16 } }));
}

} // namespace

PictureRef IconVBK(const FolderItem& file, int size, bool /*flag*/, int /*method*/)
{
    if (!file.Exists() || size < 1 || !Picture::WithinBudget(size, size) || !onGuiThread())
        return nullptr;
    const QFileInfo info(file.NativePath());
    QImage canvas(size, size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    if (!drawThemeIcon(info, canvas))
        drawGenericIcon(info.isDir(), canvas);
    return Picture::FromImageWithAlpha(canvas.convertToFormat(QImage::Format_ARGB32));
}

QString KindMBS(const FolderItem& file)
{
    return readMimeType(QFileInfo(file.NativePath()), [](const QMimeType& type) { return type.comment(); });
}

} // namespace FolderItemExtension
