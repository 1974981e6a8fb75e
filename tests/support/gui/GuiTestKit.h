#pragma once

#include "support/TestSupport.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

class QWidget;

// Helpers for offscreen window tests: pixels read in logical coordinates whatever the scale factor, event
// senders that go through the real event path, and a recorder of the events a control raises.
namespace GuiTestKit {

// The widget as painted, at the device pixel ratio of its screen (2 when QT_SCALE_FACTOR=2).
QImage Grab(QWidget* widget);

// The colour at a logical point of a grabbed image: the device pixel at the top left of that logical pixel.
QColor PixelAt(const QImage& image, QPoint logical);
// Largest channel difference between two colours.
int ColorDistance(const QColor& a, const QColor& b);
// True when the logical pixel's colour is within tolerance of expected; on failure the message says what was found.
::testing::AssertionResult PixelIs(const QImage& image, QPoint logical, const QColor& expected, int tolerance = 0);

// Whether a person sees every visible control of the window whole: inside the widget that holds it, clear of the
// controls beside it, and its text within its width (a wrapping label's within its height). The failure names each
// control at fault.
::testing::AssertionResult ShowsWhole(QWidget* window);

// Runs the event loop until the predicate holds or the timeout passes (by default the hang guard); never a fixed
// sleep. The caller fails the test on false (ASSERT_TRUE or EXPECT_TRUE, saying what it waited for).
[[nodiscard]] bool WaitFor(const std::function<bool()>& predicate, int timeoutMs = TestSupport::kHangGuardMs);

// Shows a top-level widget and waits until it is exposed, so that paint and geometry are real; the test fails, naming
// the widget, when it is not within the hang guard.
void ShowAndWait(QWidget* widget);

// Mouse and key events through QTest, in logical coordinates of the widget.
void Click(QWidget* widget, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void DoubleClick(QWidget* widget, QPoint at);
void Press(QWidget* widget, QPoint at);
void Move(QWidget* widget, QPoint to);
void Release(QWidget* widget, QPoint at);
void Key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void Type(QWidget* widget, const QString& text);
// Enter and leave, as the window system sends them.
void Enter(QWidget* widget, QPoint at);
void Leave(QWidget* widget);
// Drags local files onto the widget and drops them there, as a file manager does; false when the widget refused
// the drag on entering, in which case nothing is dropped.
bool DropFiles(QWidget* widget, QPoint at, const QStringList& paths);

// Records named events in order ("Action", "Change:3" ...), so a test states exactly what was raised.
class EventRecorder
{
public:
    void Record(const QString& event) { m_events << event; }
    std::function<void()> Recorder(const QString& event)
    {
        return [this, event] { Record(event); };
    }
    const QStringList& Events() const { return m_events; }
    int Count(const QString& event) const { return int(m_events.count(event)); }
    void Clear() { m_events.clear(); }

private:
    QStringList m_events;
};

} // namespace GuiTestKit
