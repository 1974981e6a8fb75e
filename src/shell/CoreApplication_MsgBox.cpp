/*
 * Splits a message into header and body, measures them in the labels' own fonts, turns the heights
 * into positions and shows the resulting box. LayoutMsgBox does only arithmetic, and setUp applies
 * its result to the pane and the window. Opening a box and changing an open one both go through
 * setUp, which keeps text, size and copied message in step. Centring comes after it, because it
 * needs the final height.
 */
#include "shell/CoreApplication_MsgBox.h"

#include "platform/LineEndings.h"
#include "shell/ccMsgBox.h"
#include "shell/MessageCopy.h"
#include "shell/MsgBoxWindow.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QtMath>

#include <algorithm>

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
    // An empty text must measure 0, not one line, because LayoutMsgBox leaves out the gap below an
    // empty body.
    if (label->text().isEmpty())
        return 0;
    // The rectangle's height is only a generous bound; the width is what makes the text wrap.
    return label->fontMetrics()
        .boundingRect(QRect(0, 0, label->width(), 1 << 20), Qt::TextWordWrap | Qt::AlignLeft, label->text())
        .height();
}

// The height that shows the details' lines whole, up to kDetailsLines of them; fills the list on the way.
int detailsHeight(QPlainTextEdit* details, const QString& text)
{
    details->setPlainText(text);
    const QStringList lines = text.split(u'\n');
    const QFontMetrics metrics = details->fontMetrics();
    const int scrollBar = details->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, details);
    const bool scrolls = lines.size() > kDetailsLines;
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // Frame and document margin count on both sides: with a frame of 1 and a margin of 4 this is
    // 10. Twenty lines of 16 pixels then need 12 * 16 + 10 + 1 = 203, plus a horizontal scroll bar
    // if a line is too wide.
    const int margins = 2 * (details->frameWidth() + qCeil(details->document()->documentMargin()));
    // Past kDetailsLines the vertical scroll bar takes part of the width, so a line that fits a
    // short list may need scrolling across in a long one.
    const bool scrollsAcross = widest > details->width() - margins - (scrolls ? scrollBar : 0);
    // The list counts a line as shown when a pixel more than its height is left below it.
    return int(std::min<qsizetype>(lines.size(), kDetailsLines)) * metrics.height() + margins + 1
        + (scrollsAcross ? scrollBar : 0);
}

void centreOnParentScreen(QWidget* window, QWidget* parent)
{
    // The screen is the parent's where there is one. Without a screen the window stays where it
    // is.
    QScreen* screen = parent ? parent->screen() : window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

void setUp(ccMsgBox* box, const QString& message, bool doubleQuotes, const QString& details)
{
    const MsgBoxText text = SplitMsgBoxText(message, doubleQuotes);
    // The labels need their new text before bestHeight measures them for the layout.
    box->lblHeader->setText(text.Header);
    box->lblDescription->setText(text.Body);
    const MsgBoxLayout layout = LayoutMsgBox(text.Header.isEmpty(), bestHeight(box->lblHeader),
        bestHeight(box->lblDescription), details.isEmpty() ? 0 : detailsHeight(box->Details(), details));
    box->lblHeader->setVisible(layout.HeaderVisible);
    box->lblHeader->resize(box->lblHeader->width(), layout.HeaderHeight);
    box->lblDescription->setGeometry(
        box->lblDescription->x(), layout.DescriptionTop, box->lblDescription->width(), layout.DescriptionHeight);
    // A list the box already has is placed even when the new details are empty; its height is then
    // 0.
    if (box->HasDetails())
        box->Details()->setGeometry(
            box->Details()->x(), layout.DetailsTop, box->Details()->width(), layout.DetailsHeight);
    box->btnDismiss->move(box->btnDismiss->x(), layout.ButtonTop);
    // A pane held by another kind of window is laid out, but that window's height is left alone.
    if (auto* window = qobject_cast<MsgBoxWindow*>(box->window()))
        window->SetHeight(layout.WindowHeight);
    // The parts that are not empty are joined by a blank line: header "A", no body and details "x"
    // give "A", a blank line and "x". Apostrophes already changed to quotation marks are copied
    // that way.
    QString whole = text.Header;
    for (const QString& part : { text.Body, details })
        if (!part.isEmpty())
            whole += (whole.isEmpty() ? QString() : QStringLiteral("\n\n")) + part;
    MessageCopy::Install(box->window(), whole);
}

} // namespace

