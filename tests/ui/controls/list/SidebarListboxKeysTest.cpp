/*
 * Drives a list box by keyboard and checks which rows end up selected, what the owner is told and
 * how far the list scrolls. Much of it calls Event_KeyDown directly with one-character key codes,
 * on a small fixture list where the Shift and Control state and the time come from plain members
 * that a test sets before the call. Tests that send real Qt key events and need their modifiers
 * replace the modifier source for their own length. Where time matters, a test moves the tick
 * counter itself, so type-ahead runs without waiting.
 */
#include "ListTestSupport.h"

#include "platform/Clock.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace ListTest;

namespace {
// A list of five rows: 0 header, 1 and 2 ordinary, 3 header, 4 ordinary; the modifiers and the clock in the
// test's hands.
class KeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        list = MakeList(0, 20, QSize(200, 200));
        // The ordinary rows and header row 3 share the start "bro", so a fourth letter is needed
        // to tell them apart, and "broo" fits a header alone.
        const char* names[] = { "Header", "brown", "Bronze", "brook", "broad" };
        for (int i = 0; i < 5; ++i)
            list->AddRowSmartVBK(QString::fromLatin1(names[i]), i == 0 || i == 3, i, nullptr, 0);
        // Set once the rows are in, so nothing from the filling can land in events.
        list->On.Change = [this] { events << QStringLiteral("Change:%1").arg(list->ListIndex()); };
    }
    // Hands a code straight to the list, with no Qt event or focus involved: 30 is Up, 31 Down, 1
    // Home and 4 End. The result is true for a key that was taken, also when it moved nothing.
    bool key(char16_t code) { return list->Event_KeyDown(QString(QChar(code))); }
    std::vector<int> selection() const
    {
        std::vector<int> rows;
        for (int i = 0; i < list->ListCount(); ++i)
            if (list->Selected(i))
                rows.push_back(i);
        return rows;
    }

    std::unique_ptr<TestList> list;
    QStringList events;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    // The source reads the member anew whenever it is asked, so a test can change modifiers
    // between two keys. Members are destroyed in reverse order, so the source goes before the
    // value it reads.
    ListboxBase::ScopedModifierSource m_modifiers { [this] { return modifiers; } };
    double ticks = 100000;
    // One tick adds 1e6 / 60 to the clock, a sixtieth of a second in microseconds; 20 ticks come
    // to about 333,333.
    ScopedClock m_clock { [this] { return ticks * 1e6 / 60; } };
};
} // namespace

TEST_F(KeysTest, ArrowsStepOverHeaderRows)
{
    struct Case
    {
        int selected;
        char16_t key;
        int expected;
    };
    // Up from 4 passes header 3 and lands on 2, and Down from 2 lands on 4. Up from 1 finds only
    // header 0 above it, so the selection stays, yet the key counts as taken.
    const Case cases[] = { { 4, 30, 2 }, { 1, 30, 1 }, { 2, 31, 4 }, { 4, 31, 4 } };
    for (const Case& c : cases) {
        list->ListIndex(c.selected);
        EXPECT_TRUE(key(c.key));
        EXPECT_EQ(list->ListIndex(), c.expected) << "from " << c.selected << " key " << int(c.key);
    }
}

// With nothing selected, Down selects the first row and Up the last (header rows never); an empty list stays as it is.
TEST_F(KeysTest, WithNothingSelectedTheArrowsSelectTheFirstOrLastRow)
{
    for (const auto& [code, expected] : { std::pair<char16_t, int> { 31, 1 }, { 30, 4 } }) {
        list->ListIndex(-1);
        // In the second round row 1 is still selected, and deselecting it raises a change of its
        // own; clearing here leaves just the key's event to compare.
        events.clear();
        EXPECT_TRUE(key(code));
        EXPECT_EQ(list->ListIndex(), expected) << "key " << int(code);
        EXPECT_EQ(events, QStringList { QStringLiteral("Change:%1").arg(expected) });
    }
    auto empty = MakeList(0, 20, QSize(200, 100));
    bool changed = false;
    empty->On.Change = [&] { changed = true; };
    // Both arrows count as taken even with no row to select, while Change stays silent.
    EXPECT_TRUE(empty->Event_KeyDown(QString(QChar(31))));
    EXPECT_TRUE(empty->Event_KeyDown(QString(QChar(30))));
    EXPECT_FALSE(changed);
}

