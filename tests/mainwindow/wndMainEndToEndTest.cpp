#include "MainWindowFixture.h"
#include "SourceImages.h"

#include "engine/ThreadProcessImage.h"
#include "foundation/CorePreferences.h"
#include "run/wndErrors.h"
#include "run/wndProgress.h"
#include "shell/CoreApplication_MsgBox.h"
#include "support/gui/GuiSeams.h"
#include "ui/controls/DarkSwitch.h"
#include "ui/controls/MainPreviewVBK.h"
#include "ui/controls/TextFieldUndo.h"
#include "ui/controls/ToolbandVBK.h"

#include <QApplication>
#include <QCheckBox>
#include <QTemporaryDir>

using namespace SourceImages;

namespace {

using EndToEnd = MainWindowFixture;

template <typename T> QList<T*> openWindows()
{
    QList<T*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<T*>(widget))
            found.append(window);
    return found;
}

QRgb corner(const PictureRef& picture)
{
    return picture ? picture->Image().pixel(0, 0) : 0;
}

} // namespace

// Images in through a drop, a setting changed and seen in the preview, a run into a folder through the progress
// sheet, and the outputs found there; a source gone from disk is reported by the run.
TEST_F(EndToEnd, DropEditPreviewAndRun)
{
    QTemporaryDir sources;
    QTemporaryDir outputs;
    wndMain* window = NewMainWindow();
    window->show();

    // Nothing listed: a box, no folder asked for.
    GuiTestKit::FilePanels panels;
    int boxes = 0;
    {
        GuiTestKit::ModalSessions sessions([&](QWidget* box, ModalSession::Kind) {
            ++boxes;
            box->close();
        });
        window->cvsUtilityBarStart_Action(0, 0);
    }
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(panels.Requests().isEmpty());

    const QDir in(sources.path());
    WriteText(in.filePath(QStringLiteral("readme.txt")), "text");
    window->cvsPreview_DropObject({ WritePng(in, QStringLiteral("a.png")), WritePng(in, QStringLiteral("b.png")),
        WritePng(in, QStringLiteral("c.png")), in.filePath(QStringLiteral("readme.txt")) });
    ASSERT_TRUE(WaitForIntake(window));
    ASSERT_EQ(window->lstFiles()->ListCount(), 3);

    window->lstFiles()->ListIndex(0);
    ASSERT_TRUE(WaitForPreview(window));
    EXPECT_EQ(corner(window->cvsPreview()->ComposedImage()), qRgb(255, 0, 0));
    window->chkLivePreview()->Value(true);
    window->cvsPageLayout_Action();
    window->chkFlipHorizontal()->setChecked(true);
    ASSERT_TRUE(WaitForPreview(window));
    EXPECT_EQ(corner(window->cvsPreview()->ComposedImage()), qRgb(0, 0, 255));
    window->chkScaleWidth()->setChecked(true);
    window->txtScaleWidth()->setText(QStringLiteral("50"));
    ASSERT_TRUE(WaitForPreview(window));
    ASSERT_TRUE(window->cvsPreview()->ComposedImage());
    EXPECT_EQ(window->cvsPreview()->ComposedImage()->Width(), 32);

    QFile::remove(in.filePath(QStringLiteral("c.png")));
    panels.Answer({ 1, { FolderItem(outputs.path()) } });
    window->cvsUtilityBarStart_Action(0, 0);
    ASSERT_EQ(panels.Requests().size(), 1);
    EXPECT_EQ(openWindows<wndProgress>().size(), 1);
    ASSERT_TRUE(GuiTestKit::WaitFor([] { return openWindows<wndProgress>().isEmpty(); }, TestSupport::kHangGuardMs));

    for (const char* name : { "a.png", "b.png" }) {
        const QImage output(QDir(outputs.path()).filePath(QLatin1String(name)));
        ASSERT_FALSE(output.isNull()) << name;
        EXPECT_EQ(output.width(), 32);
        EXPECT_EQ(output.pixel(0, 0), qRgb(0, 0, 255)) << name;
    }
    EXPECT_FALSE(QFile::exists(QDir(outputs.path()).filePath(QStringLiteral("c.png"))));
    const QList<wndErrors*> logs = openWindows<wndErrors>();
    EXPECT_EQ(logs.size(), 1);
    for (wndErrors* log : logs)
        Track(log);
}

