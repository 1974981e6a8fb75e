#pragma once

#include <QString>

class QWidget;
class ccMsgBox;

// The program's own message box: the application icon, a bold header, a body and "OK". The text before the first
// blank line is the header, the rest the body; the window's height fits the text.
namespace CoreApplication {

// A new box on every call. `modal`: returns when the box has been dismissed (waiting through ModalSession).
// `asSheet`: attached to `parentWindow` (ignored without one). `doubleQuotes`: apostrophes are shown as double
// quotation marks.
void MsgBoxVBK(const QString& message, bool doubleQuotes, bool modal, bool asSheet, QWidget* parentWindow);
// Fills the pane's labels, lays it out and sets the height of the window that holds it.
void MsgBoxVBK_Setup(ccMsgBox* box, const QString& message, bool doubleQuotes);

// The header and body of a message: line ends made uniform, split at the first blank line.
struct MsgBoxText
{
    QString Header;
    QString Body;
};
MsgBoxText SplitMsgBoxText(const QString& message, bool doubleQuotes);

// The pane's vertical layout in points, from the best heights of the header and body texts.
struct MsgBoxLayout
{
    bool HeaderVisible = true;
    int HeaderHeight = 0;
    int DescriptionTop = 0;
    int DescriptionHeight = 0;
    int ButtonTop = 0;
    int WindowHeight = 0;
};
MsgBoxLayout LayoutMsgBox(bool headerEmpty, int headerBestHeight, int bodyBestHeight);

} // namespace CoreApplication
