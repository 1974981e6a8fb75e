// The error log: one sentence a row in the order given, a striped list that follows the window.
#include "run/wndErrors.h"

#include "support/gui/GuiTestKit.h"
#include "ui/controls/list/SidebarListbox.h"
#include "ui/windows/WindowMenuItems.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScrollBar>

#include <gtest/gtest.h>

TEST(ErrorLog, ListsEverySentenceInOrderAndFollowsTheWindow)
{
    // The log is held through a QPointer because it deletes itself after closing, so the last
    // check can see the pointer go null.
    QPointer<wndErrors> log = new wndErrors();
    EXPECT_EQ(log->windowTitle(), "Error Log");
    EXPECT_EQ(log->size(), QSize(600, 350));
    SidebarListbox* list = log->lstErrors();
    EXPECT_EQ(list->BackgroundStyle(), 1);
    EXPECT_TRUE(list->SearchOnKeydown);
    EXPECT_EQ(list->SelectionType(), 1);

    log->AddErrors({ "Failed to load file: /x/a b.png", "Skipped \"c.png\" as it exists at destination." });
    log->Show(true);
    GuiTestKit::ShowAndWait(log);
    ASSERT_EQ(list->ListCount(), 2);
    EXPECT_EQ(list->Cell(0, 0), "Failed to load file: /x/a b.png");
    EXPECT_EQ(list->Cell(1, 0), "Skipped \"c.png\" as it exists at destination.");
    EXPECT_EQ(list->geometry(), QRect(0, 0, 600, 350));
    // Two rows fit in 350 points, so no scroll bar is due; the wait gives the layout time to
    // settle after the window is shown.
    EXPECT_TRUE(GuiTestKit::WaitFor([&] { return !list->verticalScrollBar()->isVisible(); }));

    // More rows than fit bring the scroll bar; the list keeps all four edges through a resize.
    QStringList many;
    for (int i = 0; i < 40; ++i)
        many << QString("Source file %1 could not be found!").arg(i);
    // The second call adds to the rows already there: 2 + 40 gives the 42 counted below.
    log->AddErrors(many);
    log->resize(400, 200);
    ASSERT_TRUE(GuiTestKit::WaitFor([&] { return list->geometry() == QRect(0, 0, 400, 200); }));
    EXPECT_EQ(list->ListCount(), 42);
    EXPECT_TRUE(GuiTestKit::WaitFor([&] { return list->verticalScrollBar()->isVisible(); }));

    log->close();
    // Delivers the pending deferred deletion now, as no event loop runs here to do it after
    // close().
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(log.isNull());
}

// Edit > Copy gives the chosen sentences as plain text, one a line: the selected rows, or every row when none is.
TEST(ErrorLog, CopyPutsTheSelectedOrEveryLineOnTheClipboard)
{
    QAction copy;
    QAction selectAll;
    const WindowMenuItems::ScopedLookup lookup([&](const QString& name) {
        return name == "EditCopy" ? &copy : name == "EditSelectAll" ? &selectAll : nullptr;
    });
    wndErrors log;
    SidebarListbox* list = log.lstErrors();
    // Both actions are switched off first, so a true result can only come from
    // Event_EnableMenuItems turning both on.
    const auto enabled = [&] {
        copy.setEnabled(false);
        selectAll.setEnabled(false);
        log.Event_EnableMenuItems();
        return copy.isEnabled() && selectAll.isEnabled();
    };
    EXPECT_FALSE(enabled()) << "an empty log offers Copy";

    log.AddErrors({ "Failed to load file: /x/damaged.jpg", "Source file \"gone.jpg\" could not be found!",
        "Skipped \"c.png\" as it exists at destination." });
    EXPECT_TRUE(enabled());
    const auto copied = [&] {
        // Emptied before each copy, so text left by an earlier one cannot satisfy the comparison.
        QGuiApplication::clipboard()->clear();
        EXPECT_TRUE(log.HandleMenuItem("EditCopy"));
        return QGuiApplication::clipboard()->text();
    };
    // With no row selected all three are copied, joined by line breaks with none after the last.
    EXPECT_EQ(copied(),
        "Failed to load file: /x/damaged.jpg\nSource file \"gone.jpg\" could not be found!\n"
        "Skipped \"c.png\" as it exists at destination.");
    // Rows 0 and 2 leave a gap: row 1 must be missing from the text, and choosing row 2 must not
    // drop row 0.
    list->Selected(0, true);
    list->Selected(2, true);
    EXPECT_EQ(copied(), "Failed to load file: /x/damaged.jpg\nSkipped \"c.png\" as it exists at destination.");
    EXPECT_TRUE(log.HandleMenuItem("EditSelectAll"));
    for (int row = 0; row < list->ListCount(); ++row)
        EXPECT_TRUE(list->Selected(row)) << row;
}
