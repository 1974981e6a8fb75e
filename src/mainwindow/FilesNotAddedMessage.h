#pragma once

#include "mainwindow/ImageIntake.h"

#include <QPointer>
#include <QSet>
#include <QString>

class MsgBoxWindow;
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

// The message of one window's intakes, in front of that window: what a later intake tells while it is open joins it
// (its names after those told, each file once, and each file listed already counted once), so that no count is hidden
// under another message, and none goes behind the window when the window is raised.
class Shown
{
public:
    // Shows the message, or grows the open one, unless there is nothing to tell; does not wait for it to be read.
    void Tell(const ImageIntake::NotAdded& notAdded, QWidget* window);

private:
    QPointer<MsgBoxWindow> m_box;
    ImageIntake::NotAdded m_told; // what the open box says
    QSet<QString> m_toldPaths; // the paths m_told names, of every kind
};

} // namespace FilesNotAddedMessage
