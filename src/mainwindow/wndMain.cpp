#include "mainwindow/wndMain.h"

#include "shell/menuMain.h"

#include <QListWidget>
#include <QVBoxLayout>

wndMain::wndMain()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tarnwick"));
    resize(650, 600);
    m_list = new QListWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    menuMain::Instance().AttachTo(this);
}

void wndMain::ConfigureControls()
{
}

void wndMain::AddNewItem(const FolderItem& item)
{
    m_items << item;
    m_list->addItem(item.NativePath());
}
