#pragma once

// The switches a form sets on a list box as it builds it: how rows are selected, whether rows nest, drag and
// columns resizing.
class ListboxOptions
{
public:
    int SelectionType() const { return m_selectionType; }
    void SelectionType(int type) { m_selectionType = type; }
    bool RequiresSelection() const { return m_requiresSelection; }
    void RequiresSelection(bool value) { m_requiresSelection = value; }
    bool ColumnsResizable() const { return m_columnsResizable; }
    void ColumnsResizable(bool value) { m_columnsResizable = value; }
    bool Hierarchical() const { return m_hierarchical; }
    void Hierarchical(bool value) { m_hierarchical = value; }
    bool EnableDrag() const { return m_enableDrag; }
    void EnableDrag(bool value) { m_enableDrag = value; }
    // A row dragged within the list moves to where it is dropped (Event_DragReorderRows may take the move).
    bool EnableDragReorder() const { return m_enableDragReorder; }
    void EnableDragReorder(bool value) { m_enableDragReorder = value; }

protected:
    int m_selectionType = 0;
    bool m_requiresSelection = false;
    bool m_columnsResizable = false;
    bool m_hierarchical = false;
    bool m_enableDrag = false;
    bool m_enableDragReorder = false;
};
