/*
 * Turns Qt's paint, key, mouse, wheel, focus and drop events into the list's own hooks and
 * supplies the default behaviour when a hook declines. A press decides what the following moves
 * and release mean: m_tracking gives them to the owner, m_framePress marks a press that may still
 * become a drag, and m_reorderTarget is set while a row is being reordered. The handlers for keys,
 * mouse and wheel open an InputEventScope first, so that hooks they call can read that event's
 * modifiers.
 */
#include "ui/controls/list/ListboxBase.h"

#include "graphics/ui/FocusMark.h"
#include "ui/controls/list/KeyText.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {
// Marks the span of one input event, so that the Async key tests read that event's modifiers.
class InputEventScope
{
public:
    InputEventScope(bool& flag, Qt::KeyboardModifiers& store, Qt::KeyboardModifiers modifiers)
        : m_flag(flag)
        , m_saved(flag)
    {
        m_flag = true;
        store = modifiers;
    }
    // Puts back the earlier value instead of false, so that the end of a nested event leaves the
    // outer one still marked.
    ~InputEventScope() { m_flag = m_saved; }

private:
    bool& m_flag;
    bool m_saved;
};

// Addresses that are not local files are skipped, and null data gives an empty list.
QList<FolderItem> droppedFiles(const QMimeData* data)
{
    QList<FolderItem> files;
    if (data)
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                files << FolderItem(url.toLocalFile());
    return files;
}
} // namespace

// --- Default answers of the framework's events ---------------------------------------------------------------------

bool ListboxBase::Event_CellTextPaint(Graphics& g, int row, int column, int x, int y)
{
    Q_UNUSED(x);
    Q_UNUSED(y);
    if (row < ListCount()) {
        // A hierarchical list keeps 20 pixels free in column 0 for the folder triangle, on plain
        // rows too, so that texts of both kinds line up.
        const int left = (m_hierarchical && column == 0) ? 20 : 4;
        g.state.ForeColor = Color(0);
        // The y centres the ascent in the row: a height of 20 and an ascent of 12 give 16, with 4
        // pixels left on either side.
        g.DrawString(Cell(row, column), left, (RowHeight() + g.TextAscent()) / 2, g.Width() - left - 4, true);
    }
    return true;
}

bool ListboxBase::Event_MouseWheel(int x, int y, int deltaX, int deltaY)
{
    Q_UNUSED(x);
    Q_UNUSED(y);
    // Positive deltas move towards later rows and to the right.
    ScrollPosition(m_scrollRow + deltaY);
    ScrollPositionX(m_scrollX + deltaX);
    return true;
}

void ListboxBase::MouseCursor(Qt::CursorShape shape)
{
    viewport()->setCursor(shape);
}

// --- Painting ----------------------------------------------------------------------------------------------------

void ListboxBase::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    // At least 1, because the row height is divided by below.
    const int h = std::max(1, RowHeight());
    // With rows 20 high, an exposed area from y 45 to 85 covers visual rows 2 to 4.
    const int firstVisible = std::max(0, exposed.top() / h);
    const int lastVisible = exposed.bottom() / h;
    int left = -m_scrollX;
    for (int column = 0; column < ColumnCount(); ++column) {
        const int w = m_columns[size_t(column)].widthActual;
        const QRect columnSpan(left, exposed.top(), w, exposed.height());
        if (w > 0 && columnSpan.intersects(exposed)) {
            // Rows past the end are painted too: the styles draw the empty area below the last row.
            for (int visual = firstVisible; visual <= lastVisible; ++visual) {
                const int row = m_scrollRow + visual;
                painter.save();
                // Hooks draw each cell from its own origin (0, 0); the save and restore around it
                // keep one cell's offset, clip and pen from reaching the next.
                painter.translate(left, visual * h);
                painter.setClipRect(0, 0, w, h);
                Graphics g(painter, w, h);
                // Valid only while this cell's hooks run, and reset afterwards so that nobody
                // draws through a finished painter.
                m_cellPainter = &painter;
                g.state.TextFont = m_textFont;
                g.state.TextSize = float(m_textSize);
                Event_CellBackgroundPaint(g, row, column);
                Event_CellTextPaint(g, row, column, 0, 0);
                // Drawn after both hooks, so that the owner's background and text do not cover the
                // triangle.
                if (column == 0 && m_hierarchical && row < ListCount() && m_rows[row].folder)
                    paintDisclosure(painter, row, h);
                m_cellPainter = nullptr;
                painter.restore();
            }
        }
        // Advances for skipped columns too, since the position of the next one depends on it.
        left += w;
    }
    // Right of the last column.
    if (left < Width())
        painter.fillRect(QRect(left, 0, Width() - left, Height()), Qt::white);
    if (m_reorderTarget >= 0) {
        // The line sits in the gap the dragged row goes to.
        const int gap = m_reorderTarget > m_pressRow ? m_reorderTarget + 1 : m_reorderTarget;
        // Dragging row 2 to target 5 puts the line above row 6, as the rows between move up;
        // target 1 puts it above row 1.
        painter.fillRect(QRect(0, (gap - m_scrollRow) * h - 1, Width(), 2), QColor(0x3875D7));
    }
    // The keys go to the list: a ring shows it, also when nothing is selected.
    if (hasFocus())
        FocusMark::Draw(painter, viewport()->rect(), *this);
}

