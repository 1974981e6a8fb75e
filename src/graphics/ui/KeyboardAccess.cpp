#include "graphics/ui/KeyboardAccess.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace KeyboardAccess {
namespace {
std::function<bool()> g_source;
} // namespace

bool ButtonsAcceptFocus()
{
    if (g_source)
        return g_source();
    return QGuiApplication::styleHints()->tabFocusBehavior() == Qt::TabFocusAllControls;
}

std::function<bool()> SetSource(std::function<bool()> source)
{
    std::swap(g_source, source);
    return source;
}

} // namespace KeyboardAccess
