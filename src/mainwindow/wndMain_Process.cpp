#include "mainwindow/wndMain.h"

#include "files/DestinationChooser.h"
#include "files/FolderItemExtension_Panels.h"
#include "foundation/CorePreferences.h"
#include "mainwindow/SourceRow.h"
#include "run/wndProgress.h"
#include "shell/CoreApplication_MsgBox.h"
#include "ui/controls/list/SidebarListbox.h"

namespace {

const QString kLastDestination = QStringLiteral("LastDestination");

// Never the folder the panels last showed, which is where the images were picked.
FolderItem destinationChooserStart()
{
    return DestinationChooser::StartFolder(CorePreferences::GetPrefsStrValue(kLastDestination));
}

} // namespace

void wndMain::cvsUtilityBarStart_Action(int, int)
{
    Process();
}

// Settles the destination and opens the progress sheet over the list's images with the current preset. The run takes
// every file the person added: while some are still being read (the busy wheel turns), the destination is asked for
// at once and the run starts when the last row is listed.
void wndMain::Process()
{
    if (m_runHandOver.Waiting())
        return; // a start is already waiting for the intake
    if (lstFiles()->ListCount() == 0 && m_intake.IsIdle()) {
        TellNoFiles();
        return;
    }
    const FolderItem destination = m_runHandOver.Destination([this] {
        const FolderItem chosen = FolderItemExtension::SelectFolderVBK(
            QStringLiteral("Choose a Destination"), QString(), destinationChooserStart(), this);
        if (!chosen.IsNil())
            CorePreferences::SetPrefsValue(kLastDestination, chosen.NativePath());
        return chosen;
    });
    if (!destination.IsNil())
        m_runHandOver.Start(destination, m_intake.IsIdle());
}

void wndMain::TellNoFiles()
{
    CoreApplication::MsgBoxVBK(QStringLiteral("There were no files to process.\n\nDrop images onto the main window to "
                                              "process before choosing this option."),
        false, true, false, this);
}

void wndMain::StartRun(const FolderItem& destination)
{
    SidebarListbox* list = lstFiles();
    if (list->ListCount() == 0) {
        TellNoFiles();
        return;
    }
    std::vector<std::shared_ptr<FoundItemVBK>> rows;
    rows.reserve(list->ListCount());
    for (int row = 0; row < list->ListCount(); ++row)
        rows.push_back(SourceRow::Item(list->RowTag(row)));
    wndProgress* sheet
        = wndProgress::StartProcessing(this, *m_binding.xPresetRef(), wndProgress::SourcesOf(rows), destination);
    // Left on Start Processing, the focus would take a Return meant for something else as a second run. The run
    // has read the rows' files again: those changed since they were listed have their rows made again.
    connect(sheet, &wndProgress::Ended, this, [this, rows = std::move(rows)] {
        lstFiles()->setFocus(Qt::OtherFocusReason);
        m_changedRows.FilesRead(rows);
    });
}