void ListboxBase::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Percentages and shares depend on the width, so they are worked out again at each new size.
    layoutColumns();
    updateHeading();
    updateScrollRange();
}

void ListboxBase::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    layoutColumns();
    updateScrollRange();
    open();
}

void ListboxBase::open()
{
    if (m_opened)
        return;
    // Set before the event, so that a handler which calls open or shows the list again does not
    // raise it twice.
    m_opened = true;
    Event_Open();
}

// --- Keys ----------------------------------------------------------------------------------------------------------

void ListboxBase::keyPressEvent(QKeyEvent* event)
{
    const InputEventScope scope(m_inInputEvent, m_eventModifiers, event->modifiers());
    // Tab moves the focus, as the platform's own lists do, before the key reaches the list's handlers.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const QString key = KeyText(*event);
    // An ignored key goes on to the parent widget.
    if (key.isEmpty()) {
        event->ignore();
        return;
    }
    // A handler that answers true has used the key, and the built-in scrolling and select-all are
    // skipped.
    if (Event_KeyDown(key)) {
        event->accept();
        return;
    }
    // Counts whole rows only: a height of 210 with rows of 20 makes a page of 10. It is at least
    // 1, so that paging moves even in a very low list.
    const int page = std::max(1, Height() / std::max(1, RowHeight()));
    switch (event->key()) {
    case Qt::Key_Home:
        ScrollPosition(0);
        break;
    case Qt::Key_End:
        ScrollPosition(ListCount() - page);
        break;
    case Qt::Key_PageUp:
        ScrollPosition(m_scrollRow - page);
        break;
    case Qt::Key_PageDown:
        // Stops where the last page is full: with 100 rows and a page of 10, paging from row 85
        // goes to 90.
        ScrollPosition(std::min(m_scrollRow + page, std::max(0, ListCount() - page)));
        break;
    default:
        // Only a list of selection type 1 takes this key. SelectAll itself is silent, so the
        // user's change is announced here.
        if (event->matches(QKeySequence::SelectAll) && m_selectionType == 1) {
            SelectAll();
            Event_Change();
            break;
        }
        event->ignore();
        return;
    }
    event->accept();
}

void ListboxBase::keyReleaseEvent(QKeyEvent* event)
{
    const InputEventScope scope(m_inInputEvent, m_eventModifiers, event->modifiers());
    // Repeats of a held key are not real releases, and the press of a Tab never reached
    // Event_KeyDown, so its release is kept back too.
    if (event->isAutoRepeat() || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        return;
    const QString key = KeyText(*event);
    if (!key.isEmpty())
        Event_KeyUp(key);
}

// --- Mouse ---------------------------------------------------------------------------------------------------------

void ListboxBase::mousePressEvent(QMouseEvent* event)
{
    pressFromFramework(event, false);
}

void ListboxBase::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press of a double click as this event: it is a press, then the double click.
    pressFromFramework(event, true);
}

void ListboxBase::pressFromFramework(QMouseEvent* event, bool doubleClick)
{
    const InputEventScope scope(m_inInputEvent, m_eventModifiers, event->modifiers());
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    // Cleared first, so that a press which returns early below cannot start a drag from an older
    // press point.
    m_framePress = false;
    m_contextualPress = event->button() == Qt::RightButton;
    // Answering true claims the whole gesture: later moves go to Event_MouseDrag and the release
    // to Event_MouseUp, and no selection or menu follows.
    if (Event_MouseDown(at.x(), at.y())) {
        m_tracking = true;
        return;
    }
    m_tracking = false;
    if (event->button() == Qt::RightButton) {
        QMenu menu(this);
        if (Event_ConstructContextualMenu(menu, at.x(), at.y()) && !menu.isEmpty())
            menu.exec(viewport()->mapToGlobal(at));
        // A right press ends here with or without a menu, so it leaves the selection to the owner.
        return;
    }
    const int row = RowFromXY(at.x(), at.y());
    const int column = BaseColumnFromXY(at.x(), at.y());
    // A press on a folder's triangle opens or closes it and leaves the selection alone.
    if (disclosureHit(row, column, at)) {
        Expanded(row, !Expanded(row));
        return;
    }
    if (row >= 0 && column >= 0) {
        QRect rect;
        cellRect(row, column, rect);
        // The hook gets the point relative to the cell's top left corner. Answering true keeps the
        // press from selecting or dragging.
        if (Event_CellClick(row, column, at.x() - rect.left(), at.y() - rect.top()))
            return;
    }
    // From here on the press may become a drag; a row of -1, for the empty area, is turned away by
    // the drag tests.
    m_framePress = true;
    m_pressPoint = at;
    m_pressRow = row;
    // A press on a selected row of a multiple selection keeps it, so that the rows can be dragged together.
    if (!(row >= 0 && m_enableDrag && Selected(row) && event->modifiers() == Qt::NoModifier))
        selectByClick(row, event->modifiers());
    // Raised after the selection has been settled. A press taken by an earlier hook or by the
    // triangle has returned already and raises no double click.
    if (doubleClick)
        Event_DoubleClick();
}

