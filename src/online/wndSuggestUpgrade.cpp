#include "online/wndSuggestUpgrade.h"

#include "foundation/App.h"
#include "foundation/CorePreferences.h"
#include "ui/windows/CheckboxVBK.h"

#include <QLabel>
#include <QPushButton>

#include <cstdlib>

namespace {

[[noreturn]] void exitAtOnce(int code)
{
    std::_Exit(code);
}

wndSuggestUpgrade::ExitProcess g_exit = exitAtOnce;

const QString kShowWarning = QStringLiteral("ShowUnsupportedWarning");

} // namespace

wndSuggestUpgrade::wndSuggestUpgrade()
    : WindowVBK(WindowRegistry::MovableModal)
{
    setWindowTitle(App::BundleName());
    resize(440, 170);
    lblMessage = new QLabel(QStringLiteral("This system is older than %1 supports. The program may not work "
                                           "properly; please upgrade your system.")
                                .arg(App::BundleName()),
        this);
    lblMessage->setGeometry(20, 20, 400, 60);
    lblMessage->setWordWrap(true);
    chkShowWarning = new CheckboxVBK(QStringLiteral("Show this warning at launch"), this);
    chkShowWarning->setGeometry(20, 90, 400, 20);
    chkShowWarning->SetValue(CorePreferences::GetPrefsBoolValue(kShowWarning));
    btnQuit = new QPushButton(QStringLiteral("Quit"), this);
    btnQuit->setGeometry(230, 126, 90, 24);
    btnContinue = new QPushButton(QStringLiteral("Continue"), this);
    btnContinue->setGeometry(330, 126, 90, 24);
    btnContinue->setDefault(true);
    connect(btnQuit, &QPushButton::clicked, this, [] { g_exit(0); });
    connect(btnContinue, &QPushButton::clicked, this, [this] { close(); });
}

wndSuggestUpgrade::ExitProcess wndSuggestUpgrade::SetExitProcess(ExitProcess exitProcess)
{
    const ExitProcess previous = g_exit;
    g_exit = exitProcess ? exitProcess : exitAtOnce;
    return previous;
}

void wndSuggestUpgrade::Close()
{
    CorePreferences::SetPrefsValue(kShowWarning, chkShowWarning->Value());
}
