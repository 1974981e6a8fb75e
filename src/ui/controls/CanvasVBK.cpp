/*
 * Translates Qt's events into the framework's protocol of virtual handlers. A press starts a held
 * state, moves then arrive as drags, and the release of the last button ends it. The mouse flags
 * are updated before the matching handler runs, so a subclass can read them there. Painting layers
 * the backdrop, the control's own drawing and the focus mark.
 */
#include "ui/controls/CanvasVBK.h"

#include "graphics/ExtensionGraphics.h"
#include "graphics/ui/ExtensionRectControl.h"
#include "graphics/ui/FocusMark.h"
#include "graphics/ui/KeyboardAccess.h"
#include "graphics/ui/WindowActivity.h"
#include "platform/Convert.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

CanvasVBK::CanvasVBK(QWidget* parent)
    : QWidget(parent)
{
    // Without tracking, Qt sends moves only while a button is down, and onMouseMove would not be
    // reached.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, false);
}

CanvasVBK::~CanvasVBK() = default;

void CanvasVBK::BackdropVBK(PictureVBKRef pair)
{
    m_backdrop = std::move(pair);
    Invalidate(EraseBackground);
}

void CanvasVBK::Invalidate(bool)
{
    update();
}

void CanvasVBK::Refresh(bool)
{
    // repaint paints before it returns, whereas the update in Invalidate lets Qt merge several
    // requests into one paint.
    repaint();
}

void CanvasVBK::open()
{
    if (m_opened)
        return;
    // Set before onOpen, so that a handler which shows the control or calls open again does not
    // start a second run.
    m_opened = true;
    onOpen();
}

int CanvasVBK::BackingScale() const
{
    return PictureVBK::MemberScale(ExtensionRectControl::BackingScaleFactorVBK(window()));
}

bool CanvasVBK::IsActive() const
{
    return WindowActivity::IsActive(this);
}

QString CanvasVBK::KeyString(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Enter:
        return QString(QChar(3));
    case Qt::Key_Return:
        return QString(QChar(13));
    case Qt::Key_Space:
        return QString(QChar(32));
    case Qt::Key_Left:
        return QString(QChar(28));
    case Qt::Key_Right:
        return QString(QChar(29));
    case Qt::Key_Up:
        return QString(QChar(30));
    case Qt::Key_Down:
        return QString(QChar(31));
    case Qt::Key_Backspace:
        return QString(QChar(8));
    case Qt::Key_Tab:
        return QString(QChar(9));
    default:
        return event->text();
    }
}

bool CanvasVBK::CheckMouseWithin(int x, int y) const
{
    // The last position inside is the size less one: a 16 wide control holds x from 0 to 15.
    return x >= 0 && y >= 0 && x <= width() - 1 && y <= height() - 1;
}

bool CanvasVBK::onMouseDown(int x, int y)
{
    emit MouseDown(x, y);
    return false;
}

bool CanvasVBK::onKeyDown(const QString&)
{
    return false;
}

void CanvasVBK::acceptButtonFocus()
{
    // Kept because paintEvent draws the focus mark only for controls that took the focus this way.
    m_buttonFocus = KeyboardAccess::ButtonsAcceptFocus();
    setFocusPolicy(m_buttonFocus ? Qt::StrongFocus : Qt::NoFocus);
}

bool CanvasVBK::IsPressKey(const QString& key)
{
    const int code = key.isEmpty() ? 0 : key.at(0).unicode();
    return code == 3 || code == 13 || code == 32;
}

void CanvasVBK::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Graphics g(painter, width(), height());
    if (m_backdrop && m_backdrop->Pic) {
        // Truncated toward zero, so an odd difference leaves the extra pixel on the right or bottom.
        const int x = Convert::DoubleToInt32((width() - m_backdrop->Pic->Width()) / 2.0);
        const int y = Convert::DoubleToInt32((height() - m_backdrop->Pic->Height()) / 2.0);
        ExtensionGraphics::DrawPictureVBK(g, m_backdrop.get(), x, y, BackingScale());
    }
    onPaint(g);
    if (m_buttonFocus && hasFocus())
        FocusMark::Draw(painter, rect(), *this);
}

void CanvasVBK::press(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    MouseIsWithin = CheckMouseWithin(at.x(), at.y());
    MouseIsDown = true;
    m_pressHeld = true;
    // Starts from the press point, so a drag reports an enter or exit only once the pointer has
    // crossed the edge.
    m_pointerInside = MouseIsWithin;
    onMouseDown(at.x(), at.y());
}

void CanvasVBK::mousePressEvent(QMouseEvent* event)
{
    event->accept(); // every press is taken, so its drags and release follow
    if (m_pressHeld)
        return; // a second button during a press
    press(event);
}

void CanvasVBK::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The window system puts the double click in place of the second press: run that press first.
    event->accept();
    // If another button is already held, its press is not run again, but the double click is still
    // reported.
    if (!m_pressHeld)
        press(event);
    const QPoint at = event->position().toPoint();
    onDoubleClick(at.x(), at.y());
}

void CanvasVBK::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const bool within = CheckMouseWithin(at.x(), at.y());
    if (!m_pressHeld) {
        MouseIsWithin = within;
        onMouseMove(at.x(), at.y());
        return;
    }
    // Compared with what was last reported, so one crossing gives one report, ahead of its drag.
    // At a width of 16, going from x 15 to 16 raises the exit, and further drags outside raise no
    // second one.
    if (within != m_pointerInside) {
        if (within)
            enter();
        else
            exit();
    }
    MouseIsWithin = within;
    onMouseDrag(at.x(), at.y());
}

void CanvasVBK::mouseReleaseEvent(QMouseEvent* event)
{
    // buttons() holds those still down after this release, so with two pressed only the last one
    // let go ends the press.
    if (!m_pressHeld || event->buttons() != Qt::NoButton)
        return;
    const QPoint at = event->position().toPoint();
    // The held state is cleared before onMouseUp, because a handler may open a modal dialog, as
    // CanvasColorPicker does, and events arriving meanwhile must not count as drags.
    m_pressHeld = false;
    MouseIsWithin = CheckMouseWithin(at.x(), at.y());
    MouseIsDown = false;
    onMouseUp(at.x(), at.y());
}

void CanvasVBK::enter()
{
    m_pointerInside = true;
    MouseIsWithin = true;
    onMouseEnter();
}

void CanvasVBK::exit()
{
    m_pointerInside = false;
    MouseIsWithin = false;
    onMouseExit();
}

void CanvasVBK::enterEvent(QEnterEvent*)
{
    // A press or drag may already have recorded the pointer as inside; a second enter is then not
    // raised.
    if (!m_pointerInside)
        enter();
}

void CanvasVBK::leaveEvent(QEvent*)
{
    if (m_pointerInside && !m_pressHeld)
        exit();
}

void CanvasVBK::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow())
        onActivate();
    else
        onDeactivate();
}

void CanvasVBK::keyPressEvent(QKeyEvent* event)
{
    // Qt delivers a key event as accepted, so an unhandled key must be ignored explicitly to
    // travel on to the parent.
    if (!onKeyDown(KeyString(event)))
        event->ignore();
}

void CanvasVBK::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    open();
}
