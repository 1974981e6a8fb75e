/*
 * Checks the message box from its text to its window: first the splitting of a message and the
 * layout arithmetic as plain functions, then real boxes opened through `MsgBoxVBK` and
 * `MsgBoxWithDetailsVBK`. A modal call would wait for a user, so those tests install
 * `GuiTestKit::ModalSessions`, whose callback inspects the box and closes it. Boxes without
 * modality stay on screen after the call and are looked up among the top-level widgets or in
 * `WindowRegistry`, then dismissed by their button. A closed box is deleted a little later, so the
 * tests hold a `QPointer` and wait for it to turn null.
 */
#include "shell/CoreApplication_MsgBox.h"
#include "shell/MsgBoxWindow.h"

#include "support/gui/GuiSeams.h"
#include "support/gui/GuiTestKit.h"
#include "ui/windows/WindowRegistry.h"
#include "ui/windows/WindowVBK.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>

using namespace CoreApplication;

namespace {

struct SplitCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    QString message;
    bool doubleQuotes;
    QString header;
    QString body;
};

// The first blank line divides header from body. Without one the whole text is header, and a text
// that begins with one has an empty header. Carriage returns count as line breaks and come out as
// line feeds: "Header\r\rBody\rmore" gives "Header" and "Body\nmore".
const SplitCase kSplitCases[] = {
    { "OneLine", "Just a header", false, "Just a header", "" },
    { "HeaderAndBody", "Header\n\nBody", false, "Header", "Body" },
    { "Empty", "", false, "", "" },
    { "LeadingBlankLine", "\n\nBody only", false, "", "Body only" },
    { "CRLF", "Header\r\n\r\nBody", false, "Header", "Body" },
    { "CR", "Header\r\rBody\rmore", false, "Header", "Body\nmore" },
    { "LaterBlankLinesStayInBody", "H\n\nP1\n\nP2", false, "H", "P1\n\nP2" },
    { "SingleLineBreakIsNoSeparator", "Line 1\nLine 2", false, "Line 1\nLine 2", "" },
    { "DoubleQuotes", "It's 'here'\n\nDon't", true, "It\"s \"here\"", "Don\"t" },
    { "ApostrophesKept", "It's", false, "It's", "" },
};

class SplitTest : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitTest, HeaderAndBodyAtFirstBlankLine)
{
    const SplitCase& c = GetParam();
    const MsgBoxText text = SplitMsgBoxText(c.message, c.doubleQuotes);
    EXPECT_EQ(text.Header, c.header);
    EXPECT_EQ(text.Body, c.body);
}

// Names each test after its row, as in MsgBox/SplitTest.HeaderAndBodyAtFirstBlankLine/CRLF, so
// that a failure shows which message was split wrongly.
INSTANTIATE_TEST_SUITE_P(
    MsgBox, SplitTest, ::testing::ValuesIn(kSplitCases), [](const auto& info) { return std::string(info.param.name); });

TEST(MsgBoxLayout, ButtonAndWindowHeightFollowTheText)
{
    struct Case
    {
        bool headerEmpty;
        int header, body;
        bool visible;
        int descriptionTop, buttonTop, windowHeight;
    };
    // The description starts at 15, or 8 below the header when there is one: 15 + 17 + 8 = 40. The
    // button comes 12 below the body but no higher than 91, and the window ends 40 below the
    // button's top. In the third row that is 57 + 140 + 12 = 209 and 209 + 40 = 249; in the first,
    // 40 + 0 + 12 = 52 is raised to 91.
    const Case cases[] = {
        { false, 17, 0, true, 40, 91, 131 }, // one line: the button sits 12 below the icon
        { false, 17, 14, true, 40, 91, 131 }, // header and a short body
        { false, 34, 140, true, 57, 209, 249 }, // a long body pushes the button down
        { true, 0, 0, false, 15, 91, 131 }, // empty message
        { true, 0, 100, false, 15, 127, 167 }, // body only, level with the icon
    };
    for (const Case& c : cases) {
        const MsgBoxLayout layout = LayoutMsgBox(c.headerEmpty, c.header, c.body);
        EXPECT_EQ(layout.HeaderVisible, c.visible);
        EXPECT_EQ(layout.DescriptionTop, c.descriptionTop);
        EXPECT_EQ(layout.ButtonTop, c.buttonTop);
        EXPECT_EQ(layout.WindowHeight, c.windowHeight);
    }
}

