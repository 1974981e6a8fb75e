// Two applications, one after the other, in one process (as the tests make them): the first sets the state that
// belongs to an application (the lists' selection colours, the quit sequence's flag, the Quit keys' command, a
// pending animation), the second looks for it. Prints a line for each state the second found left over; exits 0.
#include "shell/QuitKeys.h"
#include "ui/controls/animation/AKCore.h"
#include "ui/controls/animation/AKMoveTask.h"
#include "ui/controls/list/ListAppearance.h"
#include "ui/windows/WindowVBK.h"

#include <QApplication>

#include <cstdio>
#include <memory>

namespace {

const Color kDark(0x123456);

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

class ClosingWindow : public WindowVBK
{
public:
    bool toldQuitting = false;

protected:
    bool CancelClose(bool appQuitting) override
    {
        toldQuitting = appQuitting;
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    std::weak_ptr<int> quitCommand;
    std::weak_ptr<AKTask> animation;
    {
        QApplication first(argc, argv);
        ListAppearance::SetHighlightColors(kDark, kDark);
        WindowVBK::SetAppQuittingVBK(true);
        const auto captured = std::make_shared<int>(0);
        quitCommand = captured;
        QuitKeys::Install(QKeySequence(QStringLiteral("Ctrl+Q")), [captured] {});
        QWidget item;
        const std::shared_ptr<AKMoveTask> task = AKCore::NewMoveTask(&item);
        task->Duration = 60;
        AKCore::Run(task);
        animation = task;
    }
    QApplication second(argc, argv);
    if (ListAppearance::DarkHighlightColor() == kDark)
        say("selection colours");
    ClosingWindow window;
    window.close();
    if (window.toldQuitting)
        say("quitting");
    if (!quitCommand.expired())
        say("quit command");
    if (!AKCore::Tasks().empty() || !animation.expired())
        say("animation");
    return 0;
}