void ListboxBase::selectByClick(int row, Qt::KeyboardModifiers modifiers)
{
    // Both are taken before anything changes, to tell later whether a plain click altered the
    // selection.
    const int before = BaseListIndex();
    const int countBefore = m_selCount;
    bool changed = false;
    if (row < 0) {
        // A press on the empty area clears the selection, unless the list must keep one.
        if (m_selCount > 0 && !m_requiresSelection) {
            BaseListIndex(-1);
            changed = true;
        }
    } else if (m_selectionType == 1 && (modifiers & Qt::ShiftModifier) && m_anchorRow >= 0
        && m_anchorRow < ListCount()) {
        // With the anchor at 3, a Shift click on 6 selects 3 to 6 and nothing else. The anchor
        // stays, so a further Shift click on 1 selects 1 to 3.
        for (int i = 0; i < ListCount(); ++i)
            Selected(i, (i >= std::min(row, m_anchorRow) && i <= std::max(row, m_anchorRow)));
        changed = true;
    } else if (m_selectionType == 1 && (modifiers & Qt::ControlModifier)) {
        // Toggles this row alone and makes it the anchor, even when it has just been deselected.
        Selected(row, !Selected(row));
        m_anchorRow = row;
        changed = true;
    } else {
        // Clicking the row that is already the only selected one raises no Event_Change.
        changed = !(countBefore == 1 && before == row);
        BaseListIndex(row);
    }
    if (changed)
        Event_Change();
}

void ListboxBase::mouseMoveEvent(QMouseEvent* event)
{
    const InputEventScope scope(m_inInputEvent, m_eventModifiers, event->modifiers());
    const QPoint at = event->position().toPoint();
    // Moves without a button are hovering and arrive because the viewport tracks the mouse.
    if (event->buttons() == Qt::NoButton) {
        Event_MouseMove(at.x(), at.y());
        return;
    }
    if (m_tracking) {
        Event_MouseDrag(at.x(), at.y());
        return;
    }
    if (m_reorderTarget >= 0) {
        m_reorderTarget = reorderTargetAt(at.y());
        viewport()->update();
        return;
    }
    const bool dragged = (at - m_pressPoint).manhattanLength() >= QApplication::startDragDistance();
    // Tested before the ordinary drag, so reordering wins when a list allows both. The start
    // distance keeps a slightly shaky click from becoming a drag.
    if (m_framePress && m_enableDragReorder && m_pressRow >= 0 && dragged) {
        m_framePress = false;
        m_reorderTarget = reorderTargetAt(at.y());
        viewport()->update();
        return;
    }
    if (m_framePress && m_enableDrag && m_pressRow >= 0 && dragged) {
        // Cleared before the hook runs, so one press offers its row at most once and the release
        // does not treat it as a click.
        m_framePress = false;
        DragItem item({}, at.x(), at.y());
        // The drag starts only if the owner answers true, and carries the text the owner put into
        // the item. The QDrag takes ownership of the mime data.
        if (Event_DragRow(item, m_pressRow)) {
            auto* drag = new QDrag(this);
            auto* data = new QMimeData;
            data->setText(item.Text);
            drag->setMimeData(data);
            drag->exec(Qt::CopyAction);
        }
    }
}

void ListboxBase::mouseReleaseEvent(QMouseEvent* event)
{
    const InputEventScope scope(m_inInputEvent, m_eventModifiers, event->modifiers());
    const QPoint at = event->position().toPoint();
    if (m_tracking) {
        // Reset before the hook, so that the gesture has ended by the time the owner's code runs.
        m_tracking = false;
        Event_MouseUp(at.x(), at.y());
        return;
    }
    if (m_reorderTarget >= 0) {
        finishReorder();
        return;
    }
    // A click on a row of a kept multiple selection selects that row alone once it is clear no drag follows.
    if (m_framePress && m_enableDrag && m_pressRow >= 0 && m_pressRow == RowFromXY(at.x(), at.y()) && m_selCount > 1)
        selectByClick(m_pressRow, Qt::NoModifier);
    m_framePress = false;
}