// Shows a modal box and hands its window to `inspect` instead of waiting for a user.
void showModal(const QString& message, const std::function<void(MsgBoxWindow*)>& inspect)
{
    GuiTestKit::ModalSessions sessions([&](QWidget* window, ModalSession::Kind kind) {
        EXPECT_EQ(kind, ModalSession::Kind::Application);
        auto* box = qobject_cast<MsgBoxWindow*>(window);
        ASSERT_NE(box, nullptr);
        inspect(box);
        window->close();
    });
    // The third argument makes the box modal and the fourth asks for a sheet. The session can be
    // counted right after the call because the callback has closed the box by then.
    MsgBoxVBK(message, false, true, false, nullptr);
    ASSERT_EQ(sessions.Sessions().size(), 1);
    EXPECT_TRUE(sessions.Sessions()[0].wasVisible);
}

TEST(MsgBoxWindow, ModalBoxShowsBoldHeaderAndFitsItsHeight)
{
    QPointer<MsgBoxWindow> shown;
    showModal(QStringLiteral("Header line\n\nA body text long enough to wrap over more than one line of the label, "
                             "since the label is only 347 points wide and this sentence goes on and on."),
        [&](MsgBoxWindow* box) {
            shown = box;
            ccMsgBox* pane = box->ctnMsgBox;
            // The frame codes these tests expect are 0 for a plain box, 1 for an application-modal
            // one and 8 for a sheet.
            EXPECT_EQ(box->Frame(), 1);
            EXPECT_EQ(box->width(), 475);
            EXPECT_TRUE(pane->lblHeader->font().bold());
            EXPECT_EQ(pane->lblHeader->text(), QStringLiteral("Header line"));
            EXPECT_FALSE(pane->lblHeader->isHidden());
            EXPECT_EQ(pane->lblDescription->y(), pane->lblHeader->y() + pane->lblHeader->height() + 8);
            EXPECT_GT(pane->lblDescription->height(), pane->lblHeader->height()); // wrapped
            const int buttonTop = pane->btnDismiss->y();
            // `QRect::bottom()` is the last row inside the rectangle, so the 1 steps to the first
            // row below it before the gap of 12. The floor of 91 is the same as in the layout
            // table.
            EXPECT_EQ(buttonTop, std::max(pane->lblDescription->geometry().bottom() + 1 + 12, 91));
            EXPECT_EQ(box->height(), buttonTop + 20 + 20);
            EXPECT_TRUE(pane->btnDismiss->isDefault());
        });
    EXPECT_TRUE(GuiTestKit::WaitFor([&] { return shown.isNull(); })); // released once closed
}

TEST(MsgBoxWindow, EmptyMessageHidesHeaderAndKeepsMinimumHeight)
{
    showModal(QString(), [](MsgBoxWindow* box) {
        EXPECT_TRUE(box->ctnMsgBox->lblHeader->isHidden());
        // The same numbers as the layout table's row for an empty message: 15 for the description
        // and 91 + 40 = 131 for the window.
        EXPECT_EQ(box->ctnMsgBox->lblDescription->y(), 15);
        EXPECT_EQ(box->height(), 131);
    });
}

TEST(MsgBoxWindow, NonModalBoxReturnsOnScreenAndOKClosesIt)
{
    MsgBoxVBK(QStringLiteral("Saved"), false, false, false, nullptr);
    MsgBoxWindow* box = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<wndMsgBox*>(w))
            box = b;
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->Frame(), 0);
    // The raw pointer dangles once the box is deleted, so after the click only the guard may be
    // asked.
    QPointer<MsgBoxWindow> guard(box);
    box->ctnMsgBox->btnDismiss->click();
    EXPECT_TRUE(GuiTestKit::WaitFor([&] { return guard.isNull(); }));
}

