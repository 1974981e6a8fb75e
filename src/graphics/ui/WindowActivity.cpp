#include "graphics/ui/WindowActivity.h"

#include <QWidget>

namespace WindowActivity {
namespace {
std::function<bool(const QWidget*)> g_source;
} // namespace

bool IsActive(const QWidget* control)
{
    if (!control)
        return false;
    if (g_source)
        return g_source(control);
    return control->isActiveWindow();
}

void SetSource(std::function<bool(const QWidget*)> source)
{
    g_source = std::move(source);
}

} // namespace WindowActivity
