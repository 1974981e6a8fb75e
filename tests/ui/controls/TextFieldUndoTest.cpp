/*
 * A single-line field is tested for its own undo history, its key filters, its validation on focus
 * loss and its menu, mouse and speech behaviour. Typed, pasted and assigned texts all go into one
 * list of snapshots, and undo steps back through that list until one is left. Input modes act
 * twice: they filter keys as they are typed and correct the whole text when the focus leaves.
 * Event order is checked by recorders that share one log. The clock, speech, pop-up and URL
 * fixtures work by scope, so they are created before the actions that need them.
 */
#include "ui/controls/TextFieldUndo.h"
#include "support/gui/GuiTestKit.h"
#include "TextControlFixtures.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

using namespace GuiTestKit;

namespace {

// Shows a field holding the given text and waits until it has the focus, which key events and undo
// shortcuts rely on. The text given here is the oldest snapshot in the field's history.
struct OpenField
{
    explicit OpenField(const QString& text = {})
    {
        field.setText(text);
        ShowAndWait(&field);
        field.setFocus();
        EXPECT_TRUE(WaitFor([&] { return field.hasFocus(); })) << "the field never takes the focus";
    }
    TextFieldUndo field;
};

} // namespace

TEST(TextFieldUndo, CtrlZStepsBackThroughTypedAndCodeChanges)
{
    OpenField f("start");
    f.field.setText("by code");
    Type(&f.field, "!");
    // The history includes the current text as its last entry. Three entries therefore allow two
    // undos, and an undo puts the caret at the end of the restored text, here 7.
    EXPECT_EQ(f.field.UndoHistory(), (QStringList { "start", "by code", "by code!" }));
    Key(&f.field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.field.text(), "by code");
    EXPECT_EQ(f.field.cursorPosition(), 7);
    Key(&f.field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.field.text(), "start");
    Key(&f.field, Qt::Key_Z, Qt::ControlModifier); // one snapshot left: nothing more to undo
    EXPECT_EQ(f.field.text(), "start");
    Key(&f.field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); // no redo
    EXPECT_EQ(f.field.text(), "start");
}

TEST(TextFieldUndo, HistoryKeepsTwentyOneSnapshotsAndIgnoresCaseOnlyChanges)
{
    OpenField f("reset");
    // The starting text and twenty numbers fill the history to 21. The next one, "21", pushes out
    // "reset", so "1" becomes the oldest.
    for (int i = 1; i <= 20; ++i)
        f.field.setText(QString::number(i));
    EXPECT_EQ(f.field.UndoHistory().size(), 21);
    EXPECT_EQ(f.field.UndoHistory().first(), "reset");
    f.field.setText("21");
    EXPECT_EQ(f.field.UndoHistory().first(), "1");
    f.field.setText("abc");
    // It differs from the last snapshot only in case, so it is not recorded and "abc" stays last.
    f.field.setText("ABC");
    f.field.setText("ABC");
    EXPECT_EQ(f.field.UndoHistory().last(), "abc");
    int undos = 0;
    // The oldest snapshot cannot be undone, so 21 entries give 20 undos. The limit of 50 ends the
    // loop if an undo ever stops shortening the history.
    while (f.field.UndoHistory().size() > 1 && undos < 50) {
        f.field.MenuItemAction(EditMenuItems::EditUndo);
        ++undos;
    }
    EXPECT_EQ(undos, 20);
}

TEST(TextFieldUndo, UndoRaisesTextChangeRecordsNothingAndNeverRunsOnReadOnly)
{
    OpenField f("a");
    f.field.setText("b");
    EventRecorder events;
    f.field.TextChange = events.Recorder("TextChange");
    f.field.setReadOnly(true);
    // The command counts as handled on a read-only field, although the text stays "b".
    EXPECT_TRUE(f.field.MenuItemAction(EditMenuItems::EditUndo));
    EXPECT_EQ(f.field.text(), "b");
    f.field.setReadOnly(false);
    f.field.MenuItemAction(EditMenuItems::EditUndo);
    EXPECT_EQ(f.field.text(), "a");
    // The undo raises one TextChange but adds no snapshot of its own. Recording it would put the
    // restored text back on the list and undo could not move further back.
    EXPECT_EQ(events.Events(), QStringList { "TextChange" });
    EXPECT_EQ(f.field.UndoHistory(), QStringList { "a" });
}

TEST(TextFieldUndo, TrailingLineBreakIsRemovedWithOneActionAndBothTextsRecorded)
{
    OpenField f;
    EventRecorder events;
    f.field.Action = events.Recorder("Action");
    f.field.TextChange = events.Recorder("TextChange");
    QApplication::clipboard()->setText("abc\r\n");
    f.field.paste();
    EXPECT_EQ(f.field.text(), "abc");
    EXPECT_EQ(f.field.cursorPosition(), 3);
    EXPECT_EQ(events.Events(), (QStringList { "TextChange", "Action", "TextChange" }));
    // The text is recorded once with its line ending and once without, and each has its
    // TextChange. Action comes between them, and the two characters \r\n count as one ending.
    EXPECT_EQ(f.field.UndoHistory(), (QStringList { "", "abc\r\n", "abc" }));
}

