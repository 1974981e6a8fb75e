/*
 * Checks when a container pane opens, activates and deactivates as windows change places.
 * RecordingPane notes each event together with the value isActive had at that moment, so the
 * recorded names show the order of the calls and whether the flag was set before them.
 */
#include "ui/windows/ContainerVBK.h"
#include "support/gui/GuiTestKit.h"
#include "ui/windows/WindowVBK.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace GuiTestKit;

namespace {

class RecordingPane : public ContainerVBK
{
public:
    using ContainerVBK::ContainerVBK;
    EventRecorder events;

protected:
    void Open() override { events.Record(isActive ? "Open:active" : "Open"); }
    void Activate() override { events.Record(isActive ? "Activate:active" : "Activate"); }
    void Deactivate() override { events.Record(isActive ? "Deactivate:active" : "Deactivate"); }
};

TEST(ContainerVBK, OpensActiveWithActivateRightAfterOpenAndFollowsItsWindow)
{
    WindowVBK window;
    WindowVBK other;
    auto* pane = new RecordingPane(&window);
    ShowAndWait(&window);
    // The flag is still false while Open runs and is already set when Activate runs.
    EXPECT_EQ(pane->events.Events().mid(0, 2).join(','), "Open,Activate:active");
    EXPECT_TRUE(pane->isActive);

    ShowAndWait(&other);
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(WaitFor([&] { return !pane->isActive; }));
    // Drops the start-up events, so that the comparison covers one activation and one
    // deactivation.
    pane->events.Clear();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(WaitFor([&] { return pane->isActive; }));
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(WaitFor([&] { return !pane->isActive; }));
    EXPECT_EQ(pane->events.Events().join(','), "Activate:active,Deactivate");
}

TEST(ContainerVBK, PerformActivationSetsTheFlagOnlyAndOpeningHappensOnce)
{
    WindowVBK window;
    auto* pane = new RecordingPane(&window);
    pane->PerformActivation();
    EXPECT_TRUE(pane->isActive);
    EXPECT_TRUE(pane->events.Events().isEmpty());

    pane->OpenVBK();
    pane->OpenVBK();
    ShowAndWait(&window);
    // Two direct calls and the showing of the window open the pane once. Open sees the flag set
    // because PerformActivation came first.
    EXPECT_EQ(pane->events.Count("Open:active"), 1);
}

} // namespace
