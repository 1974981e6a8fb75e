/*
 * These tests drive a text area through typing, shortcuts, menu passes, mouse presses and focus
 * changes, then compare its text, selection and raised events. The single-line and multi-line
 * modes differ in their undo history and in how they treat line endings, so many tests pick a mode
 * when they build the Area. Scoped fixtures replace the clock, the speech engine and the pop-up
 * menu, and must be alive while the area uses them. The clipboard belongs to the application and
 * is shared, so tests that depend on its contents set it first.
 */
#include "ui/controls/TextAreaUndo.h"
#include "support/gui/GuiTestKit.h"
#include "TextControlFixtures.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

using namespace GuiTestKit;

namespace {

// Shows a text area and gives it the focus before the test body runs. The mode and read-only flag
// are set before the text, so the text is loaded under the mode being tested. Focus may arrive
// only after events are processed, hence the wait.
struct Area
{
    Area(bool multiLine, bool readOnly, const QString& text = {})
    {
        area.MultiLine(multiLine);
        area.setReadOnly(readOnly);
        area.Text(text);
        area.resize(200, 80);
        ShowAndWait(&area);
        area.setFocus();
        EXPECT_TRUE(WaitFor([&] { return area.hasFocus(); })) << "the text area never takes the focus";
    }
    TextAreaUndo area;
};

// The widget passed in must be a scroll area, because the cast is unchecked. The event goes to the
// viewport, which is where Qt delivers mouse and context events for such widgets. sendEvent
// returns after handling, so an event on the stack is enough.
void contextClick(QWidget* w)
{
    QWidget* viewport = static_cast<QAbstractScrollArea*>(w)->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, { 5, 5 }, viewport->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(viewport, &event);
}

} // namespace

