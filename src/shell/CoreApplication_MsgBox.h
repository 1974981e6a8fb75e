#pragma once

#include <QString>

class QWidget;
class ccMsgBox;
class MsgBoxWindow;

// The program's own message box: the application icon, a bold header, a body and "OK". The text before the first
// blank line is the header, the rest the body; the window's height fits the text.
namespace CoreApplication {

// A new box on every call. `modal`: returns when the box has been dismissed (waiting through ModalSession), staying
// with `parentWindow`, the window that asked, where there is one. `asSheet`: attached to `parentWindow` (ignored
// without one). `doubleQuotes`: apostrophes are shown as double
// quotation marks.
void MsgBoxVBK(const QString& message, bool doubleQuotes, bool modal, bool asSheet, QWidget* parentWindow);
// Fills the pane's labels, lays it out and sets the height of the window that holds it. Copy (Ctrl+C) in the box
// takes the whole message unless some of its text is selected.
void MsgBoxVBK_Setup(ccMsgBox* box, const QString& message, bool doubleQuotes);

// A box like MsgBoxVBK's (not modal, not a sheet) with `details` in a read-only list under the body: up to
// kDetailsLines lines show, and the list scrolls past them, so that a message naming any number of files stays
// within the screen and names every one. Copy takes the whole message, the details included. The box stays with
// `parentWindow` when there is one, in front of it however often that window is raised.
MsgBoxWindow* MsgBoxWithDetailsVBK(const QString& message, const QString& details, QWidget* parentWindow);
// What the open box says, changed in place: its height fits the new text.
void ChangeMsgBoxWithDetailsVBK(MsgBoxWindow* window, const QString& message, const QString& details);
constexpr int kDetailsLines = 12;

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
    int DetailsTop = 0;
    int DetailsHeight = 0;
    int ButtonTop = 0;
    int WindowHeight = 0;
};
// `detailsHeight`: the height of a details list under the body, 0 for none.
MsgBoxLayout LayoutMsgBox(bool headerEmpty, int headerBestHeight, int bodyBestHeight, int detailsHeight = 0);

} // namespace CoreApplication
