/*
 * Puts a stored text on the clipboard when a Copy key press reaches a widget that has no selection
 * of its own. Install hangs one event filter on the window and on the widgets then inside it; the
 * filter is the window's child, so it is destroyed with it.
 */
#include "shell/MessageCopy.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>

#include <utility>

namespace MessageCopy {
namespace {

// Whether the widget holds a selection of its own, which its own Copy takes.
bool hasSelection(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->hasSelectedText();
    // Text fields answer this query with their selected text; a widget that does not support it
    // gives an invalid value, which reads as empty.
    return !widget->inputMethodQuery(Qt::ImCurrentSelection).toString().isEmpty();
}

class CopyFilter : public QObject
{
public:
    CopyFilter(QObject* parent, QString text)
        : QObject(parent)
        , m_text(std::move(text))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
            return false;
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (!widget || hasSelection(widget))
            return false;
        QGuiApplication::clipboard()->setText(m_text);
        return true;
    }

private:
    QString m_text;
};

} // namespace

void Install(QWidget* window, const QString& wholeMessage)
{
    const QString name = QStringLiteral("MessageCopy");
    // Deleting the old filter also detaches it from every widget it watched. Without this, both
    // filters would stay installed, and the name is how the next call finds it.
    delete window->findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
    auto* filter = new CopyFilter(window, wholeMessage);
    filter->setObjectName(name);
    window->installEventFilter(filter);
    for (QWidget* child : window->findChildren<QWidget*>())
        child->installEventFilter(filter);
}

} // namespace MessageCopy
