/*
 * Drives the setup assistant's window directly, without the rest of start-up. Before each test the
 * fixture empties the preferences and points the program at a temporary bundle holding copies of
 * the setup pictures. Most tests then call configured() to build and show the window, click
 * through its steps, and look at the widgets, the stored preferences or the painted pixels.
 * Questions, messages and opened addresses are caught by scoped recorders, which have to be in
 * place before the action that triggers them.
 */
#include "setup/wndInitialSetup.h"
#include "foundation/App.h"
#include "foundation/CorePreferences.h"
#include "graphics/AppPictures.h"
#include "graphics/ExtensionGraphics.h"
#include "platform/AppBundle.h"
#include "platform/Presenter.h"
#include "platform/ShowURL.h"
#include "support/gui/GuiSeams.h"
#include "support/gui/GuiTestKit.h"
#include "support/TestSupport.h"
#include "ui/controls/CanvasVBK.h"
#include "ui/controls/HTMLViewerVBK.h"
#include "ui/windows/CheckboxVBK.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Records the addresses the desktop would open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> Opened;

public slots:
    // Called by name through QDesktopServices::setUrlHandler, so it has to stay a slot named
    // "open" in a Q_OBJECT class.
    void open(const QUrl& url) { Opened << url; }
};

class wndInitialSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The file is removed between the reset and the load, so that loading finds nothing left
        // by an earlier test.
        CorePreferences::ResetForTests();
        QFile::remove(prefsFile());
        CorePreferences::Load();
        // A bundle of the test's own, so that the release notes can come and go, with the program's pictures.
        QDir().mkpath(m_bundle.file("Resources/HTML"));
        QDir().mkpath(m_bundle.file("Resources/Pictures"));
        // The program's own picture folder has to be looked up before the bundle folder is
        // overridden below; afterwards the lookup would lead to the test's bundle.
        const QDir pictures(AppBundle(AppBundle::BundleFolder()).ResourcesFolder().NativePath() + "/Pictures");
        for (const QString& name : pictures.entryList({ "picSetup*", "picAppIcon*" }, QDir::Files))
            QFile::copy(pictures.filePath(name), m_bundle.file("Resources/Pictures/" + name));
        m_bundleFolder.emplace(FolderItem(m_bundle.path()));
        // Pictures cached from the previous bundle would otherwise still be served.
        AppPictures::ResetCache();
    }

    void TearDown() override
    {
        // The window goes first, while the bundle it draws from is still in force; then the folder
        // override ends, and only then is the cache emptied, so nothing from the temporary bundle
        // stays in it.
        m_window.reset();
        m_bundleFolder.reset();
        AppPictures::ResetCache();
        CorePreferences::ResetForTests();
        QFile::remove(prefsFile());
    }

    static QString prefsFile()
    {
        return qEnvironmentVariable("TARNWICK_PREFS_DIR") + QStringLiteral("/com.velbrooksw.Tarnwick.plist");
    }

    // Tells whether the key is present in the written file, whatever its value: a preference
    // stored as false also gives true. Pending changes are flushed first, and a file that does not
    // exist gives false.
    bool stored(const QString& key)
    {
        CorePreferences::Synchronize();
        QFile file(prefsFile());
        return file.open(QIODevice::ReadOnly) && file.readAll().contains(("<key>" + key + "</key>").toUtf8());
    }

    // Replaces the whole page in the test's bundle. Tests call it before configured(); a test that
    // never calls it runs without release notes, since SetUp creates only the empty folder.
    void writeReleaseNotes(const QByteArray& html)
    {
        QFile file(m_bundle.file("Resources/HTML/releasenotes.html"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html);
    }

    // The fixture keeps ownership: the returned pointer holds until TearDown or until another call
    // replaces the window.
    wndInitialSetup* configured()
    {
        m_window = std::make_unique<wndInitialSetup>();
        m_window->ConfigureControls();
        GuiTestKit::ShowAndWait(m_window.get());
        return m_window.get();
    }

    // Matches the caption exactly and returns the first such button, or null when there is none.
    static QPushButton* buttonOf(QWidget* box, const QString& caption)
    {
        for (QPushButton* button : box->findChildren<QPushButton*>())
            if (button->text() == caption)
                return button;
        return nullptr;
    }

    TestSupport::TempDir m_bundle;
    // Optional so that the override can start after the pictures are copied and end before the
    // cache is reset. Declared after m_bundle, so it is also destroyed before the folder it refers
    // to.
    std::optional<ScopedBundleFolder> m_bundleFolder;
    std::unique_ptr<wndInitialSetup> m_window;
};

