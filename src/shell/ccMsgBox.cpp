/*
 * Builds a message pane laid out by absolute coordinates and keeps it fitted to its width. The
 * constructor places everything for the design size; resizeEvent then stretches the labels and
 * shifts the button, but never alters a top or a height. The details list exists only once
 * Details() has been called, so the resize code tests for it first.
 */
#include "shell/ccMsgBox.h"

#include "graphics/ui/InWindowDialogs.h"
#include "graphics/ui/PlainLabel.h"
#include "ui/controls/ApplicationIconCanvas.h"
#include "ui/controls/FormFont.h"
#include "ui/windows/DialogKeys.h"
#include "ui/windows/WindowVBK.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>

namespace {

// Free space kept at the right edge. It matches the constructor's numbers: 475 - 24 - 104 gives
// the labels' width of 347, and 475 - 24 - 80 puts the button at 371.
constexpr int kRightMargin = 24;

QLabel* makeLabel(QWidget* parent, const QString& text, const QRect& geometry)
{
    auto* label = new PlainLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

ccMsgBox::ccMsgBox(QWidget* parent)
    : QWidget(parent)
{
    // Qt holds back the resize event of a hidden widget until it is shown, so resizeEvent first
    // runs when the labels and button exist.
    resize(kWidth, kHeight);
    setFocusPolicy(Qt::NoFocus);
    // A message box is never listed in the Window menu.
    if (auto* host = dynamic_cast<WindowVBK*>(parent))
        host->IncludeInWindowMenu = false;

    cvsAppIcon = new ApplicationIconCanvas(this);
    cvsAppIcon->setGeometry(24, 15, 64, 64);
    cvsAppIcon->open();

    lblHeader = makeLabel(this, QStringLiteral("lblHeader"), QRect(104, 15, 347, 17));
    SetFormFont(lblHeader, QStringLiteral("System"), 0, true);

    lblDescription = makeLabel(this, QStringLiteral("lblDescription"), QRect(104, 40, 347, 14));
    SetFormFont(lblDescription, QStringLiteral("SmallSystem"));

    btnDismiss = new QPushButton(QStringLiteral("OK"), this);
    btnDismiss->setGeometry(371, 66, 80, 20);
    btnDismiss->setDefault(true);
    btnDismiss->setAutoDefault(true);
    connect(btnDismiss, &QPushButton::clicked, this, [this] { InWindowDialogs::WindowOf(this)->close(); });
}

// The list takes the body's position and width but starts with no height. As resizeEvent changes
// only its width, the caller has to place it and give it a height.
QPlainTextEdit* ccMsgBox::Details()
{
    if (m_details)
        return m_details;
    m_details = new QPlainTextEdit(this);
    m_details->setObjectName(QStringLiteral("txtDetails"));
    m_details->setGeometry(lblDescription->x(), lblDescription->y(), lblDescription->width(), 0);
    m_details->setReadOnly(true);
    m_details->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // One name a line, however long: a list is read down its left edge.
    m_details->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_details->setTabChangesFocus(true);
    m_details->setFocusPolicy(Qt::StrongFocus);
    SetFormFont(m_details, QStringLiteral("SmallSystem"));
    // After the button in the keyboard's order: the box opens with the focus on OK.
    setTabOrder(btnDismiss, m_details);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    m_details->show();
    return m_details;
}

void ccMsgBox::resizeEvent(QResizeEvent* event)
{
    // The labels and the details keep their left edge and right margin; the button keeps its right margin.
    const int width = event->size().width();
    // At a width of 600 each label becomes 600 - 24 - 104 = 472 wide, and the button moves to 600
    // - 24 - 80 = 496.
    for (QLabel* label : { lblHeader, lblDescription })
        label->resize(width - kRightMargin - label->x(), label->height());
    if (m_details)
        m_details->resize(width - kRightMargin - m_details->x(), m_details->height());
    btnDismiss->move(width - kRightMargin - btnDismiss->width(), btnDismiss->y());
    QWidget::resizeEvent(event);
}

void ccMsgBox::keyPressEvent(QKeyEvent* event)
{
    if (!DialogKeys::Press(event, btnDismiss, nullptr))
        QWidget::keyPressEvent(event);
}
