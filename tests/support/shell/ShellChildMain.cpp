// A program built on the shell like the real one, for tests that need a process of their own: it reports on
// stdout what reaches its main window and its crash path. TARNWICK_CHILD_CRASH=event|worker|terminate makes the
// opening of the main window fail in that way.
#include "foundation/ThreadVBK.h"
#include "job/CoreEngine.h"
#include "shell/ProgramMain.h"
#include "shell/ShellHooks.h"

#include <QWidget>

#include <cstdio>
#include <stdexcept>

namespace {

void say(const QString& line)
{
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

class ThrowingWorker : public ThreadVBK
{
protected:
    void RunBody() override { throw std::runtime_error("worker failed"); }
};

void failAsAsked()
{
    const QByteArray mode = qgetenv("TARNWICK_CHILD_CRASH");
    if (mode == "event")
        throw std::runtime_error("event failed");
    if (mode == "worker")
        std::make_shared<ThrowingWorker>()->Run();
    if (mode == "terminate")
        std::terminate();
}

} // namespace

int main(int argc, char** argv)
{
    ShellHooks& hooks = Shell::Hooks();
    hooks.NewMainWindow = [] {
        auto* window = new QWidget;
        window->setObjectName(QStringLiteral("main"));
        // The window edits the current preset, which the preference store's load must have brought in.
        say(CoreEngine::GetCurrentPreset() ? QStringLiteral("main window") : QStringLiteral("no preset"));
        failAsAsked();
        return window;
    };
    hooks.IsMainWindow = [](const QWidget* window) { return window->objectName() == QLatin1String("main"); };
    hooks.AddNewItem = [](QWidget*, const FolderItem& item) { say(QStringLiteral("item: ") + item.NativePath()); };
    hooks.HandleCrash = [](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            say(QStringLiteral("crash: ") + QString::fromUtf8(e.what()));
        }
    };
    return ProgramMain(argc, argv);
}
