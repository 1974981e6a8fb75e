#pragma once

#include "platform/FolderItem.h"
#include "ui/windows/WindowVBK.h"

#include <QList>

class QListWidget;

// The main window, for now a plain window that lists the files and folders handed to it.
class wndMain : public WindowVBK
{
    Q_OBJECT
public:
    wndMain();

    void ConfigureControls();
    void AddNewItem(const FolderItem& item);

    const QList<FolderItem>& Items() const { return m_items; }

private:
    QList<FolderItem> m_items;
    QListWidget* m_list;
};
