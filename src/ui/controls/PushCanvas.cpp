/*
 * Tracks a press with two flags, from which PressedLook derives the look: mouse down sets both, a
 * drag updates whether the pointer is inside, and release clears the press.
 */
#include "ui/controls/PushCanvas.h"

PushCanvas::PushCanvas(QWidget* parent)
    : CanvasVBK(parent)
{
}

void PushCanvas::Caption(const QString& caption)
{
    setAndInvalidate(mCaption, caption, true);
}

bool PushCanvas::inside(int x, int y) const
{
    return x >= 0 && y >= 0 && x <= width() && y <= height();
}

bool PushCanvas::onMouseDown(int, int)
{
    MousePressed = true;
    MouseIn = true;
    Refresh(true);
    return true;
}

void PushCanvas::onMouseDrag(int x, int y)
{
    if (followPointer(x, y))
        Refresh(true);
}

void PushCanvas::onMouseUp(int x, int y)
{
    // Action follows the release, so its receivers find the press already ended.
    if (release(x, y))
        emit Action(x, y);
}

bool PushCanvas::onKeyDown(const QString& key)
{
    if (!IsPressKey(key))
        return false;
    // A key press goes straight to Push and leaves both mouse flags alone.
    Push();
    return true;
}

bool PushCanvas::followPointer(int x, int y)
{
    const bool in = inside(x, y);
    const bool crossed = in != MouseIn;
    MouseIn = in;
    return crossed;
}

bool PushCanvas::release(int x, int y)
{
    MousePressed = false;
    MouseIn = inside(x, y);
    Refresh(true);
    return MouseIn;
}
