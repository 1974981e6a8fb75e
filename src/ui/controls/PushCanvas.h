#pragma once

#include "ui/controls/CanvasVBK.h"

// What the drawn push buttons share: a caption, a pressed look while a press lasts with the pointer inside, Action
// at a release inside, and a press by Enter, Return or Space while the button has the focus. Inside is one point
// wider than the base's rule: the right and bottom edges count.
class PushCanvas : public CanvasVBK
{
    Q_OBJECT

public:
    QString Caption() const { return mCaption; }
    void Caption(const QString& caption);

    // Raises Action at once; changes nothing and does not redraw.
    virtual void Push() = 0;

signals:
    void Action(int x, int y);

protected:
    explicit PushCanvas(QWidget* parent);

    // The pressed look at once; the look follows the pointer in and out, redrawn when it crosses the edge; Action
    // at a release inside. None of them tells the owner of the mouse.
    bool onMouseDown(int x, int y) override;
    void onMouseDrag(int x, int y) override;
    void onMouseUp(int x, int y) override;
    bool onKeyDown(const QString& key) override;

    // The pointer at (x, y) during the press; true when it crossed the edge. Does not redraw.
    bool followPointer(int x, int y);
    // Ends the press at (x, y) and redraws at once; true when it ended inside.
    bool release(int x, int y);
    bool PressedLook() const { return MouseIn && MousePressed; }

private:
    bool inside(int x, int y) const;

    QString mCaption;
    bool MousePressed = false;
    bool MouseIn = false;
};