// The indicator picture of a step: the pair the canvas was last given.
PictureRef indicator(CanvasVBK* canvas)
{
    // A canvas without a backdrop gives null, which the step test rules out as an expected value.
    return canvas->BackdropVBK() ? canvas->BackdropVBK()->Pic : nullptr;
}

TEST_F(wndInitialSetupTest, CreatedHiddenAndUnconfigured)
{
    // ConfigureControls is not called here, so the placeholder texts and the initial layout are
    // still visible.
    wndInitialSetup window;
    EXPECT_EQ(window.windowTitle(), "First Time Setup");
    EXPECT_EQ(window.size(), QSize(621, 418));
    // The page starts at y 427, below the window's height of 418, and is therefore out of sight.
    EXPECT_EQ(window.htmlPage()->geometry(), QRect(0, 427, 418, 331));
    EXPECT_TRUE(window.btnBack()->isHidden());
    EXPECT_EQ(window.lblApplicationName()->text(), "APPLICATION NAME");
    EXPECT_EQ(window.lblAppVersion()->text(), "Version ^0");
    EXPECT_FALSE(window.ResizeableVBK());
    EXPECT_FALSE(window.HasMinimizeBoxVBK());
    EXPECT_FALSE(window.HasMaximizeBoxVBK());
    EXPECT_TRUE(window.HasCloseBoxVBK());
    EXPECT_FALSE(window.chkDebugEnabled()->Value());
    // The Additional page lists the debugging option above the update option.
    EXPECT_LT(window.chkDebugEnabled()->y(), window.chkSUCheckAtStartup()->y());
}

TEST_F(wndInitialSetupTest, ContinueWalksTheStepsAndCompletesTheSetup)
{
    writeReleaseNotes("<html><body><p>Fixed the frobnicator.</p></body></html>");
    wndInitialSetup* w = configured();
    EXPECT_EQ(w->windowTitle(), "Tarnwick 2 Setup");
    EXPECT_EQ(w->lblApplicationName()->text(), "Tarnwick 2");
    EXPECT_EQ(w->lblAppVersion()->text(), "Version " + App::ShortVersion());
    // Neither option is written just by opening the assistant, although the update box already
    // shows ticked.
    EXPECT_FALSE(stored("ShowDebugMenu"));
    EXPECT_FALSE(stored("CheckUpdatesAtStartup"));
    EXPECT_TRUE(w->chkSUCheckAtStartup()->Value());

    struct Step
    {
        PictureRef introduction, releaseNotes, additional;
        bool labels[3];
        bool backShown, forwardDefault, panelShown;
        // The page is moved rather than hidden. (621, 418) is the window's bottom right corner, so
        // nothing shows; (181, 37) is its visible place; (-418, -331) is minus its own size, so it
        // ends exactly at the window's top left corner.
        QPoint page;
    };
    const PictureRef pending = picSetupFinishedNot(), current = picSetupActive(), done = picSetupFinished();
    // If a picture failed to load, a null expectation would match a canvas that has no picture, so
    // all three must exist.
    ASSERT_TRUE(pending && current && done);
    const Step steps[] = {
        { current, pending, pending, { true, false, false }, false, false, true, QPoint(621, 418) },
        { done, current, pending, { true, true, false }, true, false, false, QPoint(181, 37) },
        { done, done, current, { true, true, true }, true, true, true, QPoint(-418, -331) },
    };
    for (int i = 0; i < 3; ++i) {
        const Step& s = steps[i];
        // The first round checks the state right after configuring; the later ones press Continue
        // first.
        if (i > 0)
            w->btnForward()->click();
        EXPECT_EQ(w->CurrentIndex(), i);
        EXPECT_EQ(indicator(w->cvsIntroduction()), s.introduction) << i;
        EXPECT_EQ(indicator(w->cvsReleaseNotes()), s.releaseNotes) << i;
        EXPECT_EQ(indicator(w->cvsAdditional()), s.additional) << i;
        EXPECT_EQ(w->lblIntroduction()->isEnabled(), s.labels[0]) << i;
        EXPECT_EQ(w->lblReleaseNotes()->isEnabled(), s.labels[1]) << i;
        EXPECT_EQ(w->lblAdditional()->isEnabled(), s.labels[2]) << i;
        EXPECT_EQ(w->btnBack()->isHidden(), !s.backShown) << i;
        EXPECT_EQ(w->btnForward()->isDefault(), s.forwardDefault) << i;
        EXPECT_EQ(w->btnForward()->text(), "Continue") << i;
        EXPECT_EQ(w->panMain()->isHidden(), !s.panelShown) << i;
        EXPECT_EQ(w->htmlPage()->pos(), s.page) << i;
    }
    EXPECT_EQ(w->panMain()->currentIndex(), 1);
    EXPECT_TRUE(w->htmlPage()->toPlainText().contains("Fixed the frobnicator."));

    // Back goes one step at a time; Back to the first step hides itself.
    w->btnBack()->click();
    EXPECT_EQ(w->CurrentIndex(), 1);
    w->btnBack()->click();
    EXPECT_EQ(w->CurrentIndex(), 0);
    EXPECT_TRUE(w->btnBack()->isHidden());
    // Back had returned to step 0, so two presses are needed to stand on the last step again.
    w->btnForward()->click();
    w->btnForward()->click();

    // On the last step Return presses Continue, which closes the window without asking.
    GuiTestKit::MessageBoxes boxes;
    // Set up without a handler, only to record: an empty list afterwards proves that no question
    // was asked.
    GuiTestKit::ModalSessions sessions;
    GuiTestKit::Key(w, Qt::Key_Return);
    EXPECT_TRUE(w->isHidden());
    EXPECT_TRUE(w->ClosedForSureVBK);
    EXPECT_TRUE(sessions.Sessions().isEmpty());
    EXPECT_TRUE(CorePreferences::GetPrefsBoolValue("CompletedInitialSetup"));
}

