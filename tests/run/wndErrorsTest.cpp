// The error log: one sentence a row in the order given, a striped list that follows the window.
#include "run/wndErrors.h"

#include "support/gui/GuiTestKit.h"
#include "ui/controls/list/SidebarListbox.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScrollBar>

#include <gtest/gtest.h>

TEST(ErrorLog, ListsEverySentenceInOrderAndFollowsTheWindow)
{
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
    EXPECT_TRUE(GuiTestKit::WaitFor([&] { return !list->verticalScrollBar()->isVisible(); }));

    // More rows than fit bring the scroll bar; the list keeps all four edges through a resize.
    QStringList many;
    for (int i = 0; i < 40; ++i)
        many << QString("Source file %1 could not be found!").arg(i);
    log->AddErrors(many);
    log->resize(400, 200);
    ASSERT_TRUE(GuiTestKit::WaitFor([&] { return list->geometry() == QRect(0, 0, 400, 200); }));
    EXPECT_EQ(list->ListCount(), 42);
    EXPECT_TRUE(GuiTestKit::WaitFor([&] { return list->verticalScrollBar()->isVisible(); }));

    log->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(log.isNull());
}
