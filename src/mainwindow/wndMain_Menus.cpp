/*
 * Answers the main window's menu item for choosing images, matching its name without regard to
 * case, and leaves other names to WindowVBK.
 */
#include "mainwindow/wndMain.h"

#include <QAction>

bool wndMain::HandleMenuItem(const QString& itemName)
{
    if (itemName.compare(QLatin1String("FileChooseImages"), Qt::CaseInsensitive) == 0)
        return _FileChooseImages_Action();
    return WindowVBK::HandleMenuItem(itemName);
}

bool wndMain::_FileChooseImages_Action()
{
    PickAddImages(false);
    return true;
}

void wndMain::EnableMenuItems()
{
    if (QAction* item = FileChooseImages())
        item->setEnabled(true);
}