TEST_F(wndInitialSetupTest, MissingReleaseNotesShowTheInlinePageWithoutMessage)
{
    // In place before the window is built, so that a message at any point from configuring onwards
    // would be recorded.
    GuiTestKit::MessageBoxes boxes;
    wndInitialSetup* w = configured();
    w->btnForward()->click();
    EXPECT_EQ(w->htmlPage()->toPlainText().trimmed(), "Release notes are unavailable.");
    // The replacement text is shown through a single temporary page.
    EXPECT_EQ(w->htmlPage()->TemporaryPages().size(), 1u);
    EXPECT_TRUE(boxes.Requests().isEmpty());
}

TEST_F(wndInitialSetupTest, ClosingAsksWhetherToQuit)
{
    wndInitialSetup* w = configured();
    w->btnForward()->click();
    w->btnForward()->click();
    // The option is stored at the click, without waiting for the setup to be completed.
    w->chkDebugEnabled()->click();
    EXPECT_TRUE(CorePreferences::GetPrefsBoolValue("ShowDebugMenu"));

    // "Resume Setup" keeps the window on its step; a second close while the question is up is refused at once.
    QStringList texts;
    // Starts at -1 so that the 0 expected below also proves that the handler ran.
    int nested = -1;
    GuiTestKit::ModalSessions resume([&](QWidget* box, ModalSession::Kind) {
        auto* message = qobject_cast<QMessageBox*>(box);
        texts << message->text() << message->informativeText();
        // Takes over the recording while the first question is up, so a second question would be
        // counted here.
        GuiTestKit::ModalSessions inner;
        QCloseEvent again;
        // Sent straight to the window, so the answer can be read from the event at once: not
        // accepted means the close was refused.
        QCoreApplication::sendEvent(w, &again);
        EXPECT_FALSE(again.isAccepted());
        nested = int(inner.Sessions().size());
        buttonOf(box, "Resume Setup")->click();
    });
    EXPECT_FALSE(w->close());
    EXPECT_EQ(texts,
        QStringList({ "If you cancel setup this software will exit.",
            "Setup will resume next time this software is launched." }));
    EXPECT_EQ(nested, 0);
    EXPECT_FALSE(w->isHidden());
    EXPECT_EQ(w->CurrentIndex(), 2);
    EXPECT_TRUE(w->wMsg.isNull());
    // Resuming writes nothing about completion, whereas choosing Quit stores the key with the
    // value false.
    EXPECT_FALSE(stored("CompletedInitialSetup"));
}