TEST(MsgBoxWindow, SheetOnlyWithAParent)
{
    WindowVBK parent;
    parent.resize(600, 400);
    GuiTestKit::ShowAndWait(&parent);
    QList<int> frames;
    GuiTestKit::ModalSessions sessions([&](QWidget* window, ModalSession::Kind kind) {
        frames << qobject_cast<MsgBoxWindow*>(window)->Frame();
        // The two calls are told apart by how many boxes have come so far, so the frame must be
        // appended before this comparison: the first box is the sheet, the second the one without
        // a parent.
        const bool sheet = frames.size() == 1;
        EXPECT_EQ(kind, sheet ? ModalSession::Kind::Sheet : ModalSession::Kind::Application);
        // A sheet hangs on its parent's window without being owned by it; a box without a parent stays with the
        // window in front, so that the window manager minimises and restores the two together.
        const QWindow* transientParent = window->windowHandle()->transientParent();
        EXPECT_EQ(transientParent, parent.windowHandle());
        EXPECT_EQ(window->parentWidget(), nullptr);
        window->close();
    });
    MsgBoxVBK(QStringLiteral("As a sheet"), false, true, true, &parent);
    // Asks for a sheet as the call above does, but with no parent to hang on the box falls back to
    // an application-modal one, frame 1.
    MsgBoxVBK(QStringLiteral("No parent"), false, true, true, nullptr);
    EXPECT_EQ(frames, (QList<int> { 8, 1 }));
}

// The boxes that stay open after their call, by frame code; each must be a registered window.
QList<int> openBoxFrames()
{
    QList<int> frames;
    // A box that is hidden but still registered is not counted as open.
    for (int i = 0; i < WindowRegistry::WindowCount(); ++i)
        if (auto* box = qobject_cast<MsgBoxWindow*>(WindowRegistry::Window(i)); box && box->isVisible())
            frames << WindowRegistry::FrameOf(box);
    // Sorted, so that the expected lists do not depend on the order in which the registry holds
    // its windows.
    std::sort(frames.begin(), frames.end());
    return frames;
}

TEST(MsgBoxWindow, RegistryListsEachBoxWithItsFrameAndNoneJoinsTheWindowMenu)
{
    QWidget parent;
    parent.resize(600, 400);
    GuiTestKit::ShowAndWait(&parent);
    QList<int> modalFrames;
    GuiTestKit::ModalSessions sessions([&](QWidget* window, ModalSession::Kind) {
        auto* box = qobject_cast<MsgBoxWindow*>(window);
        modalFrames << WindowRegistry::FrameOf(box);
        // The handle must lead back to the same box while it is open, which is why this is asked
        // before the close.
        EXPECT_EQ(WindowRegistry::FindByHandle(box->Handle()), box);
        EXPECT_FALSE(box->IncludeInWindowMenu);
        box->close();
    });
    MsgBoxVBK(QStringLiteral("Modal"), false, true, false, nullptr);
    MsgBoxVBK(QStringLiteral("Modal sheet"), false, true, true, &parent);
    EXPECT_EQ(modalFrames, (QList<int> { 1, 8 }));
    EXPECT_TRUE(openBoxFrames().isEmpty());

    // Without modality the calls return with the boxes on screen and no modal session run.
    MsgBoxVBK(QStringLiteral("Plain"), false, false, false, nullptr);
    MsgBoxVBK(QStringLiteral("Plain sheet"), false, false, true, &parent);
    // Still the two sessions of the modal calls above: the plain calls added none.
    EXPECT_EQ(sessions.Sessions().size(), 2);
    EXPECT_EQ(openBoxFrames(), (QList<int> { 0, 8 }));
    // Gathered first and dismissed in a second loop, because closing boxes could change the
    // registry while it is being walked by index.
    QList<QPointer<MsgBoxWindow>> open;
    for (int i = 0; i < WindowRegistry::WindowCount(); ++i)
        if (auto* box = qobject_cast<MsgBoxWindow*>(WindowRegistry::Window(i))) {
            EXPECT_FALSE(box->IncludeInWindowMenu);
            // Only the plain box, frame 0, has a close box; the sheet, frame 8, can be left by its
            // button alone.
            EXPECT_EQ(box->HasCloseBoxVBK(), box->Frame() == 0);
            EXPECT_FALSE(box->HasMinimizeBoxVBK() || box->HasMaximizeBoxVBK() || box->ResizeableVBK());
            open << box;
        }
    for (const QPointer<MsgBoxWindow>& box : open)
        box->ctnMsgBox->btnDismiss->click();
    EXPECT_TRUE(GuiTestKit::WaitFor(
        [&] { return std::all_of(open.begin(), open.end(), [](const auto& box) { return box.isNull(); }); }));
}

