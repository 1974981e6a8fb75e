/*
 * Exercises the list control's rows from several sides: adding and removing them, the data tied to
 * rows and cells, index checks, owner callbacks, sorting and scrolling. The tests drive a
 * TestList, built in place or made with a given number of rows by MakeList, and use overloaded
 * names both ways: with a value as the last argument they write, without it they read. One test
 * leaves the control out and compares the ListRows container with a std::vector. Selection changes
 * reach the owner through the event loop, so a test that counts them has to pump events before it
 * asserts.
 */
#include "ListTestSupport.h"

#include "platform/Exceptions.h"
#include "ui/controls/list/ListRows.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace ListTest;

TEST(SidebarListboxRows, TenThousandRowsKeepTagsAndIconsAndRemovingTheSelectedHalfRaisesOneChange)
{
    TestList list;
    int changes = 0;
    list.On.Change = [&] { ++changes; };
    // Each picture is shared by 5000 rows. The loop below compares references, so it shows that a
    // row hands back the very picture it was given and not an equal copy.
    const PictureVBKRef even = SolidPair(32, 32, Qt::red);
    const PictureVBKRef odd = SolidPair(32, 32, Qt::blue);
    for (int i = 0; i < 10000; ++i)
        list.AddRowSmartVBK(QString(), false, i, i % 2 ? odd : even, 0);
    ASSERT_EQ(list.ListCount(), 10000);
    for (int i = 0; i < 10000; ++i) {
        ASSERT_EQ(list.RowTag(i).toInt(), i);
        ASSERT_EQ(list.RowPictureRetina(i, false), i % 2 ? odd : even);
    }

    // Selection set by code raises nothing.
    for (int i = 0; i < 10000; i += 2)
        list.Selected(i, true);
    // Runs whatever is queued, so that zero means nothing was raised and not merely that nothing
    // has arrived yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(list.SelCount(), 5000);

    // The owner's way: from the last row to the first.
    for (int row = list.ListCount() - 1; row >= 0; --row)
        if (list.Selected(row))
            list.RemoveRow(row);
    EXPECT_EQ(changes, 0) << "the change comes once the removals are over";
    ASSERT_TRUE(GuiTestKit::WaitFor([&] { return changes > 0; }));
    // WaitFor returns at the first change; this extra pass gives a second one the chance to show
    // up before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(list.ListCount(), 5000);
    EXPECT_EQ(list.SelCount(), 0);
    // The even rows are gone, so row i holds the i-th odd tag: row 0 has 1 and row 4999 has 9999.
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(list.RowTag(i).toInt(), 2 * i + 1);
}

// Applies the same operations to both containers and compares them at the end. The depth field
// carries the step number, which is unique, so a single misplaced row shows up as a mismatch.
TEST(SidebarListboxRows, GapBufferMatchesAPlainVectorUnderRandomInsertsAndRemovals)
{
    ListRows rows;
    std::vector<int> reference;
    // The fixed seed repeats the same sequence on every run, which makes a failure reproducible.
    QRandomGenerator random(7);
    for (int step = 0; step < 5000; ++step) {
        const int count = int(reference.size());
        // An empty list has nothing to remove, so it must insert. Otherwise two steps in three
        // insert, and the list grows to roughly 1,700 rows over the 5000 steps.
        if (count == 0 || random.bounded(3) != 0) {
            // The bound is exclusive: count + 1 also allows an insert behind the last row, while
            // the removal below stays within 0 to count - 1.
            const int at = random.bounded(count + 1);
            rows.Insert(at).depth = step;
            reference.insert(reference.begin() + at, step);
        } else {
            const int at = random.bounded(count);
            rows.Remove(at);
            reference.erase(reference.begin() + at);
        }
    }
    ASSERT_EQ(rows.Count(), int(reference.size()));
    for (int i = 0; i < rows.Count(); ++i)
        ASSERT_EQ(rows[i].depth, reference[size_t(i)]) << "row " << i;
}

