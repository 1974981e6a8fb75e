/*
 * Drives a segmented date field with real focus, keys and clicks, and checks its text, its
 * selected segment, its stored date and the order of its notifications. Each test builds a
 * DateWindow, which puts the date settings in place, opens the field, waits for the focus and
 * records each DateChanged with the text shown at that moment. That recorded text tells whether
 * the notification came before or after the text was rebuilt. Tests that count events clear the
 * recorder after moving to the segment they need.
 */
#include "ui/controls/DateFieldVBK.h"
#include "platform/ShortDateFormat.h"
#include "support/gui/GuiTestKit.h"
#include "TextControlFixtures.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>

using namespace GuiTestKit;

namespace {

ShortDateFormat format(const QString& separator, bool zeros, const QString& order)
{
    // One flag fills both zero settings, so day and month are padded alike.
    return { true, separator, zeros, zeros, order };
}

// A window holding the date field between two other fields, with the system's date settings given by the test.
class DateWindow
{
public:
    explicit DateWindow(const CivilDate& date, const ShortDateFormat& settings = {})
    {
        // The settings have to be in place before the field is opened and given its date, as the
        // first text is laid out from them.
        m_settings.emplace([settings] { return settings; });
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(&before);
        layout->addWidget(&field);
        layout->addWidget(&after);
        field.OpenControl();
        field.SetCurrentDate(date);
        // Set after the first date, so that the starting date is not among the recorded events.
        field.DateChanged = [this] { events.Record("DateChanged " + field.text()); };
        ShowAndWait(&window);
        window.activateWindow();
        // Activation and focus arrive from the window system through the event loop, so they are
        // waited for and not assumed.
        EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &window; })) << "the window never activates";
        field.setFocus(Qt::OtherFocusReason);
        EXPECT_TRUE(WaitFor([&] { return field.HasFocus; })) << "the date field never takes the focus";
    }

    // Selects the segment at a place (0 to 2) from the first one.
    void selectPlace(int place)
    {
        // Giving the focus away and back makes the field start at its first segment again,
        // whatever was selected before. From there each Right moves one place.
        before.setFocus();
        field.setFocus(Qt::OtherFocusReason);
        for (int i = 0; i < place; ++i)
            Key(&field, Qt::Key_Right);
    }
    QPoint pointAt(int position)
    {
        // Searches the middle row from the left for the first x that the field maps to the wanted
        // cursor position, so the tests depend on no font width.
        for (int x = 0; x < field.width(); ++x)
            if (field.cursorPositionAt(QPoint(x, field.height() / 2)) == position)
                return { x, field.height() / 2 };
        // The failure is recorded but does not stop the test, which then clicks at (0, 0).
        ADD_FAILURE() << "no point for position " << position;
        return {};
    }
    // Year -1 stands for no date, so a comparison with a real date fails instead of reading an
    // empty optional.
    CivilDate current() const { return field.GetCurrentDate().value_or(CivilDate(-1, 1, 1)); }

    // The layout makes the fields children of the window though they are members here. Members are
    // destroyed in reverse order, so the fields go first and take themselves off the window;
    // declared after them, the window would delete them itself.
    QWidget window;
    QLineEdit before, after;
    DateFieldVBK field;
    EventRecorder events;

private:
    std::optional<ShortDateFormat::ScopedSource> m_settings;
};

} // namespace

