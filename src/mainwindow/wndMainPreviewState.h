#pragma once

#include <QImage>
#include <QString>

#include <memory>

class Picture;
class PreviewSourceCache;
class ThreadProcessImage;

// The main window's live preview (wndMain_Preview.cpp): the pending render, the decoded source the renders share and
// the picture as it is painted.
class wndMainPreviewState
{
public:
    // The one preview render while it is pending.
    std::shared_ptr<ThreadProcessImage> xPreviewThread;

    // Why the last preview render gave no picture, shown in the preview's place; empty otherwise.
    const QString& PreviewFailure() const { return m_previewFailure; }

protected:
    // The decoded source of the previewed image, shared by the successive preview renders.
    std::shared_ptr<PreviewSourceCache> m_previewSource;
    // The composed picture as it is painted (Picture::ToScreenImage), handed over made by the render.
    std::weak_ptr<Picture> m_shownSource;
    QImage m_shownImage;
    QString m_previewFailure;
};