// Escape answers the question's default, Resume Setup: it never quits the program.
TEST_F(wndInitialSetupTest, EscapeInTheQuitQuestionResumesSetup)
{
    wndInitialSetup* w = configured();
    w->btnForward()->click();
    GuiTestKit::ModalSessions escape([&](QWidget* box, ModalSession::Kind) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_FALSE(w->close());
    // Exactly one question came up, and Escape was enough to end it.
    EXPECT_EQ(int(escape.Sessions().size()), 1);
    EXPECT_FALSE(w->isHidden());
    EXPECT_EQ(w->CurrentIndex(), 1);
    EXPECT_FALSE(stored("CompletedInitialSetup"));
}

TEST_F(wndInitialSetupTest, QuitLeavesTheSetupUncompletedAndKeepsTheOptions)
{
    wndInitialSetup* w = configured();
    GuiTestKit::ModalSessions quit([&](QWidget* box, ModalSession::Kind) { buttonOf(box, "Quit")->click(); });
    w->btnForward()->click();
    w->btnForward()->click();
    // The box starts ticked, so one click turns the option off; that choice must outlast quitting
    // the setup.
    w->chkSUCheckAtStartup()->click();
    // The menu's Close command leads to the same question as the close button, and the handler
    // above answers it with Quit.
    EXPECT_TRUE(w->HandleMenuItem("FileClose"));
    EXPECT_TRUE(w->isHidden());
    // The key is in the file but its value is false: stored() looks only for the key, so the next
    // line has to check the value.
    EXPECT_TRUE(stored("CompletedInitialSetup"));
    EXPECT_FALSE(CorePreferences::GetPrefsBoolValue("CompletedInitialSetup"));
    EXPECT_FALSE(CorePreferences::GetPrefsBoolValue("CheckUpdatesAtStartup"));
}

// The program's quit closes the assistant without its question (a signal or the session's end leaves nobody to
// answer it); the setup stays uncompleted and comes back at the next launch.
TEST_F(wndInitialSetupTest, AQuitClosesItWithoutAsking)
{
    wndInitialSetup* w = configured();
    w->btnForward()->click();
    GuiTestKit::ModalSessions asked;
    // The flag is shared by all windows, so it is raised only around the close, and the result is
    // kept until it has been lowered again.
    WindowVBK::SetAppQuittingVBK(true);
    const bool closed = w->close();
    WindowVBK::SetAppQuittingVBK(false);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(asked.Sessions().empty());
    EXPECT_FALSE(CorePreferences::GetPrefsBoolValue("CompletedInitialSetup"));
}

TEST_F(wndInitialSetupTest, HelpLinkTurnsRedWhilePressedAndOpensOnRelease)
{
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler("https", &recorder, "open");
    wndInitialSetup* w = configured();
    QLabel* link = w->lblHelpURL();
    w->panMain()->setCurrentIndex(0);
    GuiTestKit::Press(link, QPoint(5, 5));
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0xFF0000));
    // The release lands far outside the label, yet the colour returns to blue and the address
    // still opens.
    GuiTestKit::Release(link, QPoint(900, 900));
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0x0000FF));
    // Removed before the assertion that can leave the test early, so that the desktop services do
    // not keep a pointer to the destroyed recorder.
    QDesktopServices::unsetUrlHandler("https");
    ASSERT_EQ(recorder.Opened.size(), 1);
    EXPECT_EQ(recorder.Opened.first(), QUrl(wndInitialSetup::SupportURL()));
}

// With no browser to take the page, the link says so and shows the address, so that it can be copied.
TEST_F(wndInitialSetupTest, HelpLinkWithoutABrowserShowsTheAddress)
{
    // Reports failure for any address, as when no browser takes it.
    const ScopedURLOpener opener([](const QString&) { return false; });
    QList<Presenter::MessageRequest> told;
    // Records the message in place of showing it; returning at once keeps the test from waiting
    // for a person.
    const ScopedPresenter presenter([&](const Presenter::MessageRequest& r) {
        told << r;
        return 0;
    });
    wndInitialSetup* w = configured();
    w->panMain()->setCurrentIndex(0);
    GuiTestKit::Press(w->lblHelpURL(), QPoint(5, 5));
    GuiTestKit::Release(w->lblHelpURL(), QPoint(5, 5));
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].message, QStringLiteral("The address could not be opened."));
    EXPECT_TRUE(told[0].explanation.endsWith(QStringLiteral("\n\n") + wndInitialSetup::SupportURL()))
        << told[0].explanation.toStdString();
}

TEST_F(wndInitialSetupTest, BackgroundPaint)
{
    wndInitialSetup* w = configured();
    const QImage image = GuiTestKit::Grab(w);
    // Allows a colour distance of 2, so slight rounding in the painting does not fail the check.
    const auto is
        = [&](QPoint p, QColor c) { return GuiTestKit::ColorDistance(GuiTestKit::PixelAt(image, p), c) <= 2; };
    EXPECT_TRUE(is({ 610, 5 }, QColor(232, 232, 232)));
    // This point lies inside the page area, which runs from (181, 37) to about (599, 368); the
    // point before it lies outside. The last two lie one point above and one point left of that
    // area, on its dark border.
    EXPECT_TRUE(is({ 595, 360 }, QColor(245, 245, 245)));
    EXPECT_TRUE(is({ 400, 36 }, w->palette().color(QPalette::Dark)));
    EXPECT_TRUE(is({ 180, 300 }, w->palette().color(QPalette::Dark)));
}