// A list under the body: a short one shows whole, a long one scrolls in a box that stays the same height, and Copy
// takes the whole message wherever the focus is, unless some of its text is selected.
TEST(MsgBoxWindow, DetailsShowAShortListWholeAndScrollALongOneAndCopyWithTheMessage)
{
    // Zero until the first list that is too long sets it, at `kDetailsLines + 1` names; the list
    // of 400 must then give the same height.
    int longBoxHeight = 0;
    // A short list, the longest that still shows whole, the first that must scroll, and one far
    // beyond it.
    for (const int count : { 3, kDetailsLines, kDetailsLines + 1, 400 }) {
        SCOPED_TRACE(count);
        QStringList names;
        for (int i = 0; i < count; ++i)
            names << QStringLiteral("/home/someone/Pictures/a folder with a long name/picture-%1.jpg").arg(i);
        MsgBoxWithDetailsVBK(QStringLiteral("Header\n\nBody"), names.join(u'\n'), nullptr);
        QPointer<wndMsgBox> box;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<wndMsgBox*>(w); b && b->isVisible())
                box = b;
        ASSERT_TRUE(box);
        GuiTestKit::ShowAndWait(box);
        ccMsgBox* pane = box->ctnMsgBox;
        ASSERT_TRUE(pane->HasDetails());
        QPlainTextEdit* details = pane->Details();
        EXPECT_EQ(details->toPlainText(), names.join(u'\n'));
        // A maximum above zero means some text is out of view. Comparing the two conditions checks
        // both ways: long lists scroll and the others do not.
        EXPECT_EQ(details->verticalScrollBar()->maximum() > 0, count > kDetailsLines);
        EXPECT_GE(details->y(), pane->lblDescription->geometry().bottom());
        EXPECT_GT(pane->btnDismiss->y(), details->geometry().bottom());
        if (count > kDetailsLines) {
            longBoxHeight = longBoxHeight ? longBoxHeight : box->height();
            EXPECT_EQ(box->height(), longBoxHeight) << "a longer list grows the box";
            EXPECT_LT(box->height(), 400);
        }

        // Emptied so that text left by the previous round cannot pass for this copy.
        QApplication::clipboard()->clear();
        // With the focus on the button, the shortcut must still copy the message: header, body and
        // list, with a blank line between each.
        GuiTestKit::Key(pane->btnDismiss, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Header\n\nBody\n\n") + names.join(u'\n'));
        details->setFocus();
        GuiTestKit::Key(details, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Header\n\nBody\n\n") + names.join(u'\n'));
        QTextCursor line = details->textCursor();
        line.movePosition(QTextCursor::Start);
        // The end of the line as displayed, so this selects the whole first name only as long as
        // the names are not wrapped. With that selection, Copy must take the name alone.
        line.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
        details->setTextCursor(line);
        GuiTestKit::Key(details, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), names.first());

        pane->btnDismiss->click();
        // Waits for the deletion so that the next round's search finds its own box and not this
        // one.
        EXPECT_TRUE(GuiTestKit::WaitFor([&] { return box.isNull(); }));
    }
}

} // namespace
