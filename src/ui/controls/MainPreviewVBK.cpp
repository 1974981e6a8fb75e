/*
 * Fills its surface with a dark ground, lets the receivers of Paint draw over it, and turns
 * dropped local files into DropObject, one filter deciding both which drags may enter and which
 * paths are delivered.
 */
#include "ui/controls/MainPreviewVBK.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

QStringList localFiles(const QMimeData* data)
{
    QStringList paths;
    if (!data)
        return paths;
    // A mixed drag is not refused: a web link beside one local file gives one path.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

} // namespace

MainPreviewVBK::MainPreviewVBK(QWidget* parent)
    : CanvasVBK(parent)
{
    setAcceptDrops(true);
}

void MainPreviewVBK::ComposedImage(PictureRef picture)
{
    m_composedImage = std::move(picture);
    Invalidate(true);
}

void MainPreviewVBK::onPaint(Graphics& g)
{
    g.state.ForeColor = Color(0x3A3A3A);
    g.FillRect(0, 0, g.Width(), g.Height());
    // Must follow the fill, which would otherwise cover what the receivers draw.
    emit Paint(g);
}

void MainPreviewVBK::dragEnterEvent(QDragEnterEvent* event)
{
    if (!localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainPreviewVBK::dropEvent(QDropEvent* event)
{
    const QStringList paths = localFiles(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    emit DropObject(paths);
}
