/*
 * Builds the frame shared by the message box windows around a single pane, which follows the
 * content area on each Resized(). The three subclasses only pass a frame code and the close box
 * choice.
 */
#include "shell/MsgBoxWindow.h"

MsgBoxWindow::MsgBoxWindow(int frame, bool closeBox)
    : WindowVBK(frame)
{
    // Closing destroys the window, so it must be created with new and not used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    // Only the title and, where asked, the close box: no minimise or zoom button.
    Qt::WindowFlags flags = (windowFlags() & Qt::WindowType_Mask) | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    flags.setFlag(Qt::WindowCloseButtonHint, closeBox);
    setWindowFlags(flags);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    ctnMsgBox = new ccMsgBox(this);
    resize(ccMsgBox::kWidth, ccMsgBox::kHeight);
    SetResizeableVBK(false);
}

void MsgBoxWindow::SetHeight(int height)
{
    // The height given is the content's; the bars are added on top.
    setFixedHeight(height + BarsHeightVBK());
}

void MsgBoxWindow::Resized()
{
    ctnMsgBox->setGeometry(ContentRectVBK());
}

wndMsgBox::wndMsgBox()
    : MsgBoxWindow(WindowRegistry::Document, true)
{
}

wndMsgBoxModal::wndMsgBoxModal()
    : MsgBoxWindow(WindowRegistry::MovableModal, false)
{
}

wndMsgBoxSheet::wndMsgBoxSheet()
    : MsgBoxWindow(WindowRegistry::Sheet, false)
{
}
