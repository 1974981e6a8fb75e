#pragma once

#include <QString>

class QWidget;

// Copy in a message: the text selected in it when there is some, else the whole message. A message may name an
// address or files that the person is asked to use elsewhere, and the toolkit's own boxes copy nothing unless a
// label's text is selected first.
namespace MessageCopy {

// Answers Copy (Ctrl+C) wherever the focus is in the window, among the widgets it holds now; in place of the message
// installed before, when the window's message changes.
void Install(QWidget* window, const QString& wholeMessage);

} // namespace MessageCopy
