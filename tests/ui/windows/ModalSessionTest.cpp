#include "ui/windows/ModalSession.h"
#include "ui/windows/WindowVBK.h"

#include "support/TestSupport.h"

#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The program's own modal loop, not the tests' stand-in: each step is queued from inside the running session, so a
// session that ended too early shows as a step recorded after "session over" or never at all.
TEST(ModalSessionEventLoop, AMinimisedWindowKeepsItsSessionAndANestedQuestionReturnsIntoIt)
{
    const ModalSession::ScopedRunner eventLoop({});
    WindowVBK outer;
    QStringList steps;

    // Only a guard against a hang: a sound run ends long before it.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &outer, [&] {
        steps << QStringLiteral("guard");
        outer.close();
    });
    guard.start(TestSupport::kHangGuardMs);

    QTimer::singleShot(0, &outer, [&] {
        outer.MinimizeVBK();
        steps << (outer.isMinimized() ? QStringLiteral("minimised") : QStringLiteral("not minimised"));
        QTimer::singleShot(0, &outer, [&] {
            WindowVBK question(WindowRegistry::MovableModal);
            QTimer::singleShot(0, &question, [&] {
                question.MinimizeVBK();
                QTimer::singleShot(0, &question, [&] {
                    steps << QStringLiteral("question answered");
                    question.close();
                });
            });
            question.ShowModal();
            steps << QStringLiteral("question over");
            // Closing the window while it is still minimised ends its session.
            QTimer::singleShot(0, &outer, [&] {
                steps << QStringLiteral("closing");
                outer.close();
            });
        });
    });
    outer.ShowModal();
    steps << QStringLiteral("session over");

    EXPECT_EQ(steps.join(QStringLiteral(", ")).toStdString(),
        "minimised, question answered, question over, closing, session over");
    EXPECT_FALSE(outer.isVisible());
}

} // namespace
