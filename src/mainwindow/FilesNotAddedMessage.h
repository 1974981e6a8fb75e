#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The intake's one message about the files that give no row: those that look like pictures but could not be read,
// and those whose names are not valid UTF-8. Every file is named, in a list that scrolls however many there are.
namespace FilesNotAddedMessage {

struct Text
{
    QString Message; // the header, a blank line, and what the listed files have in common
    QString Details; // every name, one a line, the pictures first
};

// Nothing (empty texts) when both lists are empty.
Text Compose(const QStringList& notAddedPictures, const QStringList& unreadableNames);
// Shows the message beside the window, unless there is nothing to tell; does not wait for it to be read.
void Show(const QStringList& notAddedPictures, const QStringList& unreadableNames, QWidget* window);

} // namespace FilesNotAddedMessage
