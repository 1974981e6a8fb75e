#include "mainwindow/wndMain.h"

#include "files/FolderItemExtension_Panels.h"
#include "foundation/CorePreferences.h"
#include "mainwindow/SourceRow.h"
#include "run/wndProgress.h"
#include "shell/CoreApplication_MsgBox.h"
#include "ui/controls/list/SidebarListbox.h"

void wndMain::cvsUtilityBarStart_Action(int, int)
{
    Process();
}

// Settles the destination and opens the progress sheet over the list's images with the current preset.
void wndMain::Process()
{
    SidebarListbox* list = lstFiles();
    if (list->ListCount() == 0) {
        CoreApplication::MsgBoxVBK(QStringLiteral("There were no files to process.\n\nDrop images onto the main window "
                                                  "to process before choosing this option."),
            false, true, false, nullptr);
        return;
    }
    const QString rememberKey = QStringLiteral("RememberDestination");
    FolderItem destination;
    if (CorePreferences::GetPrefsBoolValue(rememberKey) && SavedDestination)
        destination = *SavedDestination;
    if (destination.IsNil()) {
        destination = FolderItemExtension::SelectFolderVBK(QStringLiteral("Choose a Destination"), QString(), {});
        if (destination.IsNil())
            return;
    }
    if (CorePreferences::GetPrefsBoolValue(rememberKey))
        SavedDestination = destination;

    std::vector<std::shared_ptr<FoundItemVBK>> rows;
    rows.reserve(list->ListCount());
    for (int row = 0; row < list->ListCount(); ++row)
        rows.push_back(SourceRow::Item(list->RowTag(row)));
    wndProgress::StartProcessing(this, *xPresetRef, wndProgress::SourcesOf(rows), destination);
}
