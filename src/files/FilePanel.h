#pragma once

#include "platform/Seam.h"

#include "platform/FolderItem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// The seam between the file-system library and the toolkit's file dialogs: the library describes the panel it
// wants and how to run it, a backend (the window layer's, or a test's) shows it modally and reports the outcome.
namespace FilePanel {

struct Request
{
    enum class Kind { Open, Save };
    // Plain: as the panel is. ForTypes: only files of the types may be chosen. ForDirectory: opened on the folder
    // (which need not exist) with the file name proposed, and the types as with ForTypes.
    enum class RunForm { Plain, ForTypes, ForDirectory };

    Kind kind = Kind::Open;
    // Open panels.
    bool canChooseDirectories = true;
    bool canChooseFiles = true;
    bool resolvesAliases = true;
    bool allowsMultipleSelection = false;
    // Save panels.
    bool canSelectHiddenExtension = false;
    std::optional<QString> nameFieldStringValue;
    std::optional<QStringList> allowedFileTypes; // extensions without their dot
    // Both.
    bool allowsOtherFileTypes = false; // "All Files" is offered beside the types
    bool canCreateDirectories = false;
    QString typesName; // what the types are offered as; empty: "Allowed files"
    bool showsHiddenFiles = false;
    bool treatsFilePackagesAsDirectories = false;
    std::optional<QString> title; // unset: the panel's own
    std::optional<QString> message; // the text inside the panel; unset: none
    QString prompt; // the confirm button's text
    QString directoryURL; // a folder's file:// URL; empty: not set
    // The window that asked for the panel, which holds it; none: the panel is a window of its own.
    QWidget* window = nullptr;

    RunForm runForm = RunForm::Plain;
    FolderItem runDirectory;
    QString runFileName;
    QStringList runTypes; // extensions without their dot
};

struct Result
{
    int code = 0; // 1: confirmed; anything else: cancelled
    QList<FolderItem> files; // in the panel's order
};

using Backend = std::function<Result(const Request&)>;

// Shows the panel through the installed backend. Without one nothing is shown and the answer is a cancel.
Result Run(const Request& request);
} // namespace FilePanel

// Puts a backend in for the life of this object: the program's panels, or a test's answers.
class ScopedFilePanel : Seam<FilePanel::Backend>::Scoped
{
public:
    explicit ScopedFilePanel(FilePanel::Backend backend);
};