TEST(SidebarListboxRows, RowDataIsMadeOnDemandAndTheAddsSetIt)
{
    TestList list;
    list.ColumnCount(2);
    // The qualified call bypasses the derived class's add, so this row starts without any row
    // data.
    list.ListboxBase::AddRow({ QStringLiteral("base") });
    EXPECT_FALSE(list.ListboxBase::RowTag(0).isValid());
    EXPECT_FALSE(list.RowTag(0).isValid());
    EXPECT_FALSE(list.RowIsHeader(0));
    EXPECT_EQ(list.RowTypeForIndex(0), 0);
    EXPECT_EQ(list.RowLevelVBK(0), 0);
    // The base row tag, invalid at first, now holds the data object: reading through the derived
    // methods was enough to create it. The base check therefore has to stay ahead of the first
    // derived read.
    EXPECT_TRUE(list.ListboxBase::RowTag(0).value<SidebarListboxDataRef>() != nullptr);

    const PictureVBKRef thumb = SolidPair(8, 8, Qt::green);
    list.AddRowSmartVBK(QString(), false, QStringLiteral("item"), thumb, 0);
    EXPECT_EQ(list.RowTag(1).toString(), QStringLiteral("item"));
    EXPECT_EQ(list.RowPictureRetina(1, false), thumb);
    EXPECT_EQ(list.CellAlignmentOffset(1, 0), 0);
    list.AddFolderSmartVBK(QStringLiteral("f"), false, {}, nullptr, 0);
    EXPECT_EQ(list.RowTypeForIndex(2), 1);
    // Inserting at 0 moves the earlier rows down, so "base" is now row 1, "item" row 2 and the
    // folder row 3.
    list.InsertRowSmartVBK(0, QStringLiteral("h"), false, {}, nullptr, 0, true);
    EXPECT_TRUE(list.ActualRowIsEntireListHeaderVBK(0));
    // The third argument comes back as the alignment offset of column 0 and does not touch the
    // row's depth.
    list.InsertRow(2, QStringLiteral("x"), 7);
    EXPECT_EQ(list.Cell(2, 0), QStringLiteral("x"));
    EXPECT_EQ(list.CellAlignmentOffset(2, 0), 7);
    EXPECT_EQ(list.RowDepth(2), 0);

    // An AddRow without texts adds nothing and leaves the last row's data alone.
    list.RowTag(list.ListCount() - 1, 42);
    const int count = list.ListCount();
    list.AddRow({});
    EXPECT_EQ(list.ListCount(), count);
    EXPECT_EQ(list.RowTag(count - 1).toInt(), 42);

    // Cells: untouched cells read nil, and one cell's tag is its own.
    EXPECT_FALSE(list.CellTag(1, 0).isValid());
    EXPECT_FALSE(list.CellHasCheckboxVBK(1, 1));
    list.CellTag(1, 0, 5);
    EXPECT_FALSE(list.CellTag(1, 1).isValid());
}

TEST(SidebarListboxRows, CompositeAddsFillTheirColumnsAndTags)
{
    TestList list;
    list.ColumnCount(3);
    QStringList seventy;
    for (int i = 0; i < 70; ++i)
        seventy << QString::number(i);
    // Seventy texts go into a list of three columns. Texts up to index 64 can be read back, beyond
    // the visible columns, and those from 65 on are dropped; reading there gives an empty string
    // instead of an exception.
    list.AddRowWithColumnsVBK(seventy);
    EXPECT_EQ(list.Cell(0, 64), QStringLiteral("64"));
    EXPECT_EQ(list.Cell(0, 65), QString());
    list.AddRowWithRowTagAndCellTagsVBK(QStringLiteral("t"), QStringLiteral("row"), { 1, 2, 3, 4 });
    EXPECT_EQ(list.RowTag(1).toString(), QStringLiteral("row"));
    // The fourth tag belongs to column 3, one past the last of the three columns, and is kept all
    // the same.
    EXPECT_EQ(list.CellTag(1, 3).toInt(), 4);
    list.AddRowWithCellTagsVBK(QStringLiteral("u"), { 9 });
    EXPECT_EQ(list.CellTag(2, 0).toInt(), 9);
}

