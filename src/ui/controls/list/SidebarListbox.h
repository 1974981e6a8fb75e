#pragma once

#include "ui/controls/list/SidebarListboxEvents.h"
#include "ui/controls/list/SidebarListboxOptions.h"
#include "ui/controls/list/SidebarListboxPointer.h"
#include "ui/controls/list/SidebarListboxRowData.h"

#include <QVariantList>

// The source list: a list that paints every cell itself in one of seven looks (0 default, 1 striped, 2 source
// list, 3 dark, 4 and 5 Dudivari, 6 striped with every row in the header look), keeps a data object per row and
// per touched cell in the base tags (SidebarListboxRowData, with the properties read from them), and raises its own
// events to its owner. The switches a form sets are SidebarListboxOptions; the hold on the pointer and the keys is
// SidebarListboxPointer.
class SidebarListbox : public SidebarListboxRowData, public SidebarListboxOptions, public SidebarListboxPointer
{
public:
    explicit SidebarListbox(QWidget* parent = nullptr);

    // The events the list raises to its owner (SidebarListboxEvents.h).
    using OwnerEvents = SidebarListboxEvents;
    OwnerEvents On;

    // --- Properties ------------------------------------------------------------------------------------------
    int BackgroundStyle() const { return m_backgroundStyle; }
    void BackgroundStyle(int style);
    bool HasRightBorder() const { return m_hasRightBorder; }
    void HasRightBorder(bool value);
    bool ShowGridLines() const { return m_showGridLines; }
    void ShowGridLines(bool value);
    int CellTextSize() const { return m_cellTextSize; }
    void CellTextSize(int size);
    QString CellTextFont() const { return m_cellTextFont; }
    void CellTextFont(const QString& font);
    int ListIndex() const { return BaseListIndex(); }
    // -1 or an ordinary row in range: selects it alone and raises Change; anything else is refused silently.
    void ListIndex(int row);

    // --- Rows (SidebarListbox_Rows.cpp) ---------------------------------------------------------------------
    // The picture may be a thumbnail kept compactly: a long list then holds a few bytes a row for its icons.
    void AddRowSmartVBK(
        const QString& text, bool isHeader, const QVariant& tag, SidebarRowIcon picture, int column0Offset);
    void AddFolderSmartVBK(
        const QString& text, bool isHeader, const QVariant& tag, PictureVBKRef picture, int column0Offset);
    void InsertRowSmartVBK(int row, const QString& text, bool isHeader, const QVariant& tag, PictureVBKRef picture,
        int column0Offset, bool isEntireListHeader);
    void InsertFolder(
        int row, const QString& text, bool isHeader, const QVariant& tag, PictureVBKRef picture, int column0Offset);
    void AddRow(const QStringList& texts) override;
    void AddFolder(const QString& text) override;
    void InsertRow(int row, const QString& text, int column0Offset) override;
    void AddRowWithColumnsVBK(const QStringList& texts);
    void AddRowWithCellTagsVBK(const QString& text, const QVariantList& tags);
    void AddRowWithRowTagAndCellTagsVBK(const QString& text, const QVariant& rowTag, const QVariantList& cellTags);
    void RemoveRow(int row) override;
    void DeleteAllRows() override;

    using ListboxBase::CellCheck;
    void CellCheck(int row, int column, bool value) override;
    int LastListIndex() const { return m_lastListIndex; }
    void SetHighlightRow(int row);
    int GetHighlightRow() const { return m_dragHighlightRow; }
    using ListboxBase::ColumnCount;
    void ColumnCount(int count) override;
    using ListboxBase::SortedColumn;
    void SortedColumn(int column) override;
    using ListboxBase::HeadingIndex;
    void HeadingIndex(int column) override;
    void PressHeader(int column) override;
    using ListboxBase::TextSize;
    void TextSize(double size) override;
    void UpdateScrollbar();

    // --- Selection (SidebarListbox_Keys.cpp) ------------------------------------------------------------------
    int SelEndIndex() const;
    void SetListboxSelection(const QVariant& tag, const QVariant& fallbackTag, int fallbackRow);
    void SetSelectionFromXY(int x, int y);

