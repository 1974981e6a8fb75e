/*
 * Builds the modal warning for a system older than the program supports and connects its two ways
 * out. Continue closes the window, and Close stores the check box. Quit calls the exit function
 * installed in the seam or, without one, ends the process directly; that path does not pass
 * through Close, so a change to the box is kept only by closing.
 */
#include "online/wndSuggestUpgrade.h"

#include "foundation/App.h"
#include "foundation/CorePreferences.h"
#include "graphics/ui/PlainLabel.h"
#include "ui/controls/ApplicationIconCanvas.h"
#include "ui/windows/CheckboxVBK.h"
#include "ui/windows/DialogKeys.h"

#include <QLabel>
#include <QPushButton>

#include <cstdlib>

namespace {

[[noreturn]] void exitAtOnce(int code)
{
    // Skips static destructors and atexit handlers, so nothing that has to be saved may rely on
    // them.
    std::_Exit(code);
}

Seam<wndSuggestUpgrade::ExitProcess>& quitSeam()
{
    static Seam<wndSuggestUpgrade::ExitProcess> seam;
    return seam;
}

const QString kShowWarning = QStringLiteral("ShowUnsupportedWarning");

} // namespace

wndSuggestUpgrade::wndSuggestUpgrade()
    : WindowVBK(WindowRegistry::MovableModal)
{
    setWindowTitle(App::BundleName());
    resize(480, 156);
    SetResizeableVBK(false);
    canIcon = new ApplicationIconCanvas(this);
    canIcon->setGeometry(20, 20, 64, 64);
    lblMessage = new PlainLabel(QStringLiteral("This system is older than %1 supports. The program may not work "
                                               "properly; please upgrade your system.")
                                    .arg(App::BundleName()),
        this);
    lblMessage->setGeometry(104, 20, 356, 48);
    lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblMessage->setWordWrap(true);
    chkShowWarning = new CheckboxVBK(QStringLiteral("Show this warning at launch"), this);
    chkShowWarning->setGeometry(104, 74, 356, 20);
    chkShowWarning->SetValue(CorePreferences::GetPrefsBoolValue(kShowWarning));
    btnQuit = new QPushButton(QStringLiteral("Quit"), this);
    btnQuit->setGeometry(260, 112, 90, 24);
    btnContinue = new QPushButton(QStringLiteral("Continue"), this);
    btnContinue->setGeometry(370, 112, 90, 24);
    btnContinue->setDefault(true);
    connect(btnQuit, &QPushButton::clicked, this, [] {
        // A null pointer selects exitAtOnce. An installed function may return, and the window then
        // stays open.
        const ExitProcess exitProcess = quitSeam().Get();
        (exitProcess ? exitProcess : exitAtOnce)(0);
    });
    connect(btnContinue, &QPushButton::clicked, this, [this] { close(); });
}

wndSuggestUpgrade::ScopedExitProcess::ScopedExitProcess(ExitProcess exitProcess)
    : Scoped(quitSeam(), exitProcess)
{
}

void wndSuggestUpgrade::keyPressEvent(QKeyEvent* event)
{
    // Continue is passed for both buttons, so this key handling is never given Quit; keys it does
    // not take go to the base window.
    if (!DialogKeys::Press(event, btnContinue, btnContinue))
        WindowVBK::keyPressEvent(event);
}

void wndSuggestUpgrade::Close()
{
    CorePreferences::SetPrefsValue(kShowWarning, chkShowWarning->Value());
}
