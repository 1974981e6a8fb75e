#include "GuiTestKit.h"

#include <QApplication>
#include <QEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace GuiTestKit {

QImage Grab(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

QColor PixelAt(const QImage& image, QPoint logical)
{
    const qreal ratio = image.devicePixelRatio();
    const QPoint device(int(std::floor(logical.x() * ratio)), int(std::floor(logical.y() * ratio)));
    if (!image.rect().contains(device))
        return QColor();
    return QColor::fromRgba(image.pixel(device));
}

int ColorDistance(const QColor& a, const QColor& b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue()),
                     std::abs(a.alpha() - b.alpha())});
}

::testing::AssertionResult PixelIs(const QImage& image, QPoint logical, const QColor& expected, int tolerance)
{
    const QColor found = PixelAt(image, logical);
    if (found.isValid() && ColorDistance(found, expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << logical.x() << "," << logical.y() << ") at ratio " << image.devicePixelRatio() << " is "
           << (found.isValid() ? found.name(QColor::HexArgb).toStdString() : std::string("outside the image"))
           << ", expected " << expected.name(QColor::HexArgb).toStdString() << " within " << tolerance;
}

bool WaitFor(const std::function<bool()>& predicate, int timeoutMs)
{
    return QTest::qWaitFor(predicate, timeoutMs);
}

void ShowAndWait(QWidget* widget)
{
    widget->show();
    [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(widget);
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
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    return true;
}

} // namespace GuiTestKit
