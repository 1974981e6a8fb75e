#include "WindowLeakGuard.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

namespace {

QList<QPointer<QWidget>> shownWindows()
{
    QList<QPointer<QWidget>> shown;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            shown.append(window);
    return shown;
}

QString describe(const QWidget* window)
{
    QString text = QString::fromLatin1(window->metaObject()->className());
    if (!window->windowTitle().isEmpty())
        text += QStringLiteral(" \"%1\"").arg(window->windowTitle());
    if (!window->objectName().isEmpty())
        text += QStringLiteral(" (%1)").arg(window->objectName());
    if (window == QApplication::activeModalWidget())
        text += QStringLiteral(", modal");
    return text;
}

// A quit asked for while no event loop runs is kept, and ends every event loop after it at once (a dialog's, a modal
// session's); a queued quit does the same once it is delivered. Looks with one turn of a loop of its own.
bool quitPending()
{
    QEventLoop probe;
    QTimer::singleShot(0, &probe, [&probe] { probe.exit(1); });
    return probe.exec() != 1;
}

// Only the application's own loop forgets a kept quit, as it starts and as it ends.
void forgetQuit()
{
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

} // namespace

void WindowLeakGuard::OnTestStart(const ::testing::TestInfo&)
{
    m_shownBefore = shownWindows();
}

void WindowLeakGuard::OnTestEnd(const ::testing::TestInfo&)
{
    // A window the test let go with deleteLater() is gone before the look.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<QWidget>& window : shownWindows()) {
        if (m_shownBefore.contains(window))
            continue;
        ADD_FAILURE() << "the test leaves a window open: " << describe(window).toStdString();
        window->hide();
    }
    if (quitPending()) {
        ADD_FAILURE() << "the test leaves a quit pending, which would end the next test's event loops at once";
        forgetQuit();
    }
}
