#include "support/gui/GuiTestKit.h"
#include "ui/controls/ComboBoxUndo.h"
#include "ui/controls/TextFieldUndo.h"
#include "ui/windows/ContainerVBK.h"
#include "ui/windows/WindowVBK.h"

#include <gtest/gtest.h>

using namespace GuiTestKit;

// The undo reset of a window reaches its own undo-aware controls, and only those: the controls of a pane are the
// pane's to reset.
TEST(UndoReset, AWindowAndAPaneResetTheirOwnControls)
{
    WindowVBK window;
    auto* field = new TextFieldUndo(&window);
    auto* combo = new ComboBoxUndo(&window);
    combo->Text("start");
    auto* pane = new ContainerVBK(&window);
    auto* paneField = new TextFieldUndo(pane);
    ShowAndWait(&window);

    for (TextFieldUndo* f : { field, paneField })
        for (const char* text : { "one", "two" })
            f->setText(text);
    combo->Text("changed");
    EventRecorder events;
    combo->TextChanged = events.Recorder("TextChanged");
    ASSERT_GT(field->UndoHistory().size(), 1);

    window.ResetUndo();
    EXPECT_EQ(field->UndoHistory(), QStringList { "two" });
    // The combo box checks its text after the reset: the change since construction is a snapshot and an event.
    EXPECT_EQ(combo->UndoHistory(), (QStringList { "changed", "changed" }));
    EXPECT_EQ(events.Count("TextChanged"), 1);
    EXPECT_GT(paneField->UndoHistory().size(), 1);

    pane->ResetUndo();
    EXPECT_EQ(paneField->UndoHistory(), QStringList { "two" });
}