// Yes or no questions take any index and answer false outside the list. Access to row or cell
// data, removal and a column count of zero throw instead.
TEST(SidebarListboxRows, IndexesOutsideTheListAreRefusedOrAnswerFalse)
{
    auto list = MakeList(3);
    EXPECT_FALSE(list->RowIsHeader(-1));
    EXPECT_FALSE(list->RowIsHeader(3));
    EXPECT_FALSE(list->RowInBounds(3));
    EXPECT_FALSE(list->ColumnInBounds(-1));
    EXPECT_FALSE(list->CellInBounds(-1, 99));
    EXPECT_FALSE(list->ActualRowIsEntireListHeaderVBK(7));
    EXPECT_THROW(list->RowTag(3), OutOfBoundsException);
    EXPECT_THROW(list->CellTag(-1, 0), OutOfBoundsException);
    EXPECT_THROW(list->RemoveRow(3), OutOfBoundsException);
    EXPECT_THROW(list->ColumnCount(0), OutOfBoundsException);
    // The refused count of zero left the old value in place.
    EXPECT_EQ(list->ColumnCount(), 1);
}

TEST(SidebarListboxRows, RowIconIsAskedOfTheOwnerUntilItAnswers)
{
    auto list = MakeList(2);
    int asked = 0;
    PictureVBKRef answer;
    list->On.GetCustomRowIcon = [&](int) {
        ++asked;
        return answer;
    };
    // A null answer is not remembered, so both reads ask the owner.
    EXPECT_EQ(list->RowPictureRetina(0, true), nullptr);
    EXPECT_EQ(list->RowPictureRetina(0, true), nullptr);
    EXPECT_EQ(asked, 2);
    // With false as the second argument the owner is not asked.
    EXPECT_EQ(list->RowPictureRetina(0, false), nullptr);
    EXPECT_EQ(asked, 2);
    answer = SolidPair(4, 4, Qt::red);
    EXPECT_EQ(list->RowPictureRetina(0, true), answer);
    // The picture from the read before is kept with the row, so the count stays at 3.
    EXPECT_EQ(list->RowPictureRetina(0, true), answer);
    EXPECT_EQ(asked, 3);
}

TEST(SidebarListboxRows, CheckAssignmentAlwaysRaisesCellAction)
{
    auto list = MakeList(1);
    QStringList actions;
    list->On.CellAction = [&](int row, int column) { actions << QStringLiteral("%1,%2").arg(row).arg(column); };
    list->CellCheck(0, 0, false);
    list->CellCheck(0, 0, true);
    // The event carries the cell but not its new state, so two different assignments look the same
    // to the handler, which has to read CellCheck to tell them apart.
    EXPECT_EQ(actions, QStringList({ "0,0", "0,0" }));
    EXPECT_TRUE(list->CellCheck(0, 0));
}

TEST(SidebarListboxRows, SortedColumnHeadingAndColumnCountKeepEachOtherValid)
{
    auto list = MakeList(0);
    list->ColumnCount(4);
    list->SortedColumn(3);
    EXPECT_EQ(list->SortedColumn(), 3);
    EXPECT_EQ(list->HeadingIndex(), 3);
    // With four columns the last index is 3. Index 4 is not refused with an exception but turned
    // into -1, no sorted column, and the heading follows.
    list->SortedColumn(4);
    EXPECT_EQ(list->SortedColumn(), -1);
    EXPECT_EQ(list->HeadingIndex(), -1);
    list->SortedColumn(3);
    // Column 3 no longer exists among two columns, so the sort column and the heading are reset
    // with it.
    list->ColumnCount(2);
    EXPECT_EQ(list->SortedColumn(), -1);
    EXPECT_EQ(list->HeadingIndex(), -1);
    EXPECT_EQ(list->ColumnCount(), 2);
    int pressed = 0;
    // The comma expression counts the press and returns false; with that answer the pressed column
    // still becomes the sorted one.
    list->On.HeaderPressed = [&](int) { return ++pressed, false; };
    list->PressHeader(1);
    EXPECT_EQ(list->SortedColumn(), 1);
    EXPECT_EQ(pressed, 1);
    list->PressHeader(1);
    EXPECT_EQ(pressed, 1);
}

