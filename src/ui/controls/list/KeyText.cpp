/*
 * Translates a key press into text, taking the table first and the typed text otherwise. The table
 * ignores modifiers and comes first because arrows type nothing and Enter must stay distinct from
 * Return. Shift+Tab, which Qt reports as Backtab, gives 9 as well.
 */
#include "ui/controls/list/KeyText.h"

#include <QKeyEvent>

QString KeyText(const QKeyEvent& event)
{
    static const struct
    {
        int key;
        char16_t code;
    } table[] = {
        { Qt::Key_Enter, 3 },
        { Qt::Key_Backspace, 8 },
        { Qt::Key_Tab, 9 },
        { Qt::Key_Backtab, 9 },
        { Qt::Key_Return, 13 },
        { Qt::Key_Escape, 27 },
        { Qt::Key_Left, 28 },
        { Qt::Key_Right, 29 },
        { Qt::Key_Up, 30 },
        { Qt::Key_Down, 31 },
        { Qt::Key_Delete, 127 },
        { Qt::Key_Home, 1 },
        { Qt::Key_End, 4 },
        { Qt::Key_PageUp, 11 },
        { Qt::Key_PageDown, 12 },
    };
    for (const auto& entry : table)
        if (event.key() == entry.key)
            return QString(QChar(entry.code));
    return event.text();
}
