#pragma once

#include "support/TestSupport.h"

#include <QDeadlineTimer>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <functional>

class QWidget;

namespace GuiTestKit {

// Answers the toolkit's own windows that run an event loop of their own (a file dialog, the colour picker, a pop-up
// menu) from inside that loop, as the person at them does: `answer` is given the window in front (the active pop-up,
// else the active modal window) at each look until it answers true, once it has answered it with keys and clicks; it
// answers false, having sent nothing, while the window is not ready for them (not yet active, say). A window still in
// front the hang guard after it came there is closed, and the test fails naming it: a window that is never ready, or
// does not take its answer, fails the test instead of keeping it waiting for ever.
class ToolkitWindows
{
public:
    explicit ToolkitWindows(std::function<bool(QWidget* front)> answer, int guardMs = TestSupport::kHangGuardMs);
    ToolkitWindows(const ToolkitWindows&) = delete;
    ToolkitWindows& operator=(const ToolkitWindows&) = delete;

private:
    void look();

    std::function<bool(QWidget*)> m_answer;
    const int m_guardMs;
    QTimer m_timer;
    QList<QPointer<QWidget>> m_answered;
    QPointer<QWidget> m_front;
    QDeadlineTimer m_frontGuard;
};

} // namespace GuiTestKit
