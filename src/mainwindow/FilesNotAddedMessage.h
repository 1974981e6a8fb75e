#pragma once

#include "mainwindow/ImageIntake.h"

#include <QString>

class QWidget;

// The intake's one message about the files that give no row: those that look like pictures but could not be read,
// those whose names are not valid UTF-8, the paths and folders that could not be opened (each with the system's
// reason after it), and how many were in the list already. Every file that could not be added is
// named, in a list that scrolls however many there are.
namespace FilesNotAddedMessage {

struct Text
{
    QString Message; // the header, a blank line, and what the listed files have in common
    QString Details; // every name, one a line, in that order, a blank line between two kinds
};

// Nothing (empty texts) when there is nothing to tell.
Text Compose(const ImageIntake::NotAdded& notAdded);
// Shows the message beside the window, unless there is nothing to tell; does not wait for it to be read.
void Show(const ImageIntake::NotAdded& notAdded, QWidget* window);

} // namespace FilesNotAddedMessage