MsgBoxText SplitMsgBoxText(const QString& message, bool doubleQuotes)
{
    QString text = message;
    if (doubleQuotes)
        text.replace(QLatin1Char('\''), QLatin1Char('"'));
    text = LineEndings::ReplaceLineEndings(text);
    const QString separator = LineEndings::EndOfLine() + LineEndings::EndOfLine();
    // Line ends are uniform by now, so one search finds the blank line whatever style the message
    // used. Without one the whole text is the header; a message that starts with one has an empty
    // header. Later blank lines stay in the body.
    const qsizetype at = text.indexOf(separator);
    if (at < 0)
        return { text, QString() };
    return { text.left(at), text.mid(at + separator.size()) };
}

MsgBoxLayout LayoutMsgBox(bool headerEmpty, int headerBestHeight, int bodyBestHeight, int detailsHeight)
{
    MsgBoxLayout layout;
    layout.HeaderVisible = !headerEmpty;
    layout.HeaderHeight = headerEmpty ? 0 : headerBestHeight;
    // With a header of 16 and a body of 32, the body starts at 15 + 16 + 8 = 39 and ends at 71.
    // The button would go to 83 but is held at 91, and the window is 91 + 20 + 20 = 131 high. A
    // details list of 100 starts at 79 and ends at 179, which puts the button at 191 and the
    // height at 231.
    layout.DescriptionTop = headerEmpty ? kHeaderTop : kHeaderTop + headerBestHeight + kHeaderGap;
    layout.DescriptionHeight = bodyBestHeight;
    layout.DetailsTop = layout.DescriptionTop + bodyBestHeight + (bodyBestHeight > 0 ? kHeaderGap : 0);
    layout.DetailsHeight = detailsHeight;
    const int textBottom
        = detailsHeight > 0 ? layout.DetailsTop + detailsHeight : layout.DescriptionTop + bodyBestHeight;
    // The button stays clear of the icon as well as the text, however short the message is.
    layout.ButtonTop = qMax(textBottom + kButtonGap, kIconBottom + kButtonGap);
    layout.WindowHeight = layout.ButtonTop + kButtonHeight + kBottomMargin;
    return layout;
}

void MsgBoxVBK_Setup(ccMsgBox* box, const QString& message, bool doubleQuotes)
{
    setUp(box, message, doubleQuotes, QString());
}

MsgBoxWindow* MsgBoxWithDetailsVBK(const QString& message, const QString& details, QWidget* parentWindow)
{
    auto* window = new wndMsgBox;
    window->SetAnimationStyle(2);
    setUp(window->ctnMsgBox, message, false, details);
    centreOnParentScreen(window, parentWindow);
    if (parentWindow) {
        // The window system keeps a dialog, not a document window, in front of the window it stays with.
        window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
        window->StayWithVBK(parentWindow);
    }
    window->ctnMsgBox->btnDismiss->setFocus();
    // Shown only after the flags are set, since setWindowFlags hides a window that is already on
    // screen.
    window->Show(true);
    return window;
}

void ChangeMsgBoxWithDetailsVBK(MsgBoxWindow* window, const QString& message, const QString& details)
{
    // The box is resized but not centred again, so it stays where the user has moved it.
    setUp(window->ctnMsgBox, message, false, details);
}

void MsgBoxVBK(const QString& message, bool doubleQuotes, bool modal, bool asSheet, QWidget* parentWindow)
{
    // Without a parent the request for a sheet is dropped, and `modal` alone chooses the kind of
    // box.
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
    // Text, place and focus must all be set by now, because the modal calls below return only
    // after the box is dismissed.
    window->ctnMsgBox->btnDismiss->setFocus();
    if (sheet && modal)
        window->ShowModalWithin(parentWindow);
    else if (sheet)
        window->ShowWithin(parentWindow, -1);
    else if (modal) {
        window->StayWithVBK(parentWindow);
        window->ShowModal();
    } else {
        window->Show(true);
    }
}

} // namespace CoreApplication