TEST(TextFieldUndo, MenuEnablingFollowsTheFieldsRules)
{
    // Speech items are enabled only while an engine is present, so the recorder is needed even
    // though nothing is spoken here.
    SpeechRecorder speech;
    FakeMenuBar menu;
    using namespace EditMenuItems;
    OpenField f;
    menu.Enable(f.field);
    EXPECT_FALSE(menu.Enabled(EditUndo));
    EXPECT_FALSE(menu.Enabled(EditSelectAll));
    EXPECT_FALSE(menu.Enabled(SpeechStartSpeaking));
    EXPECT_TRUE(menu.Enabled(SpeechStopSpeaking));

    f.field.setText("hello");
    menu.Enable(f.field);
    EXPECT_TRUE(menu.Enabled(EditUndo));
    EXPECT_TRUE(menu.Enabled(EditSelectAll));
    EXPECT_TRUE(menu.Enabled(SpeechStartSpeaking));
    // With everything selected there is nothing left to select, so the item is turned off.
    f.field.selectAll();
    menu.Enable(f.field);
    EXPECT_FALSE(menu.Enabled(EditSelectAll));

    f.field.setReadOnly(true);
    menu.Enable(f.field);
    EXPECT_FALSE(menu.Enabled(EditUndo));

    // Password text must not be read aloud, although the field still holds "hello". Turning the
    // mode on also has to keep the read-only state set above.
    f.field.Password(true);
    menu.Enable(f.field);
    EXPECT_FALSE(menu.Enabled(SpeechStartSpeaking));
    EXPECT_TRUE(f.field.isReadOnly());
}

TEST(TextFieldUndo, NoSpeechEngineLeavesTheSpeechItemsDisabled)
{
    FakeMenuBar menu;
    OpenField f("words");
    // The pass begins with every item disabled, and the field has text that could be spoken, so
    // only the missing engine keeps both items off.
    menu.Enable(f.field);
    EXPECT_FALSE(menu.Enabled(EditMenuItems::SpeechStartSpeaking));
    EXPECT_FALSE(menu.Enabled(EditMenuItems::SpeechStopSpeaking));
}

TEST(TextFieldUndo, SpeaksTheSelectionOrTheWholeText)
{
    SpeechRecorder speech;
    OpenField f("one two three");
    f.field.setSelection(4, 3);
    f.field.MenuItemAction(EditMenuItems::SpeechStartSpeaking);
    // Moving the cursor drops the selection, and the next command then speaks the whole text. The
    // stop command is recorded as a single space that interrupts.
    f.field.setCursorPosition(0);
    f.field.MenuItemAction(EditMenuItems::SpeechStartSpeaking);
    f.field.MenuItemAction(EditMenuItems::SpeechStopSpeaking);
    EXPECT_EQ(speech.Spoken, (QStringList { "two|interrupt", "one two three|interrupt", " |interrupt" }));
}

struct KeyCase
{
    // Used as the suffix of the generated test's name, so it must be unique in the list and made
    // of letters and digits.
    const char* name;
    FieldInputModes modes;
    QString start;
    int cursor;
    QList<QPair<Qt::Key, QString>> keys; // key and its text
    QString expected;
};

class TextFieldUndoKeys : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(TextFieldUndoKeys, FilterTypedKeys)
{
    const KeyCase& c = GetParam();
    // The start text goes in before the modes are set, so typing filters do not touch it. The
    // cursor comes last because its position refers to that text.
    OpenField f(c.start);
    f.field.Modes = c.modes;
    f.field.setCursorPosition(c.cursor);
    for (const auto& [key, text] : c.keys)
        QTest::keyClick(&f.field, key, Qt::NoModifier);
    EXPECT_EQ(f.field.text(), c.expected);
}

// The order of these flags must match the members of FieldInputModes. They are all of type bool,
// so a swapped pair would still compile.
static FieldInputModes modes(
    bool currency, bool number, bool negative = false, bool decimal = false, bool empty = false)
{
    return FieldInputModes { currency, number, negative, decimal, empty };
}

