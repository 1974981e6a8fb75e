#pragma once

#include "platform/Seam.h"

#include <QString>
#include <QStringList>

#include <functional>

// The one way modal UI (message boxes and the like) is shown. The window layer installs a handler that runs the
// dialog; tests install one that records the request and answers it. Called from a worker thread, the request is
// carried to the GUI thread and the caller waits for the answer.
namespace Presenter {

enum class Icon { Note, Caution, Stop };

struct MessageRequest
{
    QString message; // the bold first line
    QString explanation; // the smaller text below it, may be empty
    QStringList buttons; // first is the default; empty means a single "OK"
    Icon icon = Icon::Note;
};

using Handler = std::function<int(const MessageRequest&)>;

// Shows the request and returns the index of the chosen button. Without a handler the request is logged and the
// default button (0) is the answer.
int Show(const MessageRequest& request);
int ShowMessage(const QString& message, const QString& explanation = {});

} // namespace Presenter

// Puts a handler in for the life of this object: the program's message boxes, or a test's recorder.
class ScopedPresenter : Seam<Presenter::Handler>::Scoped
{
public:
    explicit ScopedPresenter(Presenter::Handler handler);
};
