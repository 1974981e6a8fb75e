#pragma once

#include "ui/controls/CanvasVBK.h"

#include <QStringList>

// The main window's preview: a dark ground on which the owner's Paint draws the composed picture or a placeholder.
// Files dropped on it go to the owner through DropObject.
class MainPreviewVBK : public CanvasVBK
{
    Q_OBJECT

public:
    explicit MainPreviewVBK(QWidget* parent = nullptr);

    PictureRef ComposedImage() const { return m_composedImage; }
    // Always redraws, also for the picture already shown or none.
    void ComposedImage(PictureRef picture);

    PictureVBKRef HolderDropHere;
    PictureVBKRef HolderProcessing;

signals:
    // The local paths of the dropped files, in the order given.
    void DropObject(const QStringList& paths);

protected:
    void onPaint(Graphics& g) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    PictureRef m_composedImage;
};