// The faded application picture behind the steps, at the device pixel ratio the test runs at (1 and 2 in the window
// tests' two runs, 1.25, 1.5 and 1.75 in the runs labelled "fractional"): from the 2x member above 1x, its top edge on
// a device pixel, so that no row of the screen blends it with the ground.
using SetupArtworkAtEveryScale = wndInitialSetupTest;

TEST_F(SetupArtworkAtEveryScale, TheFadedPictureIsThe2xMemberAboveOneDevicePixelToAPoint)
{
    // The plain picture is red at 384 pixels and the 2x one blue at 768, so the colour on screen
    // tells which of them was drawn.
    for (const auto& [suffix, colour] : { std::pair { "", Qt::red }, { "@2x", Qt::blue } }) {
        QImage solid(QSize(384, 384) * (*suffix ? 2 : 1), QImage::Format_RGB32);
        solid.fill(colour);
        const QString path = m_bundle.file(QStringLiteral("Resources/Pictures/picAppIcon_384x384%1.png").arg(suffix));
        // The copy made in SetUp takes over the original's permissions and might not be writable,
        // so it is removed rather than overwritten.
        QFile::remove(path);
        ASSERT_TRUE(solid.save(path, "PNG"));
    }
    // The files have just changed, so the cache is dropped again before the window asks for the
    // picture.
    AppPictures::ResetCache();
    wndInitialSetup* w = configured();
    const qreal ratio = w->devicePixelRatioF();
    QImage member(8, 8, QImage::Format_RGB32);
    member.fill(ratio > 1 ? Qt::blue : Qt::red);
    // The expected colour goes through the program's own fading, so the test needs no fixed value
    // for it.
    const QColor faded = ExtensionGraphics::MakeDisabledVBK(Picture::FromImage(member), 1)->Image().pixel(0, 0);
    const QColor ground(232, 232, 232);
    // The window's left edge, beside the steps: the ground above the picture's top edge (17 points down), the picture
    // below it.
    const QImage image = GuiTestKit::Grab(w);
    // Stays -1 until the first faded row is found.
    int top = -1;
    for (int y = 0; y < int(40 * ratio); ++y) {
        const QColor pixel = image.pixelColor(1, y);
        // From then on each row has to be faded, and each row before it plain ground. A row
        // blending the two equals neither and fails.
        if (pixel.rgb() == faded.rgb() && top < 0)
            top = y;
        else
            ASSERT_EQ(pixel.rgb(), (top < 0 ? ground : faded).rgb()) << "device row " << y << " at " << ratio;
    }
    // The edge may move by at most half a device pixel: at ratio 1.25, 17 points are 21.25 device
    // rows, so row 21 passes. If the picture never appeared, top is still -1 and this fails.
    EXPECT_LE(std::abs(top - 17 * ratio), 0.5) << ratio;
}

} // namespace

#include "wndInitialSetupTest.moc"

// Tab stops only on what a person sees: the release-notes viewer, kept off the window on the other steps, is
// reached on its own step alone.
TEST_F(wndInitialSetupTest, TabReachesTheReleaseNotesOnlyWhereTheyShow)
{
    writeReleaseNotes("<html><body><p>Notes.</p></body></html>");
    wndInitialSetup* w = configured();
    w->activateWindow();
    for (const auto& [step, viewerShows] : { std::pair { 0, false }, { 1, true }, { 2, false } }) {
        SCOPED_TRACE(step);
        // Goes straight to the step without the buttons.
        w->ChangePane(step);
        // Each step starts its round of Tabs from the same button.
        w->btnForward()->setFocus();
        bool reached = false;
        for (int tab = 0; tab < 8; ++tab) {
            // The key goes to whichever widget has the focus now, so it is looked up again for
            // each press.
            GuiTestKit::Key(w->focusWidget(), Qt::Key_Tab);
            ASSERT_TRUE(w->focusWidget());
            // Focus on a widget inside the viewer counts as reaching it, and one hit during the
            // eight presses is enough.
            reached |= w->focusWidget() == w->htmlPage() || w->htmlPage()->isAncestorOf(w->focusWidget());
        }
        EXPECT_EQ(reached, viewerShows);
    }
}