// Home, End, Page Up and Page Down move the selection, as real keys, with type-ahead on; Control-A, whose key text is
// Home's code, still selects every row.
TEST_F(KeysTest, HomeEndAndPageKeysMoveTheSelection)
{
    // The events' own modifiers, not the test's.
    const ListboxBase::ScopedModifierSource eventModifiers({});
    auto rows = MakeList(20, 20, QSize(200, 100));
    // Without a frame the 100 pixels hold exactly five rows of 20, which makes a page five rows in
    // the cases below.
    rows->setFrameShape(QFrame::NoFrame);
    rows->SearchOnKeydown = true;
    rows->SelectionType(1);
    GuiTestKit::ShowAndWait(rows.get());
    rows->setFocus();
    ASSERT_EQ(rows->VisibleRowCountVBK(), 5);
    struct Case
    {
        int selected;
        Qt::Key key;
        int expected;
    };
    // A page stops at the ends: 7 + 5 = 12, but 17 + 5 = 22 becomes 19 and 2 - 5 becomes 0. With
    // nothing selected, Page Down starts at the first row and Page Up at the last.
    const Case cases[] = {
        { 7, Qt::Key_Home, 0 },
        { 7, Qt::Key_End, 19 },
        { 7, Qt::Key_PageDown, 12 },
        { 17, Qt::Key_PageDown, 19 },
        { 7, Qt::Key_PageUp, 2 },
        { 2, Qt::Key_PageUp, 0 },
        { -1, Qt::Key_PageDown, 0 },
        { -1, Qt::Key_PageUp, 19 },
    };
    for (const Case& c : cases) {
        rows->ListIndex(c.selected);
        GuiTestKit::Key(rows.get(), c.key);
        EXPECT_EQ(rows->ListIndex(), c.expected) << "from " << c.selected << " key " << c.key;
        EXPECT_EQ(rows->SelCount(), 1);
        // A row is in sight when top <= row < top + 5; for row 12 the top may be anything from 8
        // to 12.
        EXPECT_LE(rows->ScrollPosition(), c.expected) << "the row is in sight";
        EXPECT_GT(rows->ScrollPosition() + 5, c.expected) << "the row is in sight";
    }
    GuiTestKit::Key(rows.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(rows->SelCount(), 20);
}

// With Shift, Home, End and the page keys grow the selection from its far end to where the plain key goes, in a
// list of many selected rows, and the owner is told; in a list of one selected row they move it.
TEST_F(KeysTest, ShiftWithHomeEndAndPageKeysGrowsTheSelection)
{
    // The events' own modifiers, not the test's.
    const ListboxBase::ScopedModifierSource eventModifiers({});
    auto rows = MakeList(20, 20, QSize(200, 100));
    rows->setFrameShape(QFrame::NoFrame);
    rows->SelectionType(1);
    int changes = 0;
    rows->On.Change = [&] { ++changes; };
    GuiTestKit::ShowAndWait(rows.get());
    rows->setFocus();
    struct Case
    {
        std::pair<int, int> selected;
        Qt::Key key;
        std::pair<int, int> expected;
    };
    // Page Down takes the lower end from 9 to 14 and Page Up the upper end from 7 to 2, five rows
    // each; the opposite end stays where it was.
    const Case cases[] = {
        { { 7, 9 }, Qt::Key_End, { 7, 19 } },
        { { 7, 9 }, Qt::Key_Home, { 0, 9 } },
        { { 7, 9 }, Qt::Key_PageDown, { 7, 14 } },
        { { 7, 9 }, Qt::Key_PageUp, { 2, 9 } },
    };
    for (const Case& c : cases) {
        // Without this the rows of the previous case would stay selected and join the new 7 to 9.
        rows->ListIndex(-1);
        for (int row = c.selected.first; row <= c.selected.second; ++row)
            rows->Selected(row, true);
        // Whatever building the selection added to the count is dropped, so the single change
        // expected below is the key's.
        changes = 0;
        GuiTestKit::Key(rows.get(), c.key, Qt::ShiftModifier);
        EXPECT_EQ(rows->ListIndex(), c.expected.first) << "key " << c.key;
        EXPECT_EQ(rows->SelEndIndex(), c.expected.second) << "key " << c.key;
        EXPECT_EQ(rows->SelCount(), c.expected.second - c.expected.first + 1) << "key " << c.key;
        EXPECT_EQ(changes, 1);
        // The end that differs from the starting selection is the one the key moved, and that one
        // must be in sight: for Page Up 7 became 2, so moved is 2.
        const int moved = c.expected.first == c.selected.first ? c.expected.second : c.expected.first;
        EXPECT_LE(rows->ScrollPosition(), moved) << "the row is in sight";
        EXPECT_GT(rows->ScrollPosition() + 5, moved) << "the row is in sight";
    }

    rows->SelectionType(0);
    rows->ListIndex(7);
    GuiTestKit::Key(rows.get(), Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(rows->ListIndex(), 19);
    EXPECT_EQ(rows->SelCount(), 1);
}

// Row 0 is a header, so Home from 2 stops at 1; End goes past header 3 to row 4.
TEST_F(KeysTest, HomeAndEndPassOverHeaderRows)
{
    list->ListIndex(2);
    EXPECT_TRUE(key(1));
    EXPECT_EQ(list->ListIndex(), 1);
    EXPECT_TRUE(key(4));
    EXPECT_EQ(list->ListIndex(), 4);
}

// The list that has the keys shows a ring, also with nothing selected.
TEST_F(KeysTest, TheListWithTheFocusShowsARing)
{
    QWidget window;
    window.resize(300, 240);
    auto* other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    list->setParent(&window);
    list->setFrameShape(QFrame::NoFrame);
    list->setGeometry(10, 10, 200, 200);
    GuiTestKit::ShowAndWait(&window);
    window.activateWindow();
    other->setFocus();
    // Focus changes arrive with the window's activation, so the test waits for them; otherwise the
    // first grab could be taken in the wrong state.
    ASSERT_TRUE(GuiTestKit::WaitFor([&] { return other->hasFocus(); }));
    const QColor ring = list->palette().color(QPalette::Highlight);
    const QPoint edge(100, 199); // the bottom edge, below the rows
    // Nothing is selected and the five rows end at y 99, so the highlight colour at this pixel can
    // come from the ring but not from a row.
    EXPECT_FALSE(GuiTestKit::PixelIs(GuiTestKit::Grab(list.get()), edge, ring, 24));
    list->setFocus();
    ASSERT_TRUE(GuiTestKit::WaitFor([&] { return list->hasFocus(); }));
    EXPECT_TRUE(GuiTestKit::PixelIs(GuiTestKit::Grab(list.get()), edge, ring, 24));
    // The fixture's unique_ptr owns the list. A Qt parent deletes its children, so the list must
    // leave the window before the window goes out of scope, or it would be deleted twice.
    list->setParent(nullptr);
}

TEST_F(KeysTest, ShiftArrowsGrowTheSelection)
{
    auto plain = MakeList(12, 20, QSize(200, 200));
    ListboxBase& base = *plain;
    for (int row = 3; row <= 5; ++row)
        base.Selected(row, true);
    // With row 3 at the top, the row that Shift-Up adds lies just out of sight and forces a scroll
    // by one.
    base.ScrollPosition(3);
    modifiers = Qt::ShiftModifier;
    EXPECT_TRUE(plain->Event_KeyDown(QString(QChar(30))));
    EXPECT_TRUE(plain->Selected(2));
    EXPECT_EQ(plain->ScrollPosition(), 2);
    // Growth downward starts from the last selected row, 5, and not from row 2 that was just
    // added.
    EXPECT_TRUE(plain->Event_KeyDown(QString(QChar(31))));
    EXPECT_TRUE(plain->Selected(6));
    EXPECT_EQ(plain->SelEndIndex(), 6);
    EXPECT_EQ(plain->ScrollPosition(), 0) << "a negative top row is the list's top";
}

TEST_F(KeysTest, OwnerSeesOtherKeysFirst)
{
    QStringList seen;
    list->On.KeyDown = [&](const QString& k) {
        seen << k;
        return k == QLatin1String("a");
    };
    list->SearchOnKeydown = true;
    list->ListIndex(1);
    // The owner claims this key by returning true, so type-ahead does not get it; no row starts
    // with "a", and a search would have returned false.
    EXPECT_TRUE(key(u'a'));
    EXPECT_TRUE(key(30));
    EXPECT_TRUE(key(29)); // a row is selected: expansion, not the owner
    EXPECT_EQ(seen, QStringList({ "a" }));
    list->ListIndex(-1);
    // With no row selected there is nothing to collapse or expand, so code 28 does reach the
    // owner, who declines it.
    EXPECT_FALSE(key(28));
    EXPECT_EQ(seen.size(), 2);
}

TEST_F(KeysTest, TypeAheadFindsOrdinaryRowsByPrefix)
{
    list->SearchOnKeydown = true;
    EXPECT_TRUE(key(u'b'));
    EXPECT_EQ(list->ListIndex(), 1);
    ticks += 10;
    // Case does not matter: "bR" still fits "brown" in row 1.
    EXPECT_TRUE(key(u'R'));
    ticks += 10;
    EXPECT_TRUE(key(u'o'));
    EXPECT_EQ(list->ListIndex(), 1);
    ticks += 10;
    EXPECT_FALSE(key(u'o')) << "the same key within 20 ticks is a repeat";
    EXPECT_EQ(list->ListIndex(), 1);
    // More than 20 ticks have now passed since the last "o", so this one joins the buffer. The
    // failed search also clears the selection, since none is required here.
    ticks += 25;
    EXPECT_FALSE(key(u'o')) << "\"broo\" matches only the header row 3";
    EXPECT_EQ(list->ListIndex(), -1);

    ticks += 100; // a new buffer
    // The keys come only 5 ticks apart, but each differs from the one before, so none is dropped
    // as a repeat; "broa" leaves row 4 as the match.
    for (char16_t c : { u'b', u'r', u'o', u'a' }) {
        key(c);
        ticks += 5;
    }
    EXPECT_EQ(list->ListIndex(), 4);

    list->RequiresSelection(true);
    ticks += 100;
    EXPECT_FALSE(key(u'h'));
    EXPECT_EQ(list->ListIndex(), 4) << "the header row is never found; the selection is required";
    list->RequiresSelection(false);
    ticks += 100;
    EXPECT_FALSE(key(9));
    EXPECT_EQ(list->ListIndex(), -1) << "Tab goes into the buffer and matches nothing";

    list->ListIndex(2);
    modifiers = Qt::ControlModifier;
    // A plain "b" would move the selection from 2 to row 1; that it stays shows Control keeps the
    // key out of the search.
    ticks += 100;
    EXPECT_FALSE(key(u'b'));
    EXPECT_EQ(list->ListIndex(), 2);
}

TEST_F(KeysTest, SearchedColumnFollowsTheSortedAndDefaultColumns)
{
    auto three = MakeList(0);
    three->ColumnCount(3);
    three->SearchOnKeydown = true;
    three->AddRow({ "a0", "b1", "c2" });
    three->AddRow({ "c0", "a1", "b2" });
    struct Case
    {
        int defaultColumn;
        char16_t key;
        int expected;
    };
    // The keys are chosen so that a wrong column gives row 0 or no match. 7 is past the end and
    // means the last column, where "b2" is in row 1; -1 means column 0 with "c0"; 1 is used as it
    // is, with "a1".
    for (const Case& c : { Case { 7, u'b', 1 }, Case { -1, u'c', 1 }, Case { 1, u'a', 1 } }) {
        three->DefaultSearchColumn = c.defaultColumn;
        ticks += 100;
        EXPECT_TRUE(three->Event_KeyDown(QString(QChar(c.key))));
        EXPECT_EQ(three->ListIndex(), c.expected) << "default column " << c.defaultColumn;
    }
}

TEST_F(KeysTest, ChangeDropsHeaderRowsAndListIndexRefusesThem)
{
    ListboxBase& base = *list;
    // Set through the base class, even header rows 0 and 3 become selected and no Change is
    // raised; the click below is what drops them.
    base.Selected(0, true);
    base.Selected(2, true);
    base.Selected(3, true);
    list->ListboxBase::Cell(0, 0); // the base stays silent
    EXPECT_TRUE(events.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(10, 4 * 20 + 5));
    EXPECT_EQ(selection(), (std::vector<int> { 2, 4 }));
    EXPECT_EQ(events, QStringList({ "Change:2" }));
    EXPECT_EQ(list->LastListIndex(), 2);

    events.clear();
    // Row 3 is a header and 5 lies past the last row, 4, so both calls leave the selection and the
    // events alone, while -1 is accepted and reported.
    list->ListIndex(3);
    list->ListIndex(5);
    EXPECT_TRUE(events.isEmpty());
    list->ListIndex(-1);
    EXPECT_EQ(events, QStringList({ "Change:-1" }));
}

TEST_F(KeysTest, SelectionByTagAndByPoint)
{
    // The values are tried from left to right: 4 is found at once, 99 is not found and gives way
    // to 2, and after 99 and 98 the last value, 1, decides.
    list->SetListboxSelection(4, 2, 1);
    EXPECT_EQ(list->ListIndex(), 4);
    list->SetListboxSelection(99, 2, 1);
    EXPECT_EQ(list->ListIndex(), 2);
    list->SetListboxSelection(99, 98, 1);
    EXPECT_EQ(list->ListIndex(), 1);

    auto rowY = [](int row) { return row * 20 + 5; };
    // y 65 falls in header 3 and y 185 below the rows, which end at 100; neither changes the
    // selection.
    list->SetSelectionFromXY(5, rowY(3)); // header
    list->SetSelectionFromXY(5, rowY(9)); // below the rows
    EXPECT_EQ(selection(), std::vector<int> { 1 });
    // Shift takes the rows from 1 to 4 without header 3; the Control call after it takes row 2 out
    // again because it was selected.
    modifiers = Qt::ShiftModifier;
    list->SetSelectionFromXY(5, rowY(4));
    EXPECT_EQ(selection(), (std::vector<int> { 1, 2, 4 }));
    modifiers = Qt::ControlModifier;
    list->SetSelectionFromXY(5, rowY(2));
    EXPECT_EQ(selection(), (std::vector<int> { 1, 4 }));
    EXPECT_EQ(list->SelEndIndex(), 4);
}

TEST_F(KeysTest, RealKeyEventsReachTheListAndTabLeavesIt)
{
    // The events' own modifiers, not the test's.
    const ListboxBase::ScopedModifierSource eventModifiers({});
    QWidget window;
    auto* other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    list->setParent(&window);
    GuiTestKit::ShowAndWait(&window);
    // Open renewed the rows' data.
    list->RowIsHeader(0, true);
    list->RowIsHeader(3, true);
    list->setFocus();
    list->ListIndex(4);
    GuiTestKit::Key(list.get(), Qt::Key_Up);
    EXPECT_EQ(list->ListIndex(), 2);
    GuiTestKit::Key(list.get(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selection(), (std::vector<int> { 2, 4 }));
    list->SearchOnKeydown = true;
    // Passed straight to Event_KeyDown, a Tab would enter the search buffer and clear the
    // selection; the unchanged rows show that a real Tab does not get that far.
    GuiTestKit::Key(list.get(), Qt::Key_Tab);
    EXPECT_EQ(selection(), (std::vector<int> { 2, 4 })) << "Tab moves the focus, it is no search key";
    // Takes the list back from the window, as its owner is the fixture.
    list->setParent(nullptr);
}

// A selection moved by key stays in sight: Down past the last whole row, Up above the top row and End scroll the
// list; the main window's search list and a plain list alike.
TEST_F(KeysTest, KeyboardSelectionScrollsIntoView)
{
    // The events' own modifiers, not the test's.
    const ListboxBase::ScopedModifierSource eventModifiers({});
    for (const bool search : { false, true }) {
        SCOPED_TRACE(search ? "search on" : "search off");
        auto rows = MakeList(20, 20, QSize(200, 100));
        rows->setFrameShape(QFrame::NoFrame);
        rows->SearchOnKeydown = search;
        GuiTestKit::ShowAndWait(rows.get());
        rows->setFocus();
        const int visible = rows->VisibleRowCountVBK();
        ASSERT_EQ(visible, 5);
        rows->ListIndex(visible - 1);
        EXPECT_EQ(rows->ScrollPosition(), 0);
        // Row 5 is the first one past the visible 0 to 4, so the list scrolls by one row and no
        // further.
        GuiTestKit::Key(rows.get(), Qt::Key_Down);
        EXPECT_EQ(rows->ListIndex(), visible);
        EXPECT_EQ(rows->ScrollPosition(), 1);
        // Row 5 is now selected but above the view. Up selects 4 and scrolls back just far enough
        // to make it the top row.
        rows->ScrollPosition(10);
        GuiTestKit::Key(rows.get(), Qt::Key_Up);
        EXPECT_EQ(rows->ListIndex(), visible - 1);
        EXPECT_EQ(rows->ScrollPosition(), visible - 1);
        GuiTestKit::Key(rows.get(), Qt::Key_End);
        EXPECT_EQ(rows->ScrollPosition(), 20 - visible);
    }
}
