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

void SetSource(std::function<bool()> source)
{
    g_source = std::move(source);
}

} // namespace KeyboardAccess
