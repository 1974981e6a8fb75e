/*
 * Tests an editable combo box that keeps a history of its text and offers editing and speech
 * commands in a context menu. Most tests put it in a window beside a second field, because leaving
 * the combo box after typing is what adds a snapshot to its history. Commands are chosen by
 * setting a pick and then right-clicking, and the menu's entries are read back afterwards, with
 * disabled ones marked as such. Clipboard contents outlast a single window, so tests that depend
 * on them set them first.
 */
#include "ui/controls/ComboBoxUndo.h"
#include "support/gui/GuiTestKit.h"
#include "TextControlFixtures.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

using namespace GuiTestKit;

namespace {

// The combo box and the field are children of the window, which deletes them; the pointers are
// only for access.
struct Window
{
    explicit Window(const QString& text)
    {
        combo = new ComboBoxUndo(&window);
        combo->Text(text);
        // Comes after the text is set, so that the history begins with that text and there is
        // nothing to undo yet.
        combo->ResetHistory();
        other = new QLineEdit(&window);
        other->move(0, 60);
        ShowAndWait(&window);
    }
    void focusCombo()
    {
        combo->setFocus();
        // Focus may arrive only after events have run, so it is waited for before anything is
        // typed.
        EXPECT_TRUE(WaitFor([&] { return combo->lineEdit()->hasFocus(); })) << "the combo box never takes the focus";
    }
    void leaveCombo()
    {
        other->setFocus();
        EXPECT_TRUE(WaitFor([&] { return other->hasFocus(); })) << "the field beside never takes the focus";
    }
    void contextPick(const QString& pick)
    {
        // Set before the click, since the menu is answered while the click is being handled. An
        // empty pick chooses nothing and just collects the entries.
        picker.Pick = pick;
        QTest::mouseClick(combo->lineEdit(), Qt::RightButton, Qt::NoModifier, { 5, 5 });
    }
    ContextMenuPicker picker;
    QWidget window;
    ComboBoxUndo* combo;
    QLineEdit* other;
};

} // namespace

