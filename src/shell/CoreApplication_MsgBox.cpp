#include "shell/CoreApplication_MsgBox.h"

#include "platform/LineEndings.h"
#include "shell/ccMsgBox.h"
#include "shell/MsgBoxWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace CoreApplication {

namespace {

constexpr int kHeaderTop = 15;
constexpr int kHeaderGap = 8;
constexpr int kButtonGap = 12;
constexpr int kIconBottom = 15 + 64;
constexpr int kButtonHeight = 20;
constexpr int kBottomMargin = 20;

// The height the label's text needs, wrapped at the label's width in its own font.
int bestHeight(const QLabel* label)
{
    if (label->text().isEmpty())
        return 0;
    return label->fontMetrics()
        .boundingRect(QRect(0, 0, label->width(), 1 << 20), Qt::TextWordWrap | Qt::AlignLeft, label->text())
        .height();
}

void centreOnParentScreen(QWidget* window, QWidget* parent)
{
    QScreen* screen = parent ? parent->screen() : window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

} // namespace

MsgBoxText SplitMsgBoxText(const QString& message, bool doubleQuotes)
{
    QString text = message;
    if (doubleQuotes)
        text.replace(QLatin1Char('\''), QLatin1Char('"'));
    text = LineEndings::ReplaceLineEndings(text);
    const QString separator = LineEndings::EndOfLine() + LineEndings::EndOfLine();
    const qsizetype at = text.indexOf(separator);
    if (at < 0)
        return { text, QString() };
    return { text.left(at), text.mid(at + separator.size()) };
}

MsgBoxLayout LayoutMsgBox(bool headerEmpty, int headerBestHeight, int bodyBestHeight)
{
    MsgBoxLayout layout;
    layout.HeaderVisible = !headerEmpty;
    layout.HeaderHeight = headerEmpty ? 0 : headerBestHeight;
    layout.DescriptionTop = headerEmpty ? kHeaderTop : kHeaderTop + headerBestHeight + kHeaderGap;
    layout.DescriptionHeight = bodyBestHeight;
    layout.ButtonTop = qMax(layout.DescriptionTop + bodyBestHeight + kButtonGap, kIconBottom + kButtonGap);
    layout.WindowHeight = layout.ButtonTop + kButtonHeight + kBottomMargin;
    return layout;
}

void MsgBoxVBK_Setup(ccMsgBox* box, const QString& message, bool doubleQuotes)
{
    const MsgBoxText text = SplitMsgBoxText(message, doubleQuotes);
    box->lblHeader->setText(text.Header);
    box->lblDescription->setText(text.Body);
    const MsgBoxLayout layout
        = LayoutMsgBox(text.Header.isEmpty(), bestHeight(box->lblHeader), bestHeight(box->lblDescription));
    box->lblHeader->setVisible(layout.HeaderVisible);
    box->lblHeader->resize(box->lblHeader->width(), layout.HeaderHeight);
    box->lblDescription->setGeometry(
        box->lblDescription->x(), layout.DescriptionTop, box->lblDescription->width(), layout.DescriptionHeight);
    box->btnDismiss->move(box->btnDismiss->x(), layout.ButtonTop);
    if (auto* window = qobject_cast<MsgBoxWindow*>(box->window()))
        window->SetHeight(layout.WindowHeight);
}

void MsgBoxVBK(const QString& message, bool doubleQuotes, bool modal, bool asSheet, QWidget* parentWindow)
{
    const bool sheet = asSheet && parentWindow;
    MsgBoxWindow* window;
    if (sheet)
        window = new wndMsgBoxSheet;
    else if (modal)
        window = new wndMsgBoxModal;
    else
        window = new wndMsgBox;
    if (!sheet)
        window->SetAnimationStyle(2); // the alert panel's animation
    MsgBoxVBK_Setup(window->ctnMsgBox, message, doubleQuotes);
    if (!sheet)
        centreOnParentScreen(window, parentWindow);
    window->ctnMsgBox->btnDismiss->setFocus();
    if (sheet && modal)
        window->ShowModalWithin(parentWindow);
    else if (sheet)
        window->ShowWithin(parentWindow, -1);
    else if (modal)
        window->ShowModal();
    else
        window->Show(true);
}

} // namespace CoreApplication
