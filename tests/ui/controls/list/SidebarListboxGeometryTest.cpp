#include "ListTestSupport.h"

#include <gtest/gtest.h>

using namespace ListTest;

// The fitted width is bounded by the column's maximum before the disclosure room of a hierarchical list is added,
// and the list keeps that width; widths the list works out from its space stay within the limits.
TEST(SidebarListboxGeometry, FittedWidthsKeepTheDisclosureRoomBeyondTheMaximum)
{
    struct Case
    {
        bool hierarchical;
        QString widths;
        bool fit;
        int expected;
    };
    const Case cases[] = {
        { false, QString(), true, 80 },
        { true, QString(), true, 93 },
        { false, QStringLiteral("90%"), false, 80 },
        { false, QStringLiteral("*"), false, 80 },
    };
    for (const Case& c : cases) {
        auto list = MakeList(0, 20, QSize(300, 100));
        list->Hierarchical(c.hierarchical);
        list->AddRow({ QString(40, QLatin1Char('W')) });
        list->ColumnMaxWidthActual(0, 80);
        if (!c.widths.isEmpty())
            list->ColumnWidths(c.widths);
        if (c.fit)
            list->AdjustColumnWidths();
        GuiTestKit::ShowAndWait(list.get());
        EXPECT_EQ(list->ColumnWidthActual(0), c.expected)
            << "hierarchical " << c.hierarchical << " widths " << c.widths.toStdString();
    }
}

// Before the first show the list answers from its own size, not from the viewport Qt has not laid out yet.
TEST(SidebarListboxGeometry, SizesHoldBeforeTheListIsShown)
{
    auto list = MakeList(10, 46, QSize(300, 100));
    list->setFrameShape(QFrame::NoFrame);
    EXPECT_EQ(list->Height(), 100);
    EXPECT_EQ(list->Width(), 300);
    EXPECT_EQ(list->VisibleRowCountVBK(), 2);
    GuiTestKit::ShowAndWait(list.get());
    EXPECT_EQ(list->VisibleRowCountVBK(), 2);
    list->resize(300, 200);
    EXPECT_EQ(list->VisibleRowCountVBK(), 4);
}
