#pragma once

#include "graphics/Graphics.h"
#include "ui/controls/list/ListboxEvents.h"
#include "ui/controls/list/ListboxOptions.h"
#include "ui/controls/list/ListboxOwnerHooks.h"
#include "ui/controls/list/ListboxPointer.h"
#include "ui/controls/list/ListboxView.h"

#include <QPoint>
#include <QStringList>

#include <memory>

class QPainter;

// The framework's list box: rows in a flat store with a selected flag each, columns with a heading that sorts,
// per-cell painting in two steps and the framework's events as virtual hooks. Selection set by code raises nothing;
// the user's selection changes raise Event_Change, and removing selected rows raises one Event_Change for the whole
// run of removals, once control is back in the event loop.
// What it holds and the properties of rows, cells and columns are ListboxStore's; scrolling, geometry and repainting
// ListboxView's. The switches a form sets are ListboxOptions, the owner's hooks ListboxOwnerHooks, and the hold on
// the input event being handled ListboxPointer.
class ListboxBase : public ListboxView,
                    public ListboxOptions,
                    public ListboxOwnerHooks,
                    protected ListboxEvents,
                    private ListboxPointer
{
public:
    explicit ListboxBase(QWidget* parent = nullptr);
    ~ListboxBase() override;

    // --- Rows ------------------------------------------------------------------------------------------------
    int LastIndex() const { return m_lastIndex; }
    // The framework's array form: the texts go to columns 0, 1, ...
    virtual void AddRow(const QStringList& texts);
    virtual void AddFolder(const QString& text);
    virtual void InsertRow(int row, const QString& text, int indent);
    virtual void InsertFolder(int row, const QString& text, int indent);
    virtual void RemoveRow(int row);
    virtual void DeleteAllRows();
    bool Expanded(int row) const;
    // Opening a folder of a hierarchical list raises Event_ExpandRow, during which the added rows go below it;
    // closing removes the rows below it that are deeper.
    void Expanded(int row, bool value);

    // --- Selection (silent) ----------------------------------------------------------------------------------
    bool Selected(int row) const;
    void Selected(int row, bool value);
    int SelCount() const { return m_selCount; }
    // The first selected row, -1 for none; assigning selects that row alone (-1 clears) and scrolls it into view.
    int BaseListIndex() const;
    void BaseListIndex(int row);
    void SelectAll();

    // --- Columns, heading and sort ---------------------------------------------------------------------------
    using ListboxStore::ColumnCount;
    virtual void ColumnCount(int count);
    // "100,80,*" or "50%,*": fixed pixels, percentages of the width, or a share of what is left.
    QString ColumnWidths() const;
    void ColumnWidths(const QString& widths);
    bool HasHeading() const { return m_hasHeading; }
    // The heading bar sits above the rows, outside the viewport, so that row coordinates stay the same.
    void HasHeading(bool value);
    int HeadingHeight() const;
    int HeadingIndex() const { return m_headingIndex; }
    virtual void HeadingIndex(int column) { m_headingIndex = column; }
    int SortedColumn() const { return m_sortedColumn; }
    virtual void SortedColumn(int column);
    virtual void PressHeader(int column);
    // Sorts by SortedColumn in its direction (descending for -1), stable; rows keep their selection.
    void Sort();

    // The row at which a reordering drag would put the dragged row, -1 when no such drag is under way.
    int ReorderTarget() const { return m_reorderTarget; }
    // Raises the framework's Open once. A form calls it when it has built the control, before any row can be added,
    // as the framework opens a control when it creates it; a list that nothing opened opens at its first show.
    void open();
    void EditCell(int row, int column);

    // The modifiers of the input event being handled, else the system's (ListboxPointer).
    using ListboxPointer::AsyncModifiers;
    using ListboxPointer::ScopedModifierSource;

protected:
    // --- The framework's events (the rest are ListboxEvents' hooks) ---------------------------------------------
    bool Event_CellTextPaint(Graphics& g, int row, int column, int x, int y) override;
    bool Event_MouseWheel(int x, int y, int deltaX, int deltaY) override;
    // The painter of the cell being painted (translated and clipped to the cell), for drawing beyond Graphics.
    QPainter* CellPainter() const { return m_cellPainter; }
    // The press being handled is a contextual click (the right button).
    bool IsContextualClick() const { return m_contextualPress; }
    // The pointer cursor; nil (Qt::ArrowCursor) is the default.
    void MouseCursor(Qt::CursorShape shape);
    void columnChanged(bool rowsToo) override;

    // --- Qt ----------------------------------------------------------------------------------------------------
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    ListRow& insertRowAt(int row, const QString& text, bool folder);
    int insertionIndexForAdd();
    void rowRemoved(bool wasSelected);
    void postSelectionChange();
    void layoutColumns();
    void pressFromFramework(QMouseEvent* event, bool doubleClick);
    void selectByClick(int row, Qt::KeyboardModifiers modifiers);
    void updateHeading();
    void headingClicked(int column);
    bool disclosureHit(int row, int column, QPoint at) const;
    void paintDisclosure(QPainter& painter, int row, int h) const;
    int reorderTargetAt(int y) const;
    void finishReorder();
    friend class ListHeadingBar;

    int m_lastIndex = -1;
    int m_selCount = 0;
    mutable int m_firstSelectedHint = 0;
    int m_anchorRow = -1;
    bool m_changePosted = false;
    int m_headingIndex = -1;
    int m_sortedColumn = -1;
    bool m_hasHeading = false;
    int m_reorderTarget = -1;
    std::unique_ptr<QWidget> m_headingBar;
    bool m_opened = false;
    QPainter* m_cellPainter = nullptr;
    // The folder being opened and where its rows go, while Event_ExpandRow runs.
    int m_expandInsertAt = -1;
    int m_expandDepth = 0;
};