TEST(ComboBoxUndo, UndoStepsBackToTheSnapshotBeforeTheNewest)
{
    Window w("start");
    // With "start" as the only snapshot, Undo has no earlier one to go to and is disabled.
    w.contextPick({});
    EXPECT_EQ(w.picker.Items.first(), "Undo (disabled)");
    w.focusCombo();
    w.combo->lineEdit()->selectAll();
    Type(w.combo->lineEdit(), "typed");
    // Leaving stores "typed" as the newest snapshot, so Undo goes to the one before it, "start",
    // with the caret at its end, 5.
    w.leaveCombo();
    w.contextPick("Undo");
    EXPECT_EQ(w.picker.Items.first(), "Undo");
    EXPECT_EQ(w.combo->Text(), "start");
    EXPECT_EQ(w.combo->lineEdit()->cursorPosition(), 5);

    // Typing and undoing without leaving drops the typed text with the newest snapshot.
    w.focusCombo();
    Type(w.combo->lineEdit(), "!");
    w.leaveCombo();
    w.focusCombo();
    Type(w.combo->lineEdit(), "?");
    // The "!" was stored on leaving, the "?" was not. One undo drops both, because it goes to the
    // snapshot before the newest rather than to the newest.
    Key(w.combo->lineEdit(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.combo->Text(), "start");
}

// The text the form gives the control is the one at construction: a change of letter case alone from it is no
// change, neither for the history nor for the owner.
TEST(ComboBoxUndo, ACaseOnlyChangeIsNoChange)
{
    ComboBoxUndo combo;
    combo.Text("abc");
    EXPECT_EQ(combo.UndoHistory(), QStringList { "abc" });
    ShowAndWait(&combo);
    EventRecorder events;
    combo.TextChanged = events.Recorder("TextChanged");
    combo.Text("ABC");
    // Forgets whatever setting the text reported, so that only the check below is judged. It
    // compares "ABC" with "abc" and must find no change.
    events.Clear();
    combo.ForceCheckTextChanged();
    EXPECT_TRUE(events.Events().isEmpty());
    EXPECT_EQ(combo.UndoHistory(), QStringList { "abc" });
}

// Start 2 and length 3 select "cde", leaving the head "ab" and the tail "f". Pasting "XYZ" between
// them puts the caret at 2 + 3 = 5. A caret of -1 means it is not checked.
TEST(ComboBoxUndo, CutCopyPasteDeleteWorkOnHeadAndTail)
{
    const struct
    {
        const char* command;
        int start, length;
        QString text, clipboardAfter;
        int caret;
    } cases[] = {
        { "Cut", 2, 3, "abf", "cde", 2 },
        { "Paste", 2, 3, "abXYZf", "XYZ", 5 },
        { "Delete", 2, 3, "abf", "XYZ", 2 },
        { "Copy", 2, 3, "abcdef", "cde", -1 },
    };
    for (const auto& c : cases) {
        Window w("abcdef");
        // Set anew for each case, because Cut and Copy leave "cde" on the clipboard the cases
        // share.
        QApplication::clipboard()->setText("XYZ");
        w.focusCombo();
        w.combo->lineEdit()->setSelection(c.start, c.length);
        w.contextPick(c.command);
        EXPECT_EQ(w.combo->Text(), c.text) << c.command;
        EXPECT_EQ(QApplication::clipboard()->text(), c.clipboardAfter) << c.command;
        if (c.caret >= 0) {
            EXPECT_EQ(w.combo->lineEdit()->cursorPosition(), c.caret) << c.command;
        }
    }
}

TEST(ComboBoxUndo, SelectAllAndSpeechEnabling)
{
    SpeechRecorder speech;
    Window w("");
    w.contextPick({});
    EXPECT_TRUE(w.picker.Items.contains("Select All (disabled)"));
    EXPECT_TRUE(w.picker.Items.contains("Speech>Start Speaking (disabled)"));
    w.combo->Text("two words here");
    w.combo->lineEdit()->selectAll();
    w.contextPick({});
    // Disabled for two reasons: earlier there was no text to select, now all of it is selected
    // already.
    EXPECT_TRUE(w.picker.Items.contains("Select All (disabled)"));
    // The first 9 characters are "two words", and only these are spoken.
    w.combo->lineEdit()->setSelection(0, 9);
    w.contextPick("Start Speaking");
    // Moving the caret drops the selection; without one, the whole text is spoken.
    w.combo->lineEdit()->setCursorPosition(0);
    w.contextPick("Start Speaking");
    EXPECT_EQ(speech.Spoken, (QStringList { "two words|interrupt", "two words here|interrupt" }));
}

TEST(ComboBoxUndo, AContextualClickTakesTheFocusFirst)
{
    Window w("text");
    w.leaveCombo();
    // Starts false, so the test also fails if no menu is shown at all.
    bool focusedWhenShown = false;
    const ScopedPopUpHandler handler([&](QMenu&, QPoint) -> QAction* {
        focusedWhenShown = w.combo->lineEdit()->hasFocus();
        // No action chosen: the test only needs the moment at which the menu appears.
        return nullptr;
    });
    QTest::mouseClick(w.combo->lineEdit(), Qt::RightButton, Qt::NoModifier, { 5, 5 });
    EXPECT_TRUE(focusedWhenShown);
}

TEST(ComboBoxUndo, RowsCarryTagsAndLeaveTheTextAlone)
{
    ComboBoxUndo combo;
    combo.Text("typed");
    // A plain QComboBox makes the first row added to an empty list the current one and shows its
    // text; here "typed" has to stay. Tags may be numbers or strings.
    combo.AddRowWithTagVBK("first", 10);
    combo.AddRowWithTagVBK("second", "tag");
    EXPECT_EQ(combo.RowTag(combo.ListCount() - 1), QVariant("tag"));
    EXPECT_EQ(combo.Text(), "typed");
}
