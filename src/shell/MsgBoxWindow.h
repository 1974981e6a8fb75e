#pragma once

#include "shell/ccMsgBox.h"
#include "ui/windows/WindowVBK.h"

// What the three message box windows share: one pane filling the window's content, 475 points wide, an empty
// title, no resizing and no minimise or zoom button. They differ only in their kind (frame code) and close box.
class MsgBoxWindow : public WindowVBK
{
    Q_OBJECT
public:
    // Fixes the window's height; the pane follows it.
    void SetHeight(int height) override;

    ccMsgBox* ctnMsgBox = nullptr;

protected:
    MsgBoxWindow(int frame, bool closeBox);
    void Resized() override;
};

// Document window (frame 0), with a close box.
class wndMsgBox : public MsgBoxWindow
{
    Q_OBJECT
public:
    wndMsgBox();
};

// Movable modal window (frame 1).
class wndMsgBoxModal : public MsgBoxWindow
{
    Q_OBJECT
public:
    wndMsgBoxModal();
};

// Sheet (frame 8): attached to its parent when shown with ShowWithin or ShowModalWithin.
class wndMsgBoxSheet : public MsgBoxWindow
{
    Q_OBJECT
public:
    wndMsgBoxSheet();
};
