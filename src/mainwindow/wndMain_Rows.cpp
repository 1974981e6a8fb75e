#include "mainwindow/wndMain.h"

#include "files/SmartFolderItemVBK.h"
#include "graphics/Graphics.h"
#include "job/CoreEngine.h"
#include "mainwindow/SourceRow.h"
#include "platform/Convert.h"
#include "ui/controls/list/ListAppearance.h"
#include "ui/controls/list/SidebarListbox.h"

// A row without a thumbnail gets the blank placeholder once; the list keeps it.
PictureVBKRef wndMain::lstFiles_GetCustomRowIcon(int row)
{
    if (lstFiles()->RowPictureRetina(row, false))
        return nullptr;
    return CoreEngine::GetBlankImage(32, 32);
}

// Three lines beside the thumbnail: the file's name in bold, its type, and its size in pixels. The name and type are
// those of the file's last look-up: a paint never looks for a file (see RowFileLookups).
bool wndMain::lstFiles_CellTextPaint(Graphics& g, int row, int, int x, int)
{
    const std::shared_ptr<FoundItemVBK> item = SourceRow::Item(lstFiles()->RowTag(row));
    if (!item)
        return true;
    QString name = QStringLiteral("unknown");
    if (item->Item) {
        name = item->Item->GetLastFound().displayName;
        m_rowLookups.LocateAfterPaint(item->Item);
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

// The row looked for where the person is (the selected row, whose file the preview reads), then everywhere; a row
// removed meanwhile is not listed again.
void wndMain::ReplaceRowItem(const std::shared_ptr<FoundItemVBK>& listed, const std::shared_ptr<FoundItemVBK>& made)
{
    SidebarListbox* list = lstFiles();
    const auto holds = [&](int row) { return row >= 0 && SourceRow::Item(list->RowTag(row)) == listed; };
    int row = list->ListIndex();
    for (int next = 0; !holds(row) && next < list->ListCount(); ++next)
        row = next;
    if (!holds(row))
        return;
    list->RowTag(row, SourceRow::Tag(made));
    list->RowThumbnail(row, made->Preview);
}
