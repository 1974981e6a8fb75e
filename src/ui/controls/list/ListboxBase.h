#pragma once

#include "graphics/Graphics.h"
#include "ui/controls/list/DragItem.h"
#include "ui/controls/list/ListboxEvents.h"
#include "ui/controls/list/ListboxOptions.h"
#include "ui/controls/list/ListboxOwnerHooks.h"
#include "ui/controls/list/ListboxPointer.h"
#include "ui/controls/list/ListColumns.h"
#include "ui/controls/list/ListRows.h"

#include <QAbstractScrollArea>
#include <QPoint>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QPainter;

// The framework's list box: rows in a flat store with a selected flag each, columns, row-granular scrolling (the
// top row may be any row up to ListCount), per-cell painting in two steps and the framework's events as virtual
// hooks. Every row or cell index is checked: one outside the list raises OutOfBoundsException. Selection set by
// code raises nothing; the user's selection changes raise Event_Change, and removing selected rows raises one
// Event_Change for the whole run of removals, once control is back in the event loop.
// The switches a form sets are ListboxOptions, the owner's hooks ListboxOwnerHooks, and the hold on the input event
// being handled ListboxPointer.
class ListboxBase : public QAbstractScrollArea,
                    public ListboxOptions,
                    public ListboxOwnerHooks,
                    protected ListboxEvents,
                    private ListboxPointer
{
public:
    explicit ListboxBase(QWidget* parent = nullptr);
    ~ListboxBase() override;

    // --- Rows and cells --------------------------------------------------------------------------------------
    int ListCount() const { return m_rows.Count(); }
    int LastIndex() const { return m_lastIndex; }
    // The framework's array form: the texts go to columns 0, 1, ...
    virtual void AddRow(const QStringList& texts);
    virtual void AddFolder(const QString& text);
    virtual void InsertRow(int row, const QString& text, int indent);
    virtual void InsertFolder(int row, const QString& text, int indent);
    virtual void RemoveRow(int row);
    virtual void DeleteAllRows();

    QString Cell(int row, int column) const;
    void Cell(int row, int column, const QString& text);
    virtual QVariant RowTag(int row) const;
    virtual void RowTag(int row, const QVariant& tag);
    virtual QVariant CellTag(int row, int column) const;
    virtual void CellTag(int row, int column, const QVariant& tag);
    bool CellCheck(int row, int column) const;
    virtual void CellCheck(int row, int column, bool value);
    int CellAlignmentOffset(int row, int column) const;
    void CellAlignmentOffset(int row, int column, int offset);
    int CellType(int row, int column) const;
    void CellType(int row, int column, int type);
    int CellAlignment(int row, int column) const;
    void CellAlignment(int row, int column, int alignment);
    bool CellBold(int row, int column) const;
    void CellBold(int row, int column, bool value);
    bool CellItalic(int row, int column) const;
    void CellItalic(int row, int column, bool value);
    bool CellUnderline(int row, int column) const;
    void CellUnderline(int row, int column, bool value);
    bool RowIsFolder(int row) const;
    int RowDepth(int row) const;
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

    // --- Columns ---------------------------------------------------------------------------------------------
    int ColumnCount() const { return m_columns.Count(); }
    virtual void ColumnCount(int count);
    // "100,80,*" or "50%,*": fixed pixels, percentages of the width, or a share of what is left.
    QString ColumnWidths() const;
    void ColumnWidths(const QString& widths);
    int ColumnWidthActual(int column) const;
    void ColumnWidthActual(int column, int width);
    int ColumnMinWidthActual(int column) const;
    void ColumnMinWidthActual(int column, int width);
    int ColumnMaxWidthActual(int column) const;
    void ColumnMaxWidthActual(int column, int width);
    bool ColumnUserResizable(int column) const;
    void ColumnUserResizable(int column, bool value);
    int HeaderType(int column) const;
    void HeaderType(int column, int type);
    int ColumnSortDirection(int column) const;
    void ColumnSortDirection(int column, int direction);
    int ColumnAlignment(int column) const;
    void ColumnAlignment(int column, int alignment);
    QString Heading(int column) const;
    void Heading(int column, const QString& text);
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

    // --- Settings --------------------------------------------------------------------------------------------
    // The row at which a reordering drag would put the dragged row, -1 when no such drag is under way.
    int ReorderTarget() const { return m_reorderTarget; }
    int DefaultRowHeight() const { return m_defaultRowHeight; }
    void DefaultRowHeight(int height);
    int RowHeight() const;
    QString TextFont() const { return m_textFont; }
    void TextFont(const QString& font);
    double TextSize() const { return m_textSize; }
    virtual void TextSize(double size);
    // The control's window is the active window and the control is enabled.
    bool Active() const;

    // --- Scrolling and geometry (viewport coordinates) -------------------------------------------------------
    int ScrollPosition() const { return m_scrollRow; }
    // Kept between 0 and ListCount; the scroll bar's range grows to include it.
    void ScrollPosition(int row);
    int ScrollPositionX() const { return m_scrollX; }
    void ScrollPositionX(int x);
    int Height() const;
    int Width() const;
    int RowFromXY(int x, int y) const;
    int BaseColumnFromXY(int x, int y) const;
    int ColumnLeft(int column) const;

    // Raises the framework's Open once. A form calls it when it has built the control, before any row can be added,
    // as the framework opens a control when it creates it; a list that nothing opened opens at its first show.
    void open();

    // --- Drawing ---------------------------------------------------------------------------------------------
    // row or column -1 stands for all.
    virtual void InvalidateCell(int row, int column);
    void Invalidate(bool erase = true);
    void EditCell(int row, int column);

    // The modifiers that the Async key tests read: those of the input event being handled, else the system's.
    // Tests may put in a source of their own.
    static void SetModifierSource(std::function<Qt::KeyboardModifiers()> source);
    Qt::KeyboardModifiers AsyncModifiers() const;

protected:
    // --- The framework's events (the rest are ListboxEvents' hooks) ---------------------------------------------
    bool Event_CellTextPaint(Graphics& g, int row, int column, int x, int y) override;
    bool Event_MouseWheel(int x, int y, int deltaX, int deltaY) override;
    // The painter of the cell being painted (translated and clipped to the cell), for drawing beyond Graphics.
    QPainter* CellPainter() const { return m_cellPainter; }
    // The window's backing scale as a whole number (1 or 2).
    int BackingScale() const;
    // The press being handled is a contextual click (the right button).
    bool IsContextualClick() const { return m_contextualPress; }
    // The pointer cursor; nil (Qt::ArrowCursor) is the default.
    void MouseCursor(Qt::CursorShape shape);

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
    using Column = ListColumns::Column;

    QSize viewportSize() const;
    void scrollToRow(int row);
    void checkRow(int row) const;
    void checkCell(int row, int column) const;
    const ListCell* findCell(int row, int column) const;
    ListCell& cell(int row, int column);
    ListRow& insertRowAt(int row, const QString& text, bool folder);
    int insertionIndexForAdd();
    void rowRemoved(bool wasSelected);
    void postSelectionChange();
    void layoutColumns();
    void updateScrollRange();
    void pressFromFramework(QMouseEvent* event, bool doubleClick);
    void selectByClick(int row, Qt::KeyboardModifiers modifiers);
    bool cellRect(int row, int column, QRect& rect) const;
    void updateHeading();
    void headingClicked(int column);
    bool disclosureHit(int row, int column, QPoint at) const;
    void paintDisclosure(QPainter& painter, int row, int h) const;
    int reorderTargetAt(int y) const;
    void finishReorder();
    friend class ListHeadingBar;

    ListRows m_rows;
    ListColumns m_columns;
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
    int m_defaultRowHeight = -1;
    QString m_textFont;
    double m_textSize = 0;
    int m_scrollRow = 0;
    int m_scrollX = 0;
    bool m_opened = false;
    QPainter* m_cellPainter = nullptr;
    // The folder being opened and where its rows go, while Event_ExpandRow runs.
    int m_expandInsertAt = -1;
    int m_expandDepth = 0;
};