TEST(TextAreaUndo, EditableMultiLineUndoesTypingAndChangesByCode)
{
    Area a(true, false, "first");
    a.area.moveCursor(QTextCursor::End);
    Type(&a.area, "X");
    a.area.Text("by code");
    // The assignment by code is undone as one step of its own, which brings back "firstX". The
    // next undo takes away only the typed X.
    Key(&a.area, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(a.area.Text(), "firstX");
    Key(&a.area, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(a.area.Text(), "first");
    a.area.ResetHistory();
    EXPECT_EQ(a.area.HistorySize(), 0); // the document keeps the history, not the class
}

TEST(TextAreaUndo, DisableUndoAndReadOnlyStopTheUndoStep)
{
    Area a(true, false, "one");
    a.area.Text("two");
    // Undo is switched off after the change to "two", so there is a step that a working undo would
    // take back to "one".
    a.area.DisableUndo = true;
    FakeMenuBar menu;
    menu.Enable(a.area);
    EXPECT_TRUE(menu.Enabled(EditMenuItems::EditUndo)); // enabled all the same, and handled without effect
    EXPECT_TRUE(a.area.MenuItemAction(EditMenuItems::EditUndo));
    Key(&a.area, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(a.area.Text(), "two");

    Area readOnly(true, true, "fixed");
    menu.Enable(readOnly.area);
    EXPECT_FALSE(menu.Enabled(EditMenuItems::EditUndo));
    EXPECT_FALSE(readOnly.area.isUndoRedoEnabled());
}

TEST(TextAreaUndo, SingleLineHistoryHoldsOneEntryAndOffersNoUndo)
{
    // In single-line mode the loaded text itself is the one history entry.
    Area a(false, false, "abc");
    EXPECT_EQ(a.area.HistorySize(), 1);
    a.area.Text("abcd");
    FakeMenuBar menu;
    menu.Enable(a.area);
    EXPECT_FALSE(menu.Enabled(EditMenuItems::EditUndo));
    // The command is sent straight to the area, past the disabled menu item, and must still leave
    // the text alone.
    a.area.MenuItemAction(EditMenuItems::EditUndo);
    EXPECT_EQ(a.area.Text(), "abcd");
    a.area.DisableUndo = true;
    // A reset leaves one entry rather than none, even with undo disabled.
    a.area.ResetHistory();
    EXPECT_EQ(a.area.HistorySize(), 1);
}

TEST(TextAreaUndo, SingleLineDropsOneTrailingLineEndingBeforeItsTextChange)
{
    Area a(false, false);
    EventRecorder events;
    a.area.Action = events.Recorder("Action");
    a.area.TextChange = events.Recorder("TextChange");
    // The pair \r\n counts as one line ending. Removing it leaves three characters with the caret
    // behind them, and Action comes between the two text changes.
    a.area.Text("abc\r\n");
    EXPECT_EQ(a.area.Text(), "abc");
    EXPECT_EQ(a.area.SelStart(), 3);
    EXPECT_EQ(events.Events(), (QStringList { "TextChange", "Action", "TextChange" }));

    Area multi(true, false);
    // This recorder writes to the same log as the single-line area, so the last entry shows which
    // area spoke last. A multi-line area keeps its line ending.
    multi.area.TextChange = events.Recorder("Multi");
    multi.area.Text("abc\n");
    EXPECT_EQ(multi.area.Text(), "abc\n");
    EXPECT_EQ(events.Events().last(), "Multi");
}

TEST(TextAreaUndo, OwnerThatTakesThePressGetsNoDoubleClickAndNoCaret)
{
    FakeTicks ticks;
    Area a(true, false, "some text");
    a.area.moveCursor(QTextCursor::End);
    EventRecorder events;
    a.area.DoubleClick = [&](int, int) { events.Record("DoubleClick"); };
    // Returning true claims the press for the owner. The presses at 100 and 110 are close enough
    // to pair, yet no DoubleClick follows, and the caret stays at 9, the end of "some text". The
    // press time is still noted.
    a.area.MouseDown = [](int, int) { return true; };
    ticks.Set(100);
    Click(a.area.viewport(), { 3, 5 });
    ticks.Set(110);
    Click(a.area.viewport(), { 3, 5 });
    EXPECT_EQ(events.Count("DoubleClick"), 0);
    EXPECT_EQ(a.area.LastMouseDownTicks, 110);
    EXPECT_EQ(a.area.SelStart(), 9);
    a.area.MouseDown = nullptr;
    // With the handler gone, 170 is 60 ticks after the claimed press at 110 and pairs with it. The
    // stored time then goes back to -1, the mark for no earlier press.
    ticks.Set(170);
    Click(a.area.viewport(), { 3, 5 });
    EXPECT_EQ(events.Count("DoubleClick"), 1);
    EXPECT_EQ(a.area.LastMouseDownTicks, -1);
}

// No press came before the first one: even at the clock's first readings it is no double click.
TEST(TextAreaUndo, TheFirstPressIsNeverADoubleClick)
{
    FakeTicks ticks;
    // Both readings lie within sixty ticks of zero, so treating a missing earlier press as one at
    // time zero would raise a false double click. Each round builds a new area to start without a
    // press.
    for (const double first : { 1.0, 60.0 }) {
        Area a(true, false, "text");
        EventRecorder events;
        a.area.DoubleClick = [&](int, int) { events.Record("DoubleClick"); };
        ticks.Set(first);
        Click(a.area.viewport(), { 3, 5 });
        EXPECT_EQ(events.Count("DoubleClick"), 0) << "first press at tick " << first;
        ticks.Set(first + 30);
        Click(a.area.viewport(), { 3, 5 });
        EXPECT_EQ(events.Count("DoubleClick"), 1) << "second press at tick " << first + 30;
    }
}

TEST(TextAreaUndo, ParagraphAlignmentsApplyToAsManyParagraphsAsGiven)
{
    TextAreaUndo area;
    EXPECT_TRUE(area.ParaghraphAlignments().isEmpty()); // not styled
    area.Styled(true);
    area.Text("1\n2\n3\n4\n5");
    // Three values for five paragraphs set the first three and the other two read 0. Further down,
    // five values meet three paragraphs and the last two are ignored.
    area.ParaghraphAlignments({ 2, 3, 2 });
    EXPECT_EQ(area.ParaghraphAlignments(), (QList<qint32> { 2, 3, 2, 0, 0 }));
    area.Text("a\nb\nc");
    area.ParaghraphAlignments({ 1, 2, 3, 2, 2 });
    EXPECT_EQ(area.ParaghraphAlignments(), (QList<qint32> { 1, 2, 3 }));
}

TEST(TextAreaUndo, MenuEnablingTable)
{
    SpeechRecorder speech;
    using namespace EditMenuItems;
    // Select All is offered only while something remains unselected: four of five characters
    // selected enables it, five of five does not, and neither does empty text. Speaking needs just
    // some text. Being read-only changes neither. The text given at construction leaves nothing to
    // undo.
    const struct
    {
        QString text;
        int selStart, selLength;
        bool readOnly;
        bool selectAll, startSpeaking;
    } cases[] = {
        { "", 0, 0, false, false, false },
        { "hello", 0, 5, false, false, true },
        { "hello", 0, 4, false, true, true },
        { "hello", 0, 0, true, true, true },
    };
    for (const auto& c : cases) {
        Area a(true, c.readOnly, c.text);
        a.area.SetSelection(c.selStart, c.selLength);
        FakeMenuBar menu;
        menu.Enable(a.area);
        EXPECT_EQ(menu.Enabled(EditSelectAll), c.selectAll) << c.text.toStdString() << c.selLength;
        EXPECT_EQ(menu.Enabled(SpeechStartSpeaking), c.startSpeaking) << c.text.toStdString();
        EXPECT_TRUE(menu.Enabled(SpeechStopSpeaking));
        EXPECT_FALSE(menu.Enabled(EditUndo));
    }
}

TEST(TextAreaUndo, ContextualMenuItemsAndOrder)
{
    SpeechRecorder speech;
    ContextMenuPicker picker;
    // The clipboard needs text for Paste to be listed as enabled, and the selection does the same
    // for Cut, Copy and Delete.
    QApplication::clipboard()->setText("clip");
    Area a(true, false, "one two");
    a.area.SetSelection(0, 3);
    contextClick(&a.area);
    EXPECT_EQ(picker.Items,
        (QStringList { "Undo (disabled)", "-", "Cut", "Copy", "Paste", "Delete", "-", "Select All", "-", "Speech",
            "Speech>Start Speaking", "Speech>Stop Speaking" }));

    // With undo disabled the Undo item is left out instead of greyed, but the separator after it
    // remains and now comes first.
    a.area.DisableUndo = true;
    a.area.SetSelection(0, 0);
    contextClick(&a.area);
    EXPECT_EQ(picker.Items.mid(0, 6),
        (QStringList { "-", "Cut (disabled)", "Copy (disabled)", "Paste", "Delete (disabled)", "-" }));
}

TEST(TextAreaUndo, ContextualCommandsOnAReadOnlySingleLineArea)
{
    ContextMenuPicker picker;
    Area a(false, true, "keep this");
    a.area.SetSelection(0, 4);
    QApplication::clipboard()->setText("pasted");
    // The picker returns only enabled items, so a disabled Paste ends in no pick. Either way the
    // read-only text must not change.
    picker.Pick = "Paste";
    contextClick(&a.area);
    EXPECT_EQ(a.area.Text(), "keep this");
    picker.Pick = "Copy";
    contextClick(&a.area);
    EXPECT_EQ(QApplication::clipboard()->text(), "keep");
    // Edit > Cut on a read-only single-line area copies and leaves the text.
    a.area.SetSelection(5, 4);
    a.area.MenuItemAction(EditMenuItems::EditCut);
    EXPECT_EQ(QApplication::clipboard()->text(), "this");
    EXPECT_EQ(a.area.Text(), "keep this");
}

TEST(TextAreaUndo, SingleLineCutMovesTheSelectionToTheClipboard)
{
    Area a(false, false, "cut here");
    a.area.SetSelection(4, 4);
    a.area.MenuItemAction(EditMenuItems::EditCut);
    EXPECT_EQ(a.area.Text(), "cut ");
    EXPECT_EQ(QApplication::clipboard()->text(), "here");
    // Nothing is selected after the first cut, and cutting again replaces "here" on the clipboard
    // with empty text.
    a.area.MenuItemAction(EditMenuItems::EditCut);
    EXPECT_EQ(QApplication::clipboard()->text(), "");
}

TEST(TextAreaUndo, SpeechSpeaksTheSelectionOrTheWholeText)
{
    SpeechRecorder speech;
    Area a(true, false, "say these two words");
    // Ten characters precede "two words", which is nine long. With the selection collapsed, the
    // whole text is spoken instead. Stopping is done by speaking a single space that interrupts.
    a.area.SetSelection(10, 9);
    a.area.MenuItemAction(EditMenuItems::SpeechStartSpeaking);
    a.area.SetSelection(0, 0);
    a.area.MenuItemAction(EditMenuItems::SpeechStartSpeaking);
    a.area.MenuItemAction(EditMenuItems::SpeechStopSpeaking);
    EXPECT_EQ(speech.Spoken, (QStringList { "two words|interrupt", "say these two words|interrupt", " |interrupt" }));
}

TEST(TextAreaUndo, SingleLineReturnRaisesActionAndModesFilterKeys)
{
    Area a(false, false);
    a.area.Modes.NumberField = true;
    EventRecorder events;
    a.area.Action = events.Recorder("Action");
    // With only NumberField set, the letter, the point and the sign are refused and the two digits
    // get through.
    Type(&a.area, "1a.-2");
    EXPECT_EQ(a.area.Text(), "12");
    Key(&a.area, Qt::Key_Return);
    EXPECT_EQ(events.Count("Action"), 2); // the key's, then the one of the line ending it typed
    EXPECT_EQ(a.area.Text(), "12");

    // An owner that returns true takes the Return key before it can raise another Action, so the
    // count stays at 2.
    a.area.KeyDown = [](const QString&) { return true; };
    Key(&a.area, Qt::Key_Return);
    EXPECT_EQ(events.Count("Action"), 2);
}

TEST(TextAreaUndo, FocusLossCollapsesTheSelectionUnlessKeptAndValidates)
{
    QWidget window;
    TextAreaUndo area(&window);
    QLineEdit other(&window);
    other.move(0, 120);
    area.Modes.CurrencyField = true;
    // This amount already has two decimals, so validation on focus loss leaves it as it is and the
    // selection checks below see the same text.
    area.Text("12.50");
    ShowAndWait(&window);
    for (bool keep : { false, true }) {
        // Without keeping, the three selected characters collapse to a caret at their start,
        // position 1. With keeping, start and length both survive.
        area.KeepSelectionOnLosingFocus(keep);
        area.setFocus();
        ASSERT_TRUE(WaitFor([&] { return area.HasFocus; })) << "the text area never takes the focus";
        area.SetSelection(1, 3);
        other.setFocus();
        ASSERT_TRUE(WaitFor([&] { return !area.HasFocus; })) << "the text area never loses the focus";
        EXPECT_EQ(area.SelLength(), keep ? 3 : 0);
        EXPECT_EQ(area.SelStart(), 1);
    }
    area.Text("7");
    area.setFocus();
    ASSERT_TRUE(WaitFor([&] { return area.HasFocus; })) << "the text area never takes the focus";
    other.setFocus();
    ASSERT_TRUE(WaitFor([&] { return !area.HasFocus; })) << "the text area never loses the focus";
    EXPECT_EQ(area.Text(), "7.00");
}

TEST(TextAreaUndo, GuardedStylesAndReplacingThroughTheSelection)
{
    TextAreaUndo area;
    area.Styled(true);
    area.Text("banana");
    EXPECT_EQ(area.SelAlignment(), 1);
    // Nothing is selected yet, so this bold does not reach the existing letters. It takes effect
    // only once all six are selected.
    area.SelBold(true);
    area.SetSelection(0, 6);
    EXPECT_FALSE(area.SelBold());
    area.SelBold(true);
    EXPECT_TRUE(area.SelBold());
    // Each original "a" is replaced once and the inserted text is not searched again, otherwise
    // the replacement, which contains the search text, would never end.
    area.StyleReplaceAll("a", "aa");
    EXPECT_EQ(area.Text(), "baanaanaa");
    area.StyleReplaceAll("", "x"); // ends without replacing
    EXPECT_EQ(area.Text(), "baanaanaa");
    area.setReadOnly(true);
    area.StyleReplace("b", "c");
    EXPECT_EQ(area.Text(), "baanaanaa");
}