TEST(DateFieldVBK, FallbackFormatLaysOutMonthDayYear)
{
    DateWindow w(CivilDate(2014, 3, 6));
    EXPECT_EQ(w.field.text(), "3/6/2014");
    EXPECT_EQ(w.field.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(w.field.selectedText(), "3");
    Key(&w.field, Qt::Key_Right);
    // In 3/6/2014 the segments start at 0, 2 and 4.
    EXPECT_EQ(w.field.selectionStart(), 2);
    EXPECT_EQ(w.field.selectedText(), "6");
    Key(&w.field, Qt::Key_Right);
    EXPECT_EQ(w.field.selectionStart(), 4);
    EXPECT_EQ(w.field.selectedText(), "2014");
}

TEST(DateFieldVBK, SystemOrderSeparatorAndZerosAndYearZero)
{
    DateWindow w(CivilDate(2014, 3, 6), format(".", true, "dmy"));
    EXPECT_EQ(w.field.text(), "06.03.2014");
    EXPECT_EQ(w.field.selectedText(), "06");
    // Year 0 is a valid date and is shown with four digits.
    w.field.SetCurrentDate(CivilDate(0, 12, 25));
    EXPECT_EQ(w.field.text(), "25.12.0000");
    EXPECT_EQ(w.field.selectedText(), "25"); // a selected segment stays selected
}

TEST(DateFieldVBK, TypedDigitsFollowTheEntryRules)
{
    // A digit is appended to the segment's number, and starts it afresh if the result is too
    // large. For years the rows show the last two digits moving on: 2014 with 1 gives 2041, and 5
    // then gives 2015. Typing 3 into 2012 gives 2023, which has no February 29, so the day drops
    // to 28.
    const struct
    {
        CivilDate start;
        int place; // in month, day, year order
        const char* typed;
        const char* shown;
    } cases[] = {
        { { 2014, 3, 6 }, 1, "15", "3/15/2014" }, // 61 is too large: 1 alone, then 15
        { { 2014, 3, 6 }, 1, "0", "3/1/2014" }, // 60 too large, 0 alone becomes 1
        { { 2014, 3, 6 }, 0, "0", "1/6/2014" },
        { { 2014, 1, 31 }, 0, "4", "4/30/2014" }, // the day is limited to the new month
        { { 2014, 3, 6 }, 2, "1", "3/6/2041" }, { { 2014, 3, 6 }, 2, "15", "3/6/2015" },
        { { 2012, 2, 29 }, 2, "3", "2/28/2023" },
        { { 2014, 3, 6 }, 1, "x\b-", "3/6/2014" }, // letters, separators and Backspace change nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        DateWindow w(c.start);
        w.selectPlace(c.place);
        // Drops whatever was recorded while the segment was being reached, so only typing is
        // counted.
        w.events.Clear();
        Type(&w.field, c.typed);
        EXPECT_EQ(w.field.text(), c.shown);
        EXPECT_EQ(w.field.selectedText(), QString(c.shown).split('/').value(c.place)) << "the segment stays selected";
        // The first character decides for the whole row, which works because no row mixes digits
        // with other characters.
        const bool digits = QString(c.typed).front().isDigit();
        // Each digit must notify once, even a 0 that is turned into 1.
        EXPECT_EQ(w.events.Events().size(), digits ? qsizetype(strlen(c.typed)) : 0);
        if (digits) {
            EXPECT_EQ(w.events.Events().last(), QString("DateChanged ") + c.shown);
        }
    }
}

// For typed digits the handler already reads the new text. With Up and Down it still reads the old
// one, as the stepping test below expects.
TEST(DateFieldVBK, DateChangedFollowsEachDigitAfterTheText)
{
    // The 3600 is the second of the day, one hour past midnight, and must survive the edits.
    DateWindow w(CivilDate(2014, 3, 6, 3600));
    w.selectPlace(1);
    Type(&w.field, "15");
    EXPECT_EQ(w.events.Events(), (QStringList { "DateChanged 3/1/2014", "DateChanged 3/15/2014" }));
    EXPECT_EQ(w.current(), CivilDate(2014, 3, 15, 3600)); // the time of day stays
}

TEST(DateFieldVBK, UpAndDownWrapAndLimitTheDay)
{
    // A step wraps within its own segment and carries into no other: December goes to January of
    // the same year, and January 31 to January 1. Years wrap between 0 and 9999. A month or year
    // step then limits the day, as from January 31 to February 28, or 29 in 2012.
    const struct
    {
        CivilDate start;
        int place;
        Qt::Key key;
        CivilDate expected;
    } cases[] = {
        { { 2014, 1, 31 }, 1, Qt::Key_Up, { 2014, 1, 1 } },
        { { 2012, 3, 1 }, 1, Qt::Key_Down, { 2012, 3, 31 } },
        { { 2014, 1, 31 }, 0, Qt::Key_Up, { 2014, 2, 28 } },
        { { 2012, 1, 31 }, 0, Qt::Key_Up, { 2012, 2, 29 } },
        { { 2014, 12, 5 }, 0, Qt::Key_Up, { 2014, 1, 5 } },
        { { 2014, 1, 5 }, 0, Qt::Key_Down, { 2014, 12, 5 } },
        { { 9999, 5, 5 }, 2, Qt::Key_Up, { 0, 5, 5 } },
        { { 0, 5, 5 }, 2, Qt::Key_Down, { 9999, 5, 5 } },
        { { 2012, 2, 29 }, 2, Qt::Key_Up, { 2013, 2, 28 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1-%2-%3 place %4")
                         .arg(c.start.Year())
                         .arg(c.start.Month())
                         .arg(c.start.Day())
                         .arg(c.place)
                         .toStdString());
        DateWindow w(c.start);
        w.selectPlace(c.place);
        // Kept because the handler runs before the new text is set and so records this one.
        const QString before = w.field.text();
        w.events.Clear();
        Key(&w.field, c.key);
        EXPECT_EQ(w.current(), c.expected);
        // DateChanged comes before the text is rebuilt; the stepped segment stays selected.
        EXPECT_EQ(w.events.Events(), QStringList { "DateChanged " + before });
        EXPECT_EQ(w.field.selectedText(), w.field.text().split('/').value(c.place));
    }
}

TEST(DateFieldVBK, ArrowsAndTabsMoveBetweenSegmentsOrPassOn)
{
    DateWindow w(CivilDate(2014, 3, 6));
    w.selectPlace(2);
    // Arrows stop at the outer segments, while Tab and Backtab leave the field from there.
    Key(&w.field, Qt::Key_Right); // swallowed on the last segment
    EXPECT_EQ(w.field.selectedText(), "2014");
    EXPECT_TRUE(w.field.hasFocus());
    Key(&w.field, Qt::Key_Tab);
    EXPECT_TRUE(WaitFor([&] { return w.after.hasFocus(); }));

    w.selectPlace(0);
    Key(&w.field, Qt::Key_Left); // swallowed on the first segment
    EXPECT_EQ(w.field.selectedText(), "3");
    Key(&w.field, Qt::Key_Tab); // moves to the next segment
    EXPECT_EQ(w.field.selectedText(), "6");
    // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier.
    Key(&w.field, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(w.field.selectedText(), "3");
    Key(&w.field, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(WaitFor([&] { return w.before.hasFocus(); }));
    EXPECT_FALSE(w.field.hasSelectedText());
    EXPECT_TRUE(w.events.Events().isEmpty());
}

TEST(DateFieldVBK, PressesSelectTheSegmentUnderThemEndsIncluded)
{
    // The separator has two characters so that a cursor position can belong to no segment. In 16.
    // 03. 2014 the day takes positions 0 to 2, the month 4 to 6 and the year 8 to 12, which leaves
    // 3 and 7 free.
    DateWindow w(CivilDate(2014, 3, 16), format(". ", true, "dmy"));
    ASSERT_EQ(w.field.text(), "16. 03. 2014");
    Click(&w.field, w.pointAt(6)); // right behind the month, on the separator
    EXPECT_EQ(w.field.selectedText(), "03");
    Click(&w.field, w.pointAt(3)); // the separator's second character: no segment
    EXPECT_FALSE(w.field.hasSelectedText());
    // With no segment selected, stepping, typing and moving must all do nothing.
    Key(&w.field, Qt::Key_Up);
    Type(&w.field, "5");
    Key(&w.field, Qt::Key_Right);
    EXPECT_FALSE(w.field.hasSelectedText());
    EXPECT_EQ(w.field.text(), "16. 03. 2014");
    w.before.setFocus();
    Click(&w.field, w.pointAt(10)); // a press takes the focus and selects the segment under it
    EXPECT_TRUE(w.field.hasFocus());
    EXPECT_EQ(w.field.selectedText(), "2014");
    EXPECT_TRUE(w.events.Events().isEmpty());
}

TEST(DateFieldVBK, EditCommandsChangeNothing)
{
    DateWindow w(CivilDate(2014, 3, 6));
    // A valid date other than the one shown, so that a paste that got through would be visible.
    QApplication::clipboard()->setText("12/12/2012");
    using namespace EditMenuItems;
    // The field reports each item as handled, although it leaves text and selection as they were.
    for (const QString& item : { EditCut, EditPaste, EditSelectAll, EditClear })
        EXPECT_TRUE(w.field.MenuItemAction(item)) << item.toStdString();
    Key(&w.field, Qt::Key_V, Qt::ControlModifier);
    Key(&w.field, Qt::Key_X, Qt::ControlModifier);
    Key(&w.field, Qt::Key_K, Qt::ControlModifier);
    Key(&w.field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w.field.text(), "3/6/2014");
    EXPECT_EQ(w.field.selectedText(), "3");
    EXPECT_EQ(w.field.contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_TRUE(w.events.Events().isEmpty());
}

TEST(DateFieldVBK, NoDateShowsEmptyAndIgnoresTypingButPassesTab)
{
    DateWindow w(CivilDate(2014, 3, 6));
    // Setting the date it already has still notifies.
    w.field.SetCurrentDate(w.current());
    w.field.SetCurrentDate(std::nullopt);
    // The second event comes from clearing the date and still carries the old text, since the
    // handler runs before the field is emptied.
    EXPECT_EQ(w.events.Events(), (QStringList { "DateChanged 3/6/2014", "DateChanged 3/6/2014" }));
    EXPECT_EQ(w.field.text(), "");
    EXPECT_FALSE(w.field.GetCurrentDate());
    w.field.Up();
    Type(&w.field, "1");
    EXPECT_EQ(w.field.text(), "");
    // Without a date there are no segments to step through, so one Tab leaves the field.
    Key(&w.field, Qt::Key_Tab);
    EXPECT_TRUE(WaitFor([&] { return w.after.hasFocus(); }));
    w.field.SetCurrentDate(CivilDate(2020, 2, 2));
    EXPECT_EQ(w.field.text(), "2/2/2020");
}

TEST(DateFieldVBK, UndoBringsBackTheEarlierDateNotJustItsText)
{
    DateWindow w(CivilDate(2014, 3, 6));
    w.selectPlace(1);
    Key(&w.field, Qt::Key_Up);
    ASSERT_EQ(w.field.text(), "3/7/2014");
    w.events.Clear();
    Key(&w.field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.field.text(), "3/6/2014");
    // The stored date has to follow the text back; restoring the text alone would leave day 7
    // here.
    EXPECT_EQ(w.current().Day(), 6);
    EXPECT_EQ(w.events.Events(), QStringList { "DateChanged 3/6/2014" });
    EXPECT_EQ(w.field.selectedText(), "6");
    // Undo after clearing the date brings the date back; the history never reaches the text from before Open.
    w.field.SetCurrentDate(std::nullopt);
    w.field.MenuItemAction(EditMenuItems::EditUndo);
    EXPECT_EQ(w.field.text(), "3/6/2014");
    // The second of the day is taken from the result itself, so only year, month and day are
    // compared.
    EXPECT_EQ(w.current(), CivilDate(2014, 3, 6, w.current().SecondOfDay()));
    // Far more undos than there were edits: the field must stop at a whole date, with its two
    // separators, and not reach an empty text.
    for (int i = 0; i < 25; ++i)
        w.field.MenuItemAction(EditMenuItems::EditUndo);
    EXPECT_FALSE(w.field.text().isEmpty());
    EXPECT_EQ(w.field.text().count('/'), 2);
}

TEST(DateFieldVBK, DaysInMonth)
{
    EXPECT_EQ(DateFieldVBK::DaysInMonth(CivilDate(2012, 2, 10)), 29);
    EXPECT_EQ(DateFieldVBK::DaysInMonth(CivilDate(2013, 2, 10)), 28);
    EXPECT_EQ(DateFieldVBK::DaysInMonth(CivilDate(2013, 4, 1)), 30);
    // Year 0 is divisible by 400 and so a leap year in the Gregorian rules.
    EXPECT_EQ(DateFieldVBK::DaysInMonth(CivilDate(0, 2, 1)), 29);
}