// After a run, done or cancelled, the focus is on the list: left on Start Processing, a Return meant for something
// else would start the same run again.
TEST_F(EndToEnd, AfterARunTheListHasTheFocus)
{
    QTemporaryDir sources;
    QTemporaryDir outputs;
    wndMain* window = NewMainWindow();
    window->show();
    window->AddNewItem(FolderItem(WritePng(QDir(sources.path()), QStringLiteral("a.png"))));
    ASSERT_TRUE(WaitForIntake(window));
    GuiTestKit::FilePanels panels;
    for (const bool cancel : { false, true }) {
        SCOPED_TRACE(cancel ? "cancelled" : "done");
        window->cvsUtilityBarStart()->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(window->focusWidget(), window->cvsUtilityBarStart());
        panels.Answer({ 1, { FolderItem(outputs.path()) } });
        window->cvsUtilityBarStart_Action(0, 0);
        const QList<wndProgress*> sheets = openWindows<wndProgress>();
        ASSERT_EQ(sheets.size(), 1);
        if (cancel)
            sheets[0]->btnCancel_Action();
        ASSERT_TRUE(
            GuiTestKit::WaitFor([] { return openWindows<wndProgress>().isEmpty(); }, TestSupport::kHangGuardMs));
        EXPECT_EQ(window->focusWidget(), window->lstFiles());
        for (wndErrors* log : openWindows<wndErrors>())
            Track(log);
        QFile::remove(QDir(outputs.path()).filePath(QStringLiteral("a.png"))); // no name question next
    }
}

// With "RememberDestination" on, the folder chosen at the first start is used again without asking; a cancelled
// chooser opens no sheet and remembers nothing.
TEST_F(EndToEnd, TheRememberedDestinationIsUsedWithoutAsking)
{
    QTemporaryDir sources;
    QTemporaryDir outputs;
    CorePreferences::SetPrefsValue(QStringLiteral("RememberDestination"), true, false);
    wndMain* window = NewMainWindow();
    window->AddNewItem(FolderItem(WritePng(QDir(sources.path()), QStringLiteral("a.png"))));
    ASSERT_TRUE(WaitForIntake(window));

    GuiTestKit::FilePanels panels;
    window->cvsUtilityBarStart_Action(0, 0); // cancelled
    EXPECT_TRUE(openWindows<wndProgress>().isEmpty());
    EXPECT_FALSE(window->RunStart().SavedDestination());

    for (int start = 0; start < 2; ++start) {
        panels.Answer({ 1, { FolderItem(outputs.path()) } });
        window->cvsUtilityBarStart_Action(0, 0);
        EXPECT_EQ(openWindows<wndProgress>().size(), 1);
        ASSERT_TRUE(
            GuiTestKit::WaitFor([] { return openWindows<wndProgress>().isEmpty(); }, TestSupport::kHangGuardMs));
        for (wndErrors* log : openWindows<wndErrors>())
            Track(log);
        EXPECT_TRUE(QFile::remove(QDir(outputs.path()).filePath(QStringLiteral("a.png")))); // no name collision next
    }
    EXPECT_EQ(panels.Requests().size(), 2); // the cancelled one and the first start
    CorePreferences::SetPrefsValue(QStringLiteral("RememberDestination"), false, false);
}

// Start Processing while files are still being read: the destination is asked for at once (with no row listed yet,
// no "no files" message), and the run starts once the last row is in, with every file added.
TEST_F(EndToEnd, AStartWhileFilesAreReadTakesEveryFile)
{
    QTemporaryDir sources;
    QTemporaryDir outputs;
    QStringList names;
    for (int i = 0; i < 20; ++i)
        names << QFileInfo(WritePng(QDir(sources.path()), QStringLiteral("p%1.png").arg(i, 2, 10, QLatin1Char('0'))))
                     .fileName();
    wndMain* window = NewMainWindow();
    GuiTestKit::ModalSessions boxes;
    GuiTestKit::FilePanels panels;
    panels.Answer({ 1, { FolderItem(outputs.path()) } });
    window->AddNewItem(FolderItem(sources.path()));
    window->cvsUtilityBarStart_Action(0, 0);
    EXPECT_TRUE(boxes.Sessions().isEmpty()) << "a message came instead of the destination chooser";
    ASSERT_EQ(panels.Requests().size(), 1);
    EXPECT_TRUE(openWindows<wndProgress>().isEmpty()) << "the run started before the files were read";
    window->cvsUtilityBarStart_Action(0, 0); // pressed again while it waits: nothing more
    EXPECT_EQ(panels.Requests().size(), 1);

    ASSERT_TRUE(WaitForIntake(window));
    ASSERT_TRUE(GuiTestKit::WaitFor([] { return openWindows<wndProgress>().isEmpty(); }, TestSupport::kHangGuardMs));
    EXPECT_EQ(QDir(outputs.path()).entryList(QDir::Files), names);
    for (wndErrors* log : openWindows<wndErrors>())
        Track(log);
}