TEST(SidebarListboxRows, StickyListHeaderFollowsTheTopRowAndRemovalsKeepTheScrollInside)
{
    auto list = MakeList(20, 20, QSize(200, 100));
    list->ActualRowIsEntireListHeaderVBK(0, true);
    list->ScrollPosition(5);
    // Row 0 keeps its own mark, and row 5 answers true as well because it is the top row, where
    // the header sticks.
    EXPECT_TRUE(list->ActualRowIsEntireListHeaderVBK(0));
    EXPECT_TRUE(list->ActualRowIsEntireListHeaderVBK(5));
    EXPECT_FALSE(list->ActualRowIsEntireListHeaderVBK(6));
    EXPECT_TRUE(list->VisualRowIsEntireListHeaderVBK(5));
    EXPECT_FALSE(list->VisualRowIsEntireListHeaderVBK(6));

    list->ScrollPosition(18);
    for (int i = 0; i < 5; ++i)
        list->RemoveRow(list->ListCount() - 1);
    // Five removals leave 15 rows, so the position of 18 is pulled back to 15.
    EXPECT_EQ(list->ScrollPosition(), 15);
    list->SetHighlightRow(3);
    list->DeleteAllRows();
    EXPECT_EQ(list->ScrollPosition(), 0);
    // Deleting the rows resets the scroll position but not the highlight row, which can then point
    // past the end.
    EXPECT_EQ(list->GetHighlightRow(), 3);
    EXPECT_EQ(list->LastListIndex(), -1);
}

TEST(SidebarListboxRows, StickyHeaderRepaintsTheOldAndNewTopRowsOnce)
{
    auto list = MakeList(20, 20, QSize(200, 100));
    list->ActualRowIsEntireListHeaderVBK(0, true);
    // Settles the list on top row 0 before recording starts, so that the recorded calls come from
    // the move to row 5 alone.
    list->UpdateScrollbar();
    list->ScrollPosition(5);
    list->recordInvalidations = true;
    list->UpdateScrollbar();
    using Calls = std::vector<std::pair<int, int>>;
    EXPECT_EQ(list->invalidations, (Calls { { 0, -1 }, { 5, -1 } }));
    list->invalidations.clear();
    list->UpdateScrollbar();
    EXPECT_TRUE(list->invalidations.empty());
}

TEST(SidebarListboxRows, OpenRenewsRowDataAndFillsTheTextFont)
{
    TestList list;
    list.TextFont(QStringLiteral("SmallSystem"));
    list.TextSize(0);
    list.AddRowSmartVBK(QStringLiteral("a"), false, 1, SolidPair(4, 4, Qt::red), 0);
    int opened = 0;
    list.On.Open = [&] { ++opened; };
    GuiTestKit::ShowAndWait(&list);
    EXPECT_EQ(opened, 1);
    // The tag and picture were set before the window was shown, and opening replaces the row data.
    // Values that must last have to be set after that.
    EXPECT_FALSE(list.RowTag(0).isValid());
    EXPECT_EQ(list.RowPictureRetina(0, false), nullptr);
    EXPECT_EQ(list.CellTextFont(), QStringLiteral("SmallSystem"));
    EXPECT_EQ(list.GetHighlightRow(), -1);
}
