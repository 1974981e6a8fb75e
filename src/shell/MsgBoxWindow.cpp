#include "shell/MsgBoxWindow.h"

#include <QResizeEvent>

namespace {
constexpr Qt::WindowFlags kNoButtons = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

MsgBoxWindow::MsgBoxWindow(int frameCode, Qt::WindowFlags flags, QWidget* parent)
    : QWidget(parent, flags)
    , m_frameCode(frameCode)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    ctnMsgBox = new ccMsgBox(this);
    setFixedSize(ccMsgBox::kWidth, ccMsgBox::kHeight);
}

void MsgBoxWindow::SetHeight(int height)
{
    setFixedSize(ccMsgBox::kWidth, height);
}

void MsgBoxWindow::resizeEvent(QResizeEvent* event)
{
    ctnMsgBox->resize(event->size());
    QWidget::resizeEvent(event);
}

wndMsgBox::wndMsgBox()
    : MsgBoxWindow(0, Qt::Window | kNoButtons | Qt::WindowCloseButtonHint, nullptr)
{
}

wndMsgBoxModal::wndMsgBoxModal()
    : MsgBoxWindow(1, Qt::Dialog | kNoButtons, nullptr)
{
    setWindowModality(Qt::ApplicationModal);
}

wndMsgBoxSheet::wndMsgBoxSheet(QWidget* parent)
    : MsgBoxWindow(8, Qt::Sheet | kNoButtons, parent)
{
    setWindowModality(Qt::WindowModal);
}
