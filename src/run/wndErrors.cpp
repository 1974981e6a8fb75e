/*
 * Lists the sentences a run has logged and copies them out as text. The progress sheet creates the
 * window when its run has ended with errors, fills it through AddErrors and then calls ShowOver;
 * closing deletes it. For the Edit menu, EnableMenuItems turns on the two items it serves and
 * HandleMenuItem carries them out, both working on the one list.
 */
#include "run/wndErrors.h"

#include "ui/controls/list/SidebarListbox.h"

#include "ui/controls/EditCommandTarget.h"
#include "ui/windows/WindowMenuItems.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QVBoxLayout>

wndErrors::wndErrors()
    : WindowVBK(WindowRegistry::Document)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Error Log"));
    resize(600, 350);

    m_lstErrors = new SidebarListbox(this);
    m_lstErrors->setGeometry(0, 0, 600, 350);
    m_lstErrors->ColumnCount(1);
    m_lstErrors->HasHeading(false);
    m_lstErrors->setFrameShape(QFrame::NoFrame);
    m_lstErrors->ShowGridLines(false);
    m_lstErrors->DefaultRowHeight(20);
    m_lstErrors->TextFont(QStringLiteral("SmallSystem"));
    m_lstErrors->SelectionType(1);
    m_lstErrors->EnableDrag(false);
    m_lstErrors->Hierarchical(false);
    m_lstErrors->ColumnsResizable(false);
    m_lstErrors->BackgroundStyle(1);
    m_lstErrors->SearchOnKeydown = true;
    m_lstErrors->open();

    // The list keeps all four edges, so it follows every resize.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_lstErrors);
}

void wndErrors::AddErrors(const QStringList& errors)
{
    // Without this pause a long log could repaint as its rows are added.
    m_lstErrors->setUpdatesEnabled(false);
    for (const QString& error : errors)
        m_lstErrors->AddRow({ error });
    m_lstErrors->setUpdatesEnabled(true);
}

void wndErrors::ShowOver(QWidget* window)
{
    constexpr int kCascade = 24;
    int open = 0;
    // Each comparison adds 0 or 1, which counts the other error logs still visible. With two of
    // them open the offset is 2 * 24, so this one lies 48 right and 48 down; the first log gets no
    // offset.
    for (QWidget* other : QApplication::topLevelWidgets())
        open += other != this && qobject_cast<wndErrors*>(other) && other->isVisible();
    CentreOverVBK(window, QPoint(kCascade, kCascade) * open);
    Show(true);
}

bool wndErrors::HandleMenuItem(const QString& itemName)
{
    if (itemName.compare(EditMenuItems::EditCopy, Qt::CaseInsensitive) == 0) {
        CopyErrors();
        return true;
    }
    if (itemName.compare(EditMenuItems::EditSelectAll, Qt::CaseInsensitive) == 0) {
        m_lstErrors->SelectAll();
        return true;
    }
    // Names other than these two are left to the base window.
    return WindowVBK::HandleMenuItem(itemName);
}

void wndErrors::EnableMenuItems()
{
    // An empty log has nothing to copy or select, so the items are left as they are.
    if (m_lstErrors->ListCount() == 0)
        return;
    for (const QString& name : { EditMenuItems::EditCopy, EditMenuItems::EditSelectAll })
        if (QAction* item = WindowMenuItems::Item(name))
            item->setEnabled(true);
}

// Gathers both lists in one pass from the top, so the text follows row order and not the order of
// selection: with rows A, B, C and first C, then A selected, it is A and C.
void wndErrors::CopyErrors() const
{
    QStringList selected;
    QStringList all;
    for (int row = 0; row < m_lstErrors->ListCount(); ++row) {
        all << m_lstErrors->Cell(row, 0);
        if (m_lstErrors->Selected(row))
            selected << all.last();
    }
    QGuiApplication::clipboard()->setText((selected.isEmpty() ? all : selected).join(u'\n'));
}
