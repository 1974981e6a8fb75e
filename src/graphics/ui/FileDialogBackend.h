#pragma once

#include "files/FilePanel.h"

#include <memory>

class QFileDialog;
class QWidget;

// The window layer's panels: QFileDialog set up from the library's panel requests. Main thread.
//
// Where files and folders must both be choosable (or several folders), the toolkit's own dialog is used, since the
// desktop's native dialogs choose one kind only; there the confirm button chooses a selected folder instead of
// entering it (a double click still enters it). Every panel of folders is the toolkit's dialog too, so that Return
// in it chooses what its confirm button chooses. Open panels never rename or delete anything.
namespace FileDialogBackend {

// The dialog of a request, set up but not shown.
std::unique_ptr<QFileDialog> MakeDialog(const FilePanel::Request& request, QWidget* parent = nullptr);
// The outcome of a closed dialog.
FilePanel::Result ResultOf(const QFileDialog& dialog);
// Shows the dialog of the request modally and reports how it was closed.
FilePanel::Result Run(const FilePanel::Request& request);

} // namespace FileDialogBackend
