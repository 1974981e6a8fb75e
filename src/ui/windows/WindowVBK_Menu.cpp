/*
 * Connects the standard Window, File and View menu items to the window. One pass turns on the
 * items this window can answer; a chosen item then arrives by name and is matched to a virtual
 * handler, so a subclass can replace a single action. The toolbar actions ask GetToolbarVBK afresh
 * each time and keep no state of their own.
 */
#include "ui/windows/WindowVBK.h"

#include "ui/windows/WindowMenuItems.h"
#include "ui/windows/WindowToolbarVBK.h"

#include <QAction>

void WindowVBK::Event_EnableMenuItems()
{
    // Only turns items on: a false `can` leaves the item as it was, and an item that is not found
    // is skipped.
    const auto enableWhen = [](bool can, const char* name) {
        if (!can)
            return;
        if (QAction* item = WindowMenuItems::Item(QString::fromLatin1(name)))
            item->setEnabled(true);
    };
    enableWhen(HasMinimizeBoxVBK(), "WindowMinimize");
    enableWhen(HasMaximizeBoxVBK(), "WindowZoom");
    enableWhen(HasCloseBoxVBK(), "FileClose");
    if (WindowToolbarVBK* toolbar = GetToolbarVBK()) {
        if (QAction* item = WindowMenuItems::Item(QStringLiteral("ViewHideShowToolbar"))) {
            item->setText(toolbar->Visible() ? QStringLiteral("Hide Toolbar") : QStringLiteral("Show Toolbar"));
            item->setEnabled(true);
        }
        if (QAction* item = WindowMenuItems::Item(QStringLiteral("ViewCustomizeToolbar"));
            item && toolbar->IsCustomizable()) {
            item->setVisible(true);
            item->setEnabled(true);
        }
    }
    EnableMenuItems();
}

bool WindowVBK::HandleMenuItem(const QString& itemName)
{
    using Handler = bool (WindowVBK::*)();
    // Calls through these member pointers are still virtual, so a subclass's override runs.
    static const std::pair<const char*, Handler> handlers[] = {
        { "WindowMinimize", &WindowVBK::WindowMinimize_Action },
        { "WindowZoom", &WindowVBK::WindowZoom_Action },
        { "FileClose", &WindowVBK::FileClose_Action },
        { "ViewHideShowToolbar", &WindowVBK::ViewHideShowToolbar_Action },
        { "ViewCustomizeToolbar", &WindowVBK::ViewCustomizeToolbar_Action },
    };
    for (const auto& [name, handler] : handlers)
        if (itemName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return (this->*handler)();
    return false;
}

bool WindowVBK::WindowMinimize_Action()
{
    MinimizeVBK();
    return true;
}

bool WindowVBK::WindowZoom_Action()
{
    if (IsMaximizedVBK)
        showNormal();
    else
        MaximizeVBK();
    return true;
}

// close() goes through closeEvent, where CancelClose can refuse; true means the command was taken,
// not that the window closed.
bool WindowVBK::FileClose_Action()
{
    close();
    return true;
}

bool WindowVBK::ViewHideShowToolbar_Action()
{
    if (WindowToolbarVBK* toolbar = GetToolbarVBK())
        toolbar->SetVisible(!toolbar->Visible());
    return true;
}

bool WindowVBK::ViewCustomizeToolbar_Action()
{
    if (WindowToolbarVBK* toolbar = GetToolbarVBK())
        toolbar->ShowCustomizationSheet();
    return true;
}
