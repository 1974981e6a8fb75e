#include "mainwindow/wndMain.h"

#include "files/SmartFolderItemVBK.h"
#include "foundation/ThreadPoller.h"
#include "graphics/Graphics.h"
#include "job/CoreEngine.h"
#include "mainwindow/SourceRow.h"
#include "mainwindow/ThreadLocateRows.h"
#include "platform/Convert.h"
#include "ui/controls/list/ListAppearance.h"
#include "ui/controls/list/SidebarListbox.h"

#include <QTimer>

#include <algorithm>

// A row without a thumbnail gets the blank placeholder once; the list keeps it.
PictureVBKRef wndMain::lstFiles_GetCustomRowIcon(int row)
{
    if (lstFiles()->RowPictureRetina(row, false))
        return nullptr;
    return CoreEngine::GetBlankImage(32, 32);
}

// Three lines beside the thumbnail: the file's name in bold, its type, and its size in pixels. The name and type are
// those of the file's last look-up: a paint never looks for a file, since one that has gone can take its whole
// folder to search for. The painted files are looked up again afterwards, off this thread.
bool wndMain::lstFiles_CellTextPaint(Graphics& g, int row, int, int x, int)
{
    const std::shared_ptr<FoundItemVBK> item = SourceRow::Item(lstFiles()->RowTag(row));
    if (!item)
        return true;
    QString name = QStringLiteral("unknown");
    if (item->Item) {
        name = item->Item->GetLastFound().displayName;
        LocateAfterPaint(item->Item);
    }

    g.state.TextFont = QStringLiteral("SmallSystem");
    g.state.TextSize = 0;
    g.state.Bold = true;
    const int wrap = g.Width() - x - 4;
    int top = Convert::DoubleToInt32((lstFiles()->RowHeight() - 3.0 * g.TextHeight()) / 2.0);
    g.DrawString(name, x, top + g.TextAscent(), wrap, true);
    top += g.TextHeight();

    if (!lstFiles()->Selected(row))
        g.state.ForeColor = ListAppearance::DisabledTextColor();
    g.state.Bold = false;
    g.DrawString(item->GetKnownEnglishImageType(), x, top + g.TextAscent(), wrap, true);
    top += g.TextHeight();
    g.DrawString(
        QString::number(item->Width) + QLatin1Char('x') + QString::number(item->Height) + QStringLiteral(" pixels"), x,
        top + g.TextAscent(), wrap, true);
    return true;
}

// One worker at a time, started once the paint is over; files painted meanwhile wait for the next. When a look-up
// finds something new the list paints again, which looks its rows up once more and settles when nothing changes.
void wndMain::LocateAfterPaint(const std::shared_ptr<SmartFolderItemVBK>& file)
{
    if (std::find(m_filesToLocate.begin(), m_filesToLocate.end(), file) == m_filesToLocate.end())
        m_filesToLocate.push_back(file);
    if (!m_locatePoller) {
        // A child of the window: closing the window kills the worker.
        m_locatePoller = new ThreadPoller(10, this);
        m_locatePoller->Ended = [this](const std::shared_ptr<ThreadVBK>& worker) {
            if (static_cast<const ThreadLocateRows&>(*worker).Changed)
                lstFiles()->Invalidate(false);
            m_locateScheduled = true;
            QTimer::singleShot(0, this, &wndMain::LocatePaintedFiles);
        };
    }
    if (!m_locateScheduled) {
        m_locateScheduled = true;
        QTimer::singleShot(0, this, &wndMain::LocatePaintedFiles);
    }
}

void wndMain::LocatePaintedFiles()
{
    m_locateScheduled = false;
    if (m_filesToLocate.empty() || m_locatePoller->Count() > 0)
        return;
    auto worker = std::make_shared<ThreadLocateRows>();
    worker->Files = std::exchange(m_filesToLocate, {});
    worker->Run();
    m_locatePoller->Track(worker);
}