void ListboxBase::wheelEvent(QWheelEvent* event)
{
    const InputEventScope scope(m_inInputEvent, m_eventModifiers, event->modifiers());
    // Three rows per notch; pixel deltas of touch pads add up to whole notches.
    m_wheelRemainder += event->angleDelta().y();
    // Division rounds towards zero, so the rest keeps its sign: three deltas of 50 make 150, which
    // gives one notch and leaves 30.
    const int notches = m_wheelRemainder / 120;
    m_wheelRemainder -= notches * 120;
    // Qt's angles are positive for up and left, the opposite of the hook's deltas, hence the minus
    // signs. A sideways step of 120 moves 16 pixels.
    const int deltaX = -event->angleDelta().x() / 120 * 16;
    const QPoint at = event->position().toPoint();
    if (notches != 0 || deltaX != 0)
        Event_MouseWheel(at.x(), at.y(), deltaX, -notches * 3);
    // Accepted even when no full notch has come together, so that the parent does not scroll on
    // the remainder.
    event->accept();
}

void ListboxBase::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    Event_GotFocus();
    // The focus ring is part of the viewport's painting and has to appear or go.
    viewport()->update();
}

void ListboxBase::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    Event_LostFocus();
    viewport()->update();
}

bool ListboxBase::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
        Event_MouseEnter();
        break;
    case QEvent::Leave:
        Event_MouseExit();
        break;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        // Gives cell painting that depends on the active window a chance to change its look.
        viewport()->update();
        break;
    default:
        break;
    }
    // The base class still gets the event, since it passes viewport events on to handlers such as
    // paintEvent and mousePressEvent.
    return QAbstractScrollArea::viewportEvent(event);
}

// --- Drops ---------------------------------------------------------------------------------------------------------

void ListboxBase::dragEnterEvent(QDragEnterEvent* event)
{
    DragItem item(droppedFiles(event->mimeData()), int(event->position().x()), int(event->position().y()));
    item.Text = event->mimeData()->text();
    // The DragEnter hook answers true to refuse; without a hook nothing is refused. Acceptance
    // also needs a DropObject hook to receive the drop, and files or text to hand over.
    const bool refused = DragEnter && DragEnter(item);
    if (!refused && DropObject && (item.FolderItemAvailable() || !item.Text.isEmpty()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ListboxBase::dragMoveEvent(QDragMoveEvent* event)
{
    if (DragOver) {
        // The item offered while moving carries files and position but no text.
        DragItem item(droppedFiles(event->mimeData()), int(event->position().x()), int(event->position().y()));
        DragOver(item);
    }
    event->acceptProposedAction();
}

void ListboxBase::dragLeaveEvent(QDragLeaveEvent* event)
{
    Q_UNUSED(event);
    if (DragExit)
        DragExit();
}

void ListboxBase::dropEvent(QDropEvent* event)
{
    DragItem item(droppedFiles(event->mimeData()), int(event->position().x()), int(event->position().y()));
    item.Text = event->mimeData()->text();
    if (DropObject)
        DropObject(item);
    event->acceptProposedAction();
}

// --- Cell editing --------------------------------------------------------------------------------------------------

void ListboxBase::EditCell(int row, int column)
{
    QRect rect;
    checkCell(row, column);
    // A cell for which cellRect answers false gets no editor.
    if (!cellRect(row, column, rect))
        return;
    auto* editor = new QLineEdit(Cell(row, column), viewport());
    editor->setGeometry(rect);
    editor->setFrame(false);
    connect(editor, &QLineEdit::editingFinished, this, [this, editor, row, column] {
        // Hiding the editor takes its focus, which can emit editingFinished a second time; the
        // hidden editor then returns here and the text is stored once.
        if (!editor->isVisible())
            return;
        editor->hide();
        // Deleted later, because this code runs inside one of the editor's own signals.
        editor->deleteLater();
        // The list may have shrunk while the editor was open, so the cell is checked again. An
        // unchanged text raises no CellTextChange.
        if (row < ListCount() && column < ColumnCount() && Cell(row, column) != editor->text()) {
            Cell(row, column, editor->text());
            if (CellTextChange)
                CellTextChange(row, column);
        }
    });
    // A child added to a visible parent stays hidden until shown, and it needs to be visible to
    // take the focus.
    editor->show();
    editor->setFocus();
}
