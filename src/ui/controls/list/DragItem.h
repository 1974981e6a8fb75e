#pragma once

#include "platform/FolderItem.h"

#include <QList>
#include <QString>

// The framework's DragItem: what a drag carries (text, files) and where it is, in the control's coordinates.
// The files are walked with FolderItemAvailable / FolderItem / NextItem, as the framework does.
class DragItem
{
public:
    DragItem() = default;
    DragItem(QList<::FolderItem> files, int x, int y)
        : X(x)
        , Y(y)
        , m_files(std::move(files))
    {
    }

    QString Text;
    int X = 0;
    int Y = 0;

    bool FolderItemAvailable() const { return m_current < m_files.size(); }
    ::FolderItem FolderItem() const { return FolderItemAvailable() ? m_files[m_current] : ::FolderItem(); }
    // Moves to the next file; false when there is none.
    bool NextItem()
    {
        if (m_current < m_files.size())
            ++m_current;
        return FolderItemAvailable();
    }
    const QList<::FolderItem>& Files() const { return m_files; }

private:
    QList<::FolderItem> m_files;
    qsizetype m_current = 0;
};