    // --- Geometry (SidebarListbox_Geometry.cpp) ---------------------------------------------------------------
    int AbsoluteCellIndentVBK(int row, int column);
    int AbsoluteCellExtrasWidthVBK(int row, int column);
    int AbsoluteCellTextIndentVBK(int row, int column);
    int VisibleRowCountVBK() const;
    int GetTotalColumnWidths() const;
    void AdjustColumnWidths();
    QString GetActualColumnWidths(int minimumWidth) const;
    int ColumnFromXY(int x, int y, bool useBase) const;

    // --- Painting (SidebarListbox_Paint.cpp) ------------------------------------------------------------------
    void SetProperListTextStyle(Graphics& g, int row, int column);

protected:
    PictureVBKRef customRowIcon(int row) override { return On.GetCustomRowIcon ? On.GetCustomRowIcon(row) : nullptr; }
    PictureVBKRef GetCheckboxImage(bool checked) const;
    bool HandleKeyDownSearch(const QString& key);
    void Handle_DoubleClick();
    void PaintCellText(Graphics& g, int row, int column, bool headerSelected);
    void PaintBackground_Default(Graphics& g, int row, int column);
    void PaintBackground_Dark(Graphics& g, int row, int column);
    void PaintBackground_Dudivari(Graphics& g, int row, int column, bool roundedSelection);
    void PaintGradient(Graphics& g, Color lineColor, Color topColor, Color bottomColor);
    void PaintBackground_Striped(Graphics& g, int row, int column, bool allRowsAsHeaders);
    void PaintBackground_SourcesList(Graphics& g, int row, int column);

    void Event_Open() override;
    bool Event_CellBackgroundPaint(Graphics& g, int row, int column) override;
    bool Event_CellTextPaint(Graphics& g, int row, int column, int x, int y) override;
    bool Event_KeyDown(const QString& key) override;
    void Event_KeyUp(const QString& key) override;
    void Event_Change() override;
    bool Event_CellClick(int row, int column, int x, int y) override;
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    void Event_MouseMove(int x, int y) override;
    void Event_MouseEnter() override { MouseWithinBounds = true; }
    void Event_MouseExit() override { MouseWithinBounds = false; }
    void Event_GotFocus() override { HasFocus = true; }
    void Event_LostFocus() override { HasFocus = false; }
    void Event_DoubleClick() override;
    void Event_ExpandRow(int row) override;
    void Event_CollapseRow(int row) override;
    bool Event_MouseWheel(int x, int y, int deltaX, int deltaY) override;
    bool Event_DragRow(DragItem& drag, int row) override;
    bool Event_DragReorderRows(int newPosition, int parentRow) override;
    bool Event_CompareRows(int row1, int row2, int column, int& result) override;
    bool Event_ConstructContextualMenu(QMenu& base, int x, int y) override;
    bool Event_HeaderPressed(int column) override;
    void Event_CellAction(int row, int column) override;

private:
    void attachRowData(int row, bool isHeader, PictureVBKRef picture, int rowType, const QVariant& tag,
        bool isEntireListHeader, int column0Offset);
    // The first row past `from`, going by `step` (1 or -1), that is no header; -1 when there is none.
    int nextRowNotHeader(int from, int step);
    void moveUp();
    void moveDown();
    // Home, End, Page Up and Page Down by their key codes (1, 4, 11, 12).
    void moveToKey(int code);
    // Selects every row from the selection's far end to `target`, and tells the owner.
    void extendSelectionTo(int target);
    bool rowSelectedLook(int row);
    void paintCountBadge(Graphics& g, int row, int x, int& rightPad);
    bool listHeaderPressed(int row, int column, QPoint at) const;
    void paintColumnHeader(Graphics& g, int column, bool pressed, bool dark);

    int m_backgroundStyle = 0;
    bool m_hasRightBorder = false;
    bool m_showGridLines = false;
    int m_cellTextSize = 0;
    QString m_cellTextFont;
    int m_lastListIndex = -1;
    int m_dragHighlightRow = -1;
    int LastCustomHeaderRowDrawnAs = -1;
    Color TextShadowColor;
    bool TextShadowEnabled = false;
};