// In NumberSignOnlyAtStart the first minus comes after the 5 and is refused. After Home it is
// accepted, giving "-5", then one point and the 2 make "-5.2", and the second point is dropped.
// With both modes on, the currency rules win: the minus is refused although negatives are allowed,
// and the point is taken.
INSTANTIATE_TEST_SUITE_P(Modes, TextFieldUndoKeys,
    ::testing::Values(KeyCase { "CurrencyAcceptsDigitsAndOnePoint", modes(true, false), "", 0,
                          { { Qt::Key_1, "1" }, { Qt::Key_2, "2" }, { Qt::Key_Period, "." }, { Qt::Key_5, "5" },
                              { Qt::Key_Period, "." }, { Qt::Key_0, "0" } },
                          "12.50" },
        KeyCase { "CurrencyRefusesLettersSignCommaSpace", modes(true, false), "7", 1,
            { { Qt::Key_A, "a" }, { Qt::Key_Minus, "-" }, { Qt::Key_Comma, "," }, { Qt::Key_Space, " " } }, "7" },
        KeyCase { "CurrencyPassesBackspaceAndArrows", modes(true, false), "12", 2,
            { { Qt::Key_Left, "" }, { Qt::Key_Backspace, "" } }, "2" },
        KeyCase { "NumberRefusesPointSignAndDelete", modes(false, true), "12", 1,
            { { Qt::Key_Period, "." }, { Qt::Key_Minus, "-" }, { Qt::Key_Delete, "" }, { Qt::Key_3, "3" } }, "132" },
        KeyCase { "NumberSignOnlyAtStart", modes(false, true, true, true), "5", 1,
            { { Qt::Key_Minus, "-" }, { Qt::Key_Home, "" }, { Qt::Key_Minus, "-" }, { Qt::Key_End, "" },
                { Qt::Key_Period, "." }, { Qt::Key_Period, "." }, { Qt::Key_2, "2" } },
            "-5.2" },
        KeyCase { "BothModesTakeTheCurrencyRules", modes(true, true, true, false), "", 0,
            { { Qt::Key_Minus, "-" }, { Qt::Key_Period, "." }, { Qt::Key_1, "1" } }, ".1" },
        KeyCase { "NoModeTakesEverything", modes(false, false), "", 0, { { Qt::Key_A, "a" }, { Qt::Key_Minus, "-" } },
            "a-" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextFieldUndo, ValidationOnFocusLoss)
{
    // Without a sign allowed, -3.7 loses it and becomes 3, while with a sign it becomes -4, so
    // whole numbers are rounded down. Where decimals are allowed, at most two remain and trailing
    // zeros go: 4.10 gives 4.1 and 4.004 gives 4. Currency keeps exactly two. Empty text becomes
    // zero unless the last flag permits it.
    const struct
    {
        FieldInputModes modes;
        QString text, expected;
    } cases[] = {
        { modes(true, false), "12.5", "12.50" },
        { modes(true, false), "7", "7.00" },
        { modes(true, false), "", "0.00" },
        { modes(true, false), "abc", "0.00" },
        { modes(true, false), "-12.5", "-12.50" }, // a pasted negative amount keeps its sign
        { modes(false, true), "-3.7", "3" },
        { modes(false, true, true), "-3.7", "-4" },
        { modes(false, true, false, true), "-3.7", "3.7" },
        { modes(false, true, true, true), "-3.7", "-3.7" },
        { modes(false, true, true, true), "3.14159", "3.14" },
        { modes(false, true, true, true), "4.10", "4.1" },
        { modes(false, true, true, true), "4.004", "4" },
        { modes(false, true), "", "0" },
        { modes(false, true), "0", "0" },
        { modes(false, true), "-0.4", "0" },
        { modes(false, true, false, false, true), "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.modes.ValidatedText(c.text), c.expected) << c.text.toStdString();
    // Through a real focus loss, with the selection collapsed to its start.
    QWidget window;
    TextFieldUndo field(&window);
    QLineEdit next(&window);
    next.move(0, 40);
    field.Modes = modes(false, true);
    field.setText("-3.7");
    ShowAndWait(&window);
    field.setFocus();
    ASSERT_TRUE(WaitFor([&] { return field.hasFocus(); })) << "the field never takes the focus";
    // Attached after the focus has arrived, so the log covers only what leaving the field raises.
    EventRecorder events;
    field.LostFocus = events.Recorder("LostFocus");
    field.setSelection(1, 2);
    next.setFocus();
    ASSERT_TRUE(WaitFor([&] { return !field.HasFocus; })) << "the field never loses the focus";
    EXPECT_EQ(field.text(), "3");
    EXPECT_FALSE(field.hasSelectedText());
    EXPECT_EQ(events.Events(), QStringList { "LostFocus" });
}

TEST(TextFieldUndo, OwnerKeyDownAndEnterCapture)
{
    OpenField f;
    EventRecorder events;
    f.field.Action = events.Recorder("Action");
    f.field.CaptureEnterKey = true;
    Key(&f.field, Qt::Key_Return);
    EXPECT_EQ(events.Events(), QStringList { "Action" });
    // The key arrives as a string holding its character: 13 for Return and 120 for x. Returning
    // true stops the field from handling it, so there is no second Action and no x in the text.
    f.field.KeyDown = [&](const QString& key) {
        events.Record("KeyDown:" + QString::number(key.at(0).unicode()));
        return true;
    };
    Key(&f.field, Qt::Key_Return);
    Type(&f.field, "x");
    EXPECT_EQ(events.Events(), (QStringList { "Action", "KeyDown:13", "KeyDown:120" }));
    EXPECT_EQ(f.field.text(), "");
}

TEST(TextFieldUndo, DoublePressWithinSixtyTicks)
{
    FakeTicks ticks;
    OpenField f("text");
    EventRecorder events;
    f.field.DoubleClick = [&](int, int) { events.Record("DoubleClick"); };
    // The limit is inclusive: 160 - 100 = 60 still pairs, while 222 - 161 = 61 does not. The
    // presses share one position, so only the clock differs between them.
    const double times[] = { 100, 160, 161, 222, 223 };
    for (double t : times) {
        ticks.Set(t);
        Click(&f.field, { 5, 5 });
    }
    // 160 pairs with 100; 161 follows a double press; 222 is 61 after 161; 223 pairs with 222.
    EXPECT_EQ(events.Count("DoubleClick"), 2);
    f.field.MouseDown = [](int, int) { return true; };
    ticks.Set(224);
    Click(&f.field, { 5, 5 });
    EXPECT_EQ(events.Count("DoubleClick"), 2);
}

TEST(TextFieldUndo, AddressModeOpensOnACtrlPress)
{
    QStringList opened;
    const ScopedURLOpener opener([&](const QString& url) {
        opened << url;
        return true;
    });
    TextFieldUndo field;
    field.URLField = true;
    ShowAndWait(&field);
    Click(&field, { 5, 5 }, Qt::ControlModifier); // empty: an ordinary press
    field.setText("me@example.com");
    // Press and release are sent separately so that the colour can be read in between: red while
    // the button is held, blue once it is released.
    QTest::mousePress(&field, Qt::LeftButton, Qt::ControlModifier, { 5, 5 });
    EXPECT_EQ(field.palette().color(QPalette::Text), QColor(0xFF0000));
    QTest::mouseRelease(&field, Qt::LeftButton, Qt::ControlModifier, { 5, 5 });
    EXPECT_EQ(field.palette().color(QPalette::Text), QColor(0x0000FF));
    field.setText("example.com/a b");
    Click(&field, { 5, 5 }, Qt::ControlModifier);
    EXPECT_EQ(opened, (QStringList { "mailto:me%40example.com", "http://example.com/a b" }));
    // Text that names another scheme goes through the program's opener too, which opens none of them.
    for (const char* text : { "file:///etc/passwd", "javascript://x/%0Aalert(1)", "smb://server/share" }) {
        field.setText(text);
        Click(&field, { 5, 5 }, Qt::ControlModifier);
    }
    EXPECT_EQ(opened.size(), 2);
}

TEST(TextFieldUndo, StyleReplaceAllReplacesEachOriginalOccurrenceOnce)
{
    // Searching ignores case, as "A" matches in "banana". Inserted text is not searched again, so
    // "aaa" gives six letters and not an endless run. An empty or absent search text changes
    // nothing.
    const struct
    {
        QString text, find, replacement, expected;
    } cases[] = { { "aaa", "a", "aa", "aaaaaa" }, { "banana", "A", "aa", "baanaanaa" }, { "abc", "", "x", "abc" },
        { "abc", "z", "x", "abc" } };
    for (const auto& c : cases) {
        TextFieldUndo field;
        field.setText(c.text);
        field.StyleReplaceAll(c.find, c.replacement);
        EXPECT_EQ(field.text(), c.expected) << c.text.toStdString();
    }
    TextFieldUndo field;
    field.setText("a-a");
    // The single replacement stops after the first match, which leaves an "a" behind for the
    // read-only check below to protect.
    field.StyleReplace("a", "b");
    EXPECT_EQ(field.text(), "b-a");
    field.setReadOnly(true);
    field.StyleReplaceAll("a", "b");
    EXPECT_EQ(field.text(), "b-a");
}

TEST(TextFieldUndo, ContextMenuUndoIsTheFieldsOwn)
{
    ContextMenuPicker picker;
    OpenField f("one");
    f.field.setText("two");
    // The name is taken from Qt's standard menu, whose first entry is Undo, so the pick matches
    // whatever wording Qt uses. The field's assigned change is then undone through its own
    // history, which has no redo.
    picker.Pick = f.field.createStandardContextMenu()->actions().first()->text();
    QContextMenuEvent event(QContextMenuEvent::Mouse, { 5, 5 }, f.field.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&f.field, &event);
    EXPECT_EQ(f.field.text(), "one");
    EXPECT_FALSE(picker.Items.join(",").contains("Redo"));
}
