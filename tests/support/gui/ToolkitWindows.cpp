/*
 * Watches from a timer which window is in front, so that answers are given from inside the event
 * loop a pop-up or modal window runs. An unanswered window is offered to the callback at each
 * look, and one that stays in front past its guard is reported and closed.
 */
#include "ToolkitWindows.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

#include <gtest/gtest.h>

namespace GuiTestKit {

ToolkitWindows::ToolkitWindows(std::function<bool(QWidget* front)> answer, int guardMs)
    : m_answer(std::move(answer))
    , m_guardMs(guardMs)
{
    // A window that comes to the front cannot tell this of it: the front is looked at every few milliseconds.
    QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
    m_timer.start(10);
}

void ToolkitWindows::look()
{
    QWidget* front = QApplication::activePopupWidget();
    if (!front)
        front = QApplication::activeModalWidget();
    if (!front)
        return;
    if (front != m_front) {
        m_front = front;
        m_frontGuard = QDeadlineTimer(m_guardMs);
    }
    // The list holds QPointers, which turn null when a window is destroyed, so a later window at
    // the same address is not taken for answered.
    const bool answered = m_answered.contains(front);
    if (!answered && m_answer(front)) {
        m_answered.append(front);
        return;
    }
    if (!m_frontGuard.hasExpired())
        return;
    ADD_FAILURE() << "the " << front->metaObject()->className() << " \"" << front->windowTitle().toStdString()
                  << (answered ? "\" is still open " : "\" is not ready for an answer ") << m_guardMs / 1000
                  << " s after it came to the front; closed";
    // Forgotten, so a window that survives the closing gets a whole new guard.
    m_front = nullptr;
    if (auto* dialog = qobject_cast<QDialog*>(front))
        dialog->reject();
    else
        front->close();
}

} // namespace GuiTestKit
