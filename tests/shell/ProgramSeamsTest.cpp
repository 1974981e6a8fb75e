#include "support/TestSupport.h"

#include "files/FileIcons.h"
#include "files/FilePanel.h"
#include "graphics/ExtensionGraphics.h"
#include "graphics/ui/FileDialogBackend.h"
#include "graphics/ui/KeyboardAccess.h"
#include "online/SoftwareUpdatePane.h"
#include "online/VelbrookUpdates.h"
#include "online/WebNotices.h"
#include "platform/FolderItemFaults.h"
#include "platform/Presenter.h"
#include "platform/ShortDateFormat.h"
#include "platform/ShowURL.h"
#include "platform/SystemBeep.h"
#include "platform/SystemLog.h"
#include "run/wndProgress.h"
#include "shell/CoreApplication.h"
#include "shell/PlainMessageBox.h"
#include "shell/ProgramSeams.h"
#include "shell/ShellHooks.h"
#include "ui/controls/TextControlSupport.h"
#include "ui/controls/TextFieldUndo.h"
#include "ui/windows/ColorChooser.h"
#include "ui/windows/ControlHeightChecks.h"
#include "ui/windows/MenuPopup.h"
#include "ui/windows/ModalSession.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Each check takes the seam's part out through its setter, looks at it and puts it back.

// The part is the given real function.
template <typename Fn, typename Real> bool holds(Fn (*set)(Fn), Real* real)
{
    Fn current = set(Fn());
    const auto* target = current.template target<Real*>();
    const bool same = target && *target == real;
    set(std::move(current));
    return same;
}

// The seam is empty, which makes it use the desktop's own part (the toolkit's dialog, event loop, menu...).
template <typename Fn> bool keepsDesktopPart(Fn (*set)(Fn))
{
    Fn current = set(Fn());
    const bool empty = !current;
    set(std::move(current));
    return empty;
}

// Some part is installed (the real part is a closure over a window class, so it cannot be compared).
template <typename Fn> bool filled(Fn (*set)(Fn))
{
    return !keepsDesktopPart(set);
}

struct SeamCase
{
    const char* name;
    std::function<bool()> real;
};

bool shellHooksFilled()
{
    const ShellHooks& h = Shell::Hooks();
    // OpenWindows is left empty on purpose: its default, the window list, is the program's.
    return h.BugReporterInitialize && h.CrashLogCheck && h.HandleCrash && h.RunInitialSetup && h.ShowPreferencesWindow
        && h.ShowSuggestUpgrade && h.CreateWebNoticeChecker && h.ConfigureSU && h.ShowCheckForUpdates
        && h.SetAutomaticChecking && h.AskToRate && h.CheckForWebNotices && h.HideOnlineHelpItems
        && h.CreateBusinessMenu && h.CreatePresetsMenu && h.ShowInteractiveBugReporter && h.NewMainWindow
        && h.IsMainWindow && h.AddNewItem;
}

bool noticeWindowsFilled()
{
    WebNotices::NoticeWindows current = WebNotices::SetNoticeWindows({});
    const bool both = current.Open && current.IsOpen;
    WebNotices::SetNoticeWindows(std::move(current));
    return both;
}

// Seams whose setter has no previous value to answer (the clock, the list's modifier and picture sources, the
// activity source, the exit routines) fall back to their real part by themselves and are not listed.
const SeamCase kSeams[] = {
    { "file panels", [] { return holds(&FilePanel::SetBackend, &FileDialogBackend::Run); } },
    { "message boxes", [] { return holds(&Presenter::SetHandler, &PlainMessageBox); } },
    { "beep", [] { return holds(&SystemBeep::SetHandler, &QApplication::beep); } },
    { "keyboard access", [] { return holds(&KeyboardAccess::SetSource, &CoreApplication::ButtonsAcceptFocus); } },
    { "file icons", [] { return holds(&ExtensionGraphics::SetIconSource, &FolderItemExtension::IconVBK); } },
    { "update window", [] { return filled(&VelbrookUpdates::SetUpdateWindowOpener); } },
    { "notice windows", noticeWindowsFilled },
    { "shell entry points", shellHooksFilled },
    { "modal sessions", [] { return keepsDesktopPart(&ModalSession::SetRunner); } },
    { "pop-up menus", [] { return keepsDesktopPart(&MenuPopup::SetRunner); } },
    { "text pop-up menus", [] { return keepsDesktopPart(&TextControlSupport::SetPopUpHandler); } },
    { "colour picker", [] { return keepsDesktopPart(&ColorChooser::SetRunner); } },
    { "URL opener", [] { return keepsDesktopPart(&SetShowURLOpener); } },
    { "URL field opener", [] { return keepsDesktopPart(&TextFieldUndo::SetURLOpener); } },
    { "update panes", [] { return keepsDesktopPart(&SoftwareUpdatePanes::SetProvider); } },
    { "batch worker", [] { return keepsDesktopPart(&wndProgress::SetWorkerFactory); } },
    { "Option key", [] { return keepsDesktopPart(&ControlHeightChecks::SetOptionKeyProbe); } },
    { "short date format", [] { return keepsDesktopPart(&ShortDateFormat::SetSource); } },
    { "system log", [] { return keepsDesktopPart(&SystemLog::SetSink); } },
    { "file faults", [] { return keepsDesktopPart(&FolderItemFaults::SetHook); } },
};

} // namespace

TEST(ProgramSeams, EverySeamHoldsItsRealPartAfterTheWiring)
{
    InstallProgramSeams();
    for (const SeamCase& seam : kSeams)
        EXPECT_TRUE(seam.real()) << seam.name;
}

// The program's panels are the toolkit's file dialogs, shown and waited on: a folder request is answered by the
// person at the dialog, not cancelled before anyone sees it.
TEST(ProgramSeams, AFolderRequestShowsTheToolkitDialog)
{
    InstallProgramSeams();
    const TestSupport::TempDir folder;
    QString shownTitle;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            shownTitle = dialog->windowTitle();
            dialog->selectFile(folder.path());
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
    answer.start(10);

    FilePanel::Request request;
    request.kind = FilePanel::Request::Kind::Open;
    request.canChooseFiles = false;
    request.canChooseDirectories = true;
    request.title = QStringLiteral("Choose a Folder");
    request.directoryURL = QUrl::fromLocalFile(folder.path()).toString();
    const FilePanel::Result result = FilePanel::Run(request);

    EXPECT_EQ(shownTitle, QStringLiteral("Choose a Folder"));
    ASSERT_EQ(result.code, 1);
    ASSERT_EQ(result.files.size(), 1);
    EXPECT_EQ(result.files.first().NativePath(), folder.path());
}
