/*
 * Takes a message request to the GUI thread and returns the answer given there. Show chooses the
 * thread, then present chooses between the installed handler and the log.
 */
#include "platform/Presenter.h"

#include "platform/SystemLog.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace Presenter {

namespace {
Seam<Handler>& handlerSeam()
{
    static Seam<Handler> seam;
    return seam;
}

int present(const MessageRequest& request)
{
    // Get returns a copy and releases the seam's lock, so a handler may itself show another
    // message.
    if (const Handler handler = handlerSeam().Get())
        return handler(request);
    SystemLog::Log(request.explanation.isEmpty() ? request.message : request.message + " " + request.explanation);
    return 0;
}
} // namespace

int Show(const MessageRequest& request)
{
    // Without an application object there is no thread to hand over to, so the request is handled
    // right here.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return present(request);
    int answer = 0;
    // The caller blocks until the lambda has run, which lets it capture by reference. On the GUI
    // thread itself this would deadlock, hence the test above.
    QMetaObject::invokeMethod(
        app, [&] { answer = present(request); }, Qt::BlockingQueuedConnection);
    return answer;
}

int ShowMessage(const QString& message, const QString& explanation)
{
    return Show(MessageRequest { message, explanation, {}, Icon::Note });
}

} // namespace Presenter

ScopedPresenter::ScopedPresenter(Presenter::Handler handler)
    : Scoped(Presenter::handlerSeam(), std::move(handler))
{
}
