#include "ui/controls/TextControlSupport.h"

#include "platform/Clock.h"
#include "platform/Speech.h"

#include <QKeyEvent>
#include <QMenu>

namespace TextControlSupport {

QString KeyText(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Enter:
        return QString(QChar(3));
    case Qt::Key_Backspace:
        return QString(QChar(8));
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QString(QChar(9));
    case Qt::Key_Return:
        return QString(QChar(13));
    case Qt::Key_Escape:
        return QString(QChar(27));
    case Qt::Key_Left:
        return QString(QChar(28));
    case Qt::Key_Right:
        return QString(QChar(29));
    case Qt::Key_Up:
        return QString(QChar(30));
    case Qt::Key_Down:
        return QString(QChar(31));
    case Qt::Key_Delete:
        return QString(QChar(127));
    case Qt::Key_Home:
        return QString(QChar(1));
    case Qt::Key_End:
        return QString(QChar(4));
    case Qt::Key_PageUp:
        return QString(QChar(11));
    case Qt::Key_PageDown:
        return QString(QChar(12));
    default:
        return event->text();
    }
}

bool IsCommandKey(const QKeyEvent* event)
{
    return event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
}

bool ClaimShortcut(QEvent* event, std::initializer_list<QKeySequence::StandardKey> keys)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    for (const QKeySequence::StandardKey standard : keys) {
        if (key->matches(standard)) {
            event->accept();
            return true;
        }
    }
    return false;
}

bool MouseDownVBK(double& lastMouseDownTicks, const std::function<bool(int, int)>& mouseDown,
    const std::function<void(int, int)>& doubleClick, QPoint at)
{
    const double previous = lastMouseDownTicks;
    lastMouseDownTicks = double(Clock::Ticks());
    if (mouseDown && mouseDown(at.x(), at.y()))
        return true;
    // 0 is no press yet and -1 a pair just completed: neither can be the first click of a double click.
    if (previous > 0 && lastMouseDownTicks - previous <= 60) {
        if (doubleClick)
            doubleClick(at.x(), at.y());
        lastMouseDownTicks = -1;
    }
    return false;
}

int TrailingLineEndingLength(const QString& text)
{
    if (text.endsWith(QLatin1String("\r\n")))
        return 2;
    if (text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n')))
        return 1;
    return 0;
}

void ReplaceThroughSelection(const std::function<QString()>& text,
    const std::function<void(int, int, const QString&)>& replace, const QString& find, const QString& replacement,
    bool all)
{
    if (find.isEmpty())
        return;
    int from = 0;
    for (;;) {
        const int p = text().indexOf(find, from, Qt::CaseInsensitive);
        if (p < 0)
            return;
        replace(p, int(find.length()), replacement);
        if (!all)
            return;
        from = p + int(replacement.length());
    }
}

void StartSpeaking(const QString& selected, const QString& text)
{
    Speech::Speak(selected.isEmpty() ? text : selected, true);
}

void StopSpeaking()
{
    Speech::Speak(QStringLiteral(" "), true);
}

static Seam<PopUpHandler>& popUpSeam()
{
    static Seam<PopUpHandler> seam;
    return seam;
}

QAction* PopUp(QMenu& menu, QPoint globalPos)
{
    const PopUpHandler handler = popUpSeam().Get();
    if (!handler)
        return menu.exec(globalPos);
    QAction* chosen = handler(menu, globalPos);
    if (chosen)
        chosen->trigger();
    return chosen;
}

} // namespace TextControlSupport

ScopedPopUpHandler::ScopedPopUpHandler(TextControlSupport::PopUpHandler handler)
    : Scoped(TextControlSupport::popUpSeam(), std::move(handler))
{
}
