#pragma once

#include "platform/Picture.h"
#include "support/gui/GuiTestKit.h"
#include "ui/controls/list/ListAppearance.h"
#include "ui/controls/list/SidebarListbox.h"

#include <QPainter>

#include <memory>
#include <utility>
#include <vector>

// A list whose framework events a test may raise directly, as the framework would.
class TestList : public SidebarListbox
{
public:
    using SidebarListbox::Event_CompareRows;
    using SidebarListbox::Event_DragReorderRows;
    using SidebarListbox::Event_DragRow;
    using SidebarListbox::Event_KeyDown;
    using SidebarListbox::Event_MouseDown;
    using SidebarListbox::Event_MouseDrag;
    using SidebarListbox::Event_MouseUp;
    using SidebarListbox::Event_MouseWheel;
    using SidebarListbox::GetCheckboxImage;
    using SidebarListbox::PrivateRowData;

    // Every InvalidateCell call, as (row, column), while recording.
    bool recordInvalidations = false;
    std::vector<std::pair<int, int>> invalidations;
    void InvalidateCell(int row, int column) override
    {
        if (recordInvalidations)
            invalidations.emplace_back(row, column);
        SidebarListbox::InvalidateCell(row, column);
    }
};

namespace ListTest {

// A solid picture pair of w x h (the 2x member twice the size).
inline PictureVBKRef SolidPair(int w, int h, QColor colour)
{
    QImage one(w, h, QImage::Format_RGB32);
    one.fill(colour);
    QImage two(2 * w, 2 * h, QImage::Format_RGB32);
    two.fill(colour);
    return std::make_shared<PictureVBK>(Picture::FromImage(one), Picture::FromImage(two));
}

// Check boxes of 14 x 14: green when checked, red when not, at 1x and 2x, while the object lives.
inline ScopedListResources TestCheckboxes()
{
    return ScopedListResources([](const QString& name) -> PictureRef {
        const bool twice = name.endsWith(QLatin1String("2x"));
        const bool on = name.contains(QLatin1String("On"))
            || (name.contains(QLatin1String("CheckedNormal")) && !name.contains(QLatin1String("UnChecked")));
        QImage image(twice ? 28 : 14, twice ? 28 : 14, QImage::Format_RGB32);
        image.fill(on ? QColor(0, 200, 0) : QColor(200, 0, 0));
        return Picture::FromImage(image);
    });
}

// A list in a window of its own with rows of `rowHeight`, `rows` ordinary rows named "row N".
inline std::unique_ptr<TestList> MakeList(int rows, int rowHeight = 20, QSize size = QSize(200, 200))
{
    auto list = std::make_unique<TestList>();
    list->resize(size);
    list->DefaultRowHeight(rowHeight);
    list->SelectionType(1);
    for (int i = 0; i < rows; ++i)
        list->AddRow({ QStringLiteral("row %1").arg(i) });
    return list;
}

} // namespace ListTest
