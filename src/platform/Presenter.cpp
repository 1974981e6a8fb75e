#include "platform/Presenter.h"

#include "platform/SystemLog.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <mutex>

namespace Presenter {

namespace {
std::mutex g_mutex;
Handler g_handler;

int present(const MessageRequest& request)
{
    Handler handler;
    {
        std::lock_guard lock(g_mutex);
        handler = g_handler;
    }
    if (handler)
        return handler(request);
    SystemLog::Log(request.explanation.isEmpty() ? request.message : request.message + " " + request.explanation);
    return 0;
}
} // namespace

int Show(const MessageRequest& request)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return present(request);
    int answer = 0;
    QMetaObject::invokeMethod(
        app, [&] { answer = present(request); }, Qt::BlockingQueuedConnection);
    return answer;
}

int ShowMessage(const QString& message, const QString& explanation)
{
    return Show(MessageRequest { message, explanation, {}, Icon::Note });
}

Handler SetHandler(Handler handler)
{
    std::lock_guard lock(g_mutex);
    Handler old = std::move(g_handler);
    g_handler = std::move(handler);
    return old;
}

} // namespace Presenter
