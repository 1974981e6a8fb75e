#pragma once

#include "platform/Seam.h"

#include "ui/windows/WindowVBK.h"

#include <functional>

class ApplicationIconCanvas;
class CheckboxVBK;
class QLabel;
class QPushButton;

// The unsupported-system warning, shown modally at launch. "Quit" ends the process at once with exit code 0;
// "Continue" closes the window. Closing stores the box as "ShowUnsupportedWarning".
class wndSuggestUpgrade : public WindowVBK
{
    Q_OBJECT

public:
    wndSuggestUpgrade();

    ApplicationIconCanvas* canIcon;
    QLabel* lblMessage;
    CheckboxVBK* chkShowWarning;
    QPushButton* btnQuit;
    QPushButton* btnContinue;

    // How "Quit" ends the process (std::_Exit); tests put in their own for the life of a ScopedExitProcess.
    using ExitProcess = void (*)(int code);
    class ScopedExitProcess : Seam<ExitProcess>::Scoped
    {
    public:
        explicit ScopedExitProcess(ExitProcess exitProcess);
    };

protected:
    void Close() override;
    void keyPressEvent(QKeyEvent* event) override;
};
