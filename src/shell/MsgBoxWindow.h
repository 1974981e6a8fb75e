#pragma once

#include "shell/ccMsgBox.h"

#include <QWidget>

// What the three message box windows share: one pane filling the window, 475 points wide, an empty title, no
// resizing, centred on the screen of its parent. They differ only in their kind (frame code) and close box.
class MsgBoxWindow : public QWidget
{
    Q_OBJECT
public:
    int FrameCode() const { return m_frameCode; }
    // Fixes the window's height; the pane follows it.
    void SetHeight(int height);

    ccMsgBox* ctnMsgBox;

protected:
    MsgBoxWindow(int frameCode, Qt::WindowFlags flags, QWidget* parent);
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_frameCode;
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

// Sheet (frame 8), window-modal on its parent.
class wndMsgBoxSheet : public MsgBoxWindow
{
    Q_OBJECT
public:
    explicit wndMsgBoxSheet(QWidget* parent);
};
