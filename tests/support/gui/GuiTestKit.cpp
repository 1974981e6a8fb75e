/*
 * Paints widgets into images and compares their pixels, checks that a window's controls can be
 * seen whole, and sends input events to widgets. PixelIs finds its device pixel through PixelAt
 * and judges it with ColorDistance, so an image must still carry the device pixel ratio that Grab
 * leaves on it. ShowsWhole gathers the window's own controls with isOwnControl and measures their
 * text with textFits. Clicks and keys go through QTest, while Move, Enter, Leave and DropFiles
 * build the event and hand it to sendEvent, which returns once it has been handled.
 */
#include "GuiTestKit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QEnterEvent>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace GuiTestKit {

QImage Grab(QWidget* widget)
{
    // One fixed format, whatever the platform paints in. The conversion keeps the device pixel
    // ratio, which PixelAt needs.
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

QColor PixelAt(const QImage& image, QPoint logical)
{
    const qreal ratio = image.devicePixelRatio();
    // At ratio 1.5 the logical point (3, 1) gives 4.5 and 1.5, so device pixel (4, 1).
    const QPoint device(int(std::floor(logical.x() * ratio)), int(std::floor(logical.y() * ratio)));
    // The invalid colour marks a point outside the image; PixelIs tests for it.
    if (!image.rect().contains(device))
        return QColor();
    // fromRgba keeps the alpha, which the plain QColor constructor would set to opaque.
    return QColor::fromRgba(image.pixel(device));
}

int ColorDistance(const QColor& a, const QColor& b)
{
    // Alpha counts like the other channels: (10, 20, 30) against (12, 15, 30), both opaque,
    // differs by 2, 5, 0 and 0, so the distance is 5.
    return std::max({ std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue()),
        std::abs(a.alpha() - b.alpha()) });
}

::testing::AssertionResult PixelIs(const QImage& image, QPoint logical, const QColor& expected, int tolerance)
{
    const QColor found = PixelAt(image, logical);
    // Validity comes first: an invalid colour still returns channel numbers, which could match the
    // expected ones by chance.
    if (found.isValid() && ColorDistance(found, expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << logical.x() << "," << logical.y() << ") at ratio "
                                         << image.devicePixelRatio() << " is "
                                         << (found.isValid() ? found.name(QColor::HexArgb).toStdString()
                                                             : std::string("outside the image"))
                                         << ", expected " << expected.name(QColor::HexArgb).toStdString() << " within "
                                         << tolerance;
}

namespace {

// What a person reads or handles, as opposed to the containers and canvases that hold it.
bool isControl(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w)
        || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSlider*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QProgressBar*>(w);
}

// A control of the window's own, not a part inside another control (a combo box's field, a list's scroll bar).
bool isOwnControl(const QWidget* w, const QWidget* window)
{
    if (!isControl(w))
        return false;
    // The walk stops below the window, so a window that is itself a scroll area does not
    // disqualify its controls. Whatever lies inside an inner scroll area is left out, as it may
    // rightly be scrolled out of sight.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (isControl(p) || qobject_cast<const QAbstractScrollArea*>(p))
            return false;
    }
    return true;
}

// The width the control's text takes on one line, with a check box's or radio button's indicator before it.
int textWidth(const QWidget* w, const QString& text)
{
    // The ampersand that marks a shortcut letter is not painted, so it must not add to the width.
    const int advance = w->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&')));
    if (!qobject_cast<const QCheckBox*>(w) && !qobject_cast<const QRadioButton*>(w))
        return advance;
    const QStyle* style = w->style();
    // With an indicator of 16, a spacing of 6 and a text of 50 the control needs 72.
    return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w)
        + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w) + advance;
}

bool textFits(const QWidget* w)
{
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        // A wrapping label is limited by height: its text is laid out at the present width and
        // must not need more height than the label has.
        if (label->wordWrap())
            return label->heightForWidth(label->width()) <= label->height();
        return textWidth(w, label->text()) <= label->contentsRect().width();
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return textWidth(w, button->text()) <= button->width();
    // Sliders, line edits, combo boxes and the other controls are not measured; they count as
    // fitting.
    return true;
}

std::string nameOf(const QWidget* w)
{
    return (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
        .toStdString();
}

} // namespace

::testing::AssertionResult ShowsWhole(QWidget* window)
{
    QList<QWidget*> shown;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // isVisibleTo leaves out controls that are hidden themselves or through a parent, yet does
        // not require the window itself to be on screen.
        if (w->isVisibleTo(window) && isOwnControl(w, window))
            shown.append(w);
    }
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    bool whole = true;
    // Only the first fault replaces the success. Assigning a new failure for a later one would
    // drop the lines gathered so far.
    const auto fault = [&](const QWidget* w, const std::string& what) {
        if (whole)
            result = ::testing::AssertionFailure();
        whole = false;
        result << "\n" << nameOf(w) << " " << what;
    };
    for (QWidget* w : shown) {
        // Both rectangles are in the parent's coordinates. Only the direct parent is compared, so
        // a container that is itself cut off is not noticed here.
        if (!w->parentWidget()->rect().contains(w->geometry()))
            fault(w, "is cut off by " + nameOf(w->parentWidget()));
        if (!textFits(w))
            fault(w, "cannot show its text whole");
        for (QWidget* other : shown) {
            // Comparing the pointers reports each pair once and keeps a control from being
            // compared with itself. Only siblings are compared, as their geometries share one
            // coordinate system. Controls that merely touch do not intersect: one 10 wide at x 0
            // ends at pixel 9, and its neighbour starts at 10.
            if (other < w && other->parentWidget() == w->parentWidget() && other->geometry().intersects(w->geometry()))
                fault(w, "overlaps " + nameOf(other));
        }
    }
    return result;
}

bool WaitFor(const std::function<bool()>& predicate, int timeoutMs)
{
    return QTest::qWaitFor(predicate, timeoutMs);
}

void ShowAndWait(QWidget* widget)
{
    widget->show();
    // The failure is not fatal, so the caller's test goes on after it.
    if (!QTest::qWaitForWindowExposed(widget, TestSupport::kHangGuardMs))
        ADD_FAILURE() << "the " << widget->metaObject()->className() << " \"" << widget->windowTitle().toStdString()
                      << "\" is not exposed within " << TestSupport::kHangGuardMs / 1000 << " s of being shown";
}

void Click(QWidget* widget, QPoint at, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(widget, Qt::LeftButton, modifiers, at);
}

void DoubleClick(QWidget* widget, QPoint at)
{
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, at);
}

void Press(QWidget* widget, QPoint at)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
}

void Move(QWidget* widget, QPoint to)
{
    // QTest::mouseMove does not carry the held button on every platform; send the event directly.
    QMouseEvent event(QEvent::MouseMove, to, widget->mapToGlobal(to), Qt::NoButton,
        QApplication::mouseButtons() | Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void Release(QWidget* widget, QPoint at)
{
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
}

void Key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(widget, key, modifiers);
}

void Type(QWidget* widget, const QString& text)
{
    QTest::keyClicks(widget, text);
}

void Enter(QWidget* widget, QPoint at)
{
    // The event wants the same point three times: in the widget, in its window and on the screen.
    QEnterEvent event(at, widget->mapTo(widget->window(), at), widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
}

void Leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

bool DropFiles(QWidget* widget, QPoint at, const QStringList& paths)
{
    // Both events hold only a pointer to the data, so it must outlive them.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    // The widget has to accept the entry explicitly, as a real drag requires; otherwise no drop is
    // sent.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    return true;
}

} // namespace GuiTestKit
