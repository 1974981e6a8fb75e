/*
 * Moves the setup assistant through its three steps and decides whether it may close.
 * ConfigureControls loads the preferences into the controls and enters step 0; the Continue and
 * Back actions then call ChangePane, which rearranges the panes and records the step in
 * currentIndex, the value those actions read next. Continue on the last step sets Finished and
 * closes the window, and CancelClose either records completion or asks the user. The checkbox
 * actions write their preferences at once, so those choices stay even if setup is abandoned.
 */
#include "setup/wndInitialSetup.h"

#include "files/FolderItemExtension.h"
#include "foundation/App.h"
#include "foundation/CorePreferences.h"
#include "foundation/GlobalLocalization.h"
#include "graphics/AppPictures.h"
#include "graphics/ExtensionGraphics.h"
#include "graphics/PictureVBK.h"
#include "graphics/ui/InWindowDialogs.h"
#include "platform/AppBundle.h"
#include "platform/ShowURL.h"
#include "shell/CoreApplication_MsgBox.h"
#include "ui/controls/CanvasVBK.h"
#include "ui/controls/HTMLViewerVBK.h"
#include "ui/windows/CheckboxVBK.h"
#include "ui/windows/DialogKeys.h"
#include "ui/windows/ModalSession.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// The values must match the 0, 1 and 2 that the header documents for setIndicators, which takes
// plain ints.
enum Indicator { Pending, Current, Done };

// A new pair for each indicator; nothing is drawn when both pictures of the pair are missing.
PictureVBKRef indicatorPair(int state)
{
    PictureRef pic, pic2x;
    switch (state) {
    case Current:
        pic = picSetupActive();
        pic2x = picSetupActive2x();
        break;
    case Done:
        pic = picSetupFinished();
        pic2x = picSetupFinished2x();
        break;
    default:
        pic = picSetupFinishedNot();
        pic2x = picSetupFinishedNot2x();
        break;
    }
    // One picture is enough to make a pair; only when both are missing does the canvas get a null
    // backdrop.
    if (!pic && !pic2x)
        return nullptr;
    return std::make_shared<PictureVBK>(pic, pic2x);
}

void setLinkColour(QLabel* label, QRgb rgb)
{
    // Works on a copy of the label's palette, so its other colours stay as they were. The value
    // reads as 0xRRGGBB: 0x0000FF is blue and 0xFF0000 is red.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(rgb));
    label->setPalette(palette);
}

} // namespace

void wndInitialSetup::ConfigureControls()
{
    // While this is true, the checkbox actions store nothing, so filling the boxes from the
    // preferences cannot write them back. The earlier value is restored at the end instead of
    // plain false.
    const bool wasAssigning = assigning_values;
    assigning_values = true;
    m_lblApplicationName->setText(QStringLiteral("Tarnwick 2"));
    // The label's own text serves as the pattern and is overwritten by the result, so a second
    // call would no longer find the original pattern.
    m_lblAppVersion->setText(GlobalLocalization::LocalizeVBK(m_lblAppVersion->text(), App::ShortVersion()));
    m_chkDebugEnabled->SetValue(CorePreferences::GetPrefsBoolValue(QStringLiteral("ShowDebugMenu")));
    m_chkSUCheckAtStartup->SetValue(CorePreferences::GetPrefsBoolValue(QStringLiteral("CheckUpdatesAtStartup")));
    SetWindowFileVBK(AppBundle::BundleFolder());
    // The unsaved-changes mark is left out: the desktop shows it only through a "[*]" in the title, which must
    // read exactly as below.
    setWindowTitle(QStringLiteral("Tarnwick 2 Setup"));
    setIndicators(Pending, Pending, Pending);
    setLabelsEnabled(false, false, false);
    ChangePane(0);
    assigning_values = wasAssigning;
    setLinkColour(m_lblHelpURL, 0x0000FF);
}

void wndInitialSetup::ChangePane(int step)
{
    switch (step) {
    case 0:
        m_panMain->setCurrentIndex(0);
        m_btnBack->hide();
        setForwardDefault(false);
        setIndicators(Current, Pending, Pending);
        setLabelsEnabled(true, false, false);
        // The page is parked outside the window rather than hidden. QRect's bottomRight is the
        // last point inside: for a 600 by 400 area at the origin it is (599, 399), so the page
        // goes to (600, 400).
        m_htmlPage->move(ContentRectVBK().bottomRight() + QPoint(1, 1));
        m_panMain->show();
        break;
    case 1:
        m_panMain->hide();
        // The page takes the place of the panel, which keeps its position while hidden.
        m_htmlPage->move(m_panMain->pos());
        loadReleaseNotes();
        m_btnBack->show();
        setForwardDefault(false);
        setIndicators(Done, Current, Pending);
        setLabelsEnabled(true, true, false);
        break;
    case 2:
        // Parks the page beyond the top left corner: a 500 by 300 page goes to (-500, -300) and
        // ends at (-1, -1).
        m_htmlPage->move(-m_htmlPage->width(), -m_htmlPage->height());
        m_panMain->show();
        m_panMain->setCurrentIndex(1);
        m_btnBack->show();
        setForwardDefault(true);
        setIndicators(Done, Done, Current);
        setLabelsEnabled(true, true, true);
        break;
    default:
        break;
    }
    currentIndex = step;
}

void wndInitialSetup::setForwardDefault(bool isDefault)
{
    m_btnForward->setText(QStringLiteral("Continue"));
    // keyPressEvent reads this flag, so Return and Enter press Continue on the last step only.
    m_btnForward->setDefault(isDefault);
}

void wndInitialSetup::setIndicators(int introduction, int releaseNotes, int additional)
{
    m_cvsIntroduction->BackdropVBK(indicatorPair(introduction));
    m_cvsReleaseNotes->BackdropVBK(indicatorPair(releaseNotes));
    m_cvsAdditional->BackdropVBK(indicatorPair(additional));
}

void wndInitialSetup::setLabelsEnabled(bool introduction, bool releaseNotes, bool additional)
{
    m_lblIntroduction->setEnabled(introduction);
    m_lblReleaseNotes->setEnabled(releaseNotes);
    m_lblAdditional->setEnabled(additional);
}

// Runs on every entry to step 1, also when coming Back from step 2. Whatever goes wrong here,
// ChangePane carries on and the step is still shown.
void wndInitialSetup::loadReleaseNotes()
{
    if (!m_htmlPage->IsAvailable())
        return;
    const FolderItem notes = FolderItemExtension::GetLocalSupportFileVBK(
        false, { QStringLiteral("HTML"), QStringLiteral("releasenotes.html") });
    if (notes.IsNil() || !notes.Exists() || !notes.IsReadable()) {
        m_htmlPage->LoadTemporaryPageVBK(
            QStringLiteral("<html><head><title></title></head><body>Release notes are unavailable.</body></html>"));
        return;
    }
    if (const int code = m_htmlPage->LoadPage(notes))
        CoreApplication::MsgBoxVBK(QStringLiteral("Release notes are unavailable\n\nAn OLE Exception has occured.\n"
                                                  "Code: ")
                + QString::number(code),
            false, true, false, nullptr);
}

void wndInitialSetup::btnForward_Action()
{
    switch (currentIndex) {
    case 0:
        ChangePane(1);
        break;
    case 1:
        ChangePane(2);
        break;
    case 2:
        // Must be set before close(), because CancelClose reads it to tell completion from an
        // abandoned setup.
        Finished = true;
        close();
        break;
    default:
        break;
    }
}

void wndInitialSetup::btnBack_Action()
{
    if (currentIndex == 1)
        ChangePane(0);
    else if (currentIndex == 2)
        ChangePane(1);
}

void wndInitialSetup::chkSUCheckAtStartup_Action()
{
    if (!assigning_values)
        CorePreferences::SetPrefsValue(QStringLiteral("CheckUpdatesAtStartup"), m_chkSUCheckAtStartup->Value());
}

void wndInitialSetup::chkDebugEnabled_Action()
{
    if (!assigning_values)
        CorePreferences::SetPrefsValue(QStringLiteral("ShowDebugMenu"), m_chkDebugEnabled->Value());
}

bool wndInitialSetup::lblHelpURL_MouseDown(int, int)
{
    setLinkColour(m_lblHelpURL, 0xFF0000);
    return true;
}

// Opens the page wherever the mouse is released, as the link always has.
void wndInitialSetup::lblHelpURL_MouseUp(int, int)
{
    ShowURL(m_lblHelpURL->text());
    setLinkColour(m_lblHelpURL, 0x0000FF);
}

bool wndInitialSetup::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends the release to the widget that took the press, so it arrives here even when the
    // pointer has left the label.
    if (watched == m_lblHelpURL && event->type() == QEvent::MouseButtonPress) {
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        return lblHelpURL_MouseDown(p.x(), p.y());
    }
    if (watched == m_lblHelpURL && event->type() == QEvent::MouseButtonRelease) {
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        lblHelpURL_MouseUp(p.x(), p.y());
        return true;
    }
    return WindowVBK::eventFilter(watched, event);
}

// A plain window has no dialog's default button: Return and Enter press Continue while it is the default.
void wndInitialSetup::keyPressEvent(QKeyEvent* event)
{
    if (!DialogKeys::Press(event, m_btnForward->isDefault() ? m_btnForward : nullptr, nullptr))
        WindowVBK::keyPressEvent(event);
}

// Returning true keeps the window open.
bool wndInitialSetup::CancelClose(bool appQuitting)
{
    // The question is already on screen, so another close request must not open a second one.
    if (wMsg)
        return true;
    // Tested before appQuitting, so a completed setup is recorded even while the program quits.
    if (Finished) {
        CorePreferences::SetPrefsValue(QStringLiteral("CompletedInitialSetup"), true);
        return false;
    }
    // The program is quitting already (Quit, a signal, the session's end): the question could not stop it, and
    // nobody may be there to answer it. The setup comes back at the next launch.
    if (appQuitting)
        return false;
    auto* box = new QMessageBox(QMessageBox::Critical, QString(),
        QStringLiteral("If you cancel setup this software will exit."), QMessageBox::NoButton, this);
    // The box deletes itself on closing, which is why it and its Quit button are held through
    // QPointer.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setInformativeText(QStringLiteral("Setup will resume next time this software is launched."));
    QPushButton* quit = box->addButton(QStringLiteral("Quit"), QMessageBox::RejectRole);
    QPushButton* resume = box->addButton(QStringLiteral("Resume Setup"), QMessageBox::AcceptRole);
    box->setDefaultButton(resume);
    box->setEscapeButton(resume); // Escape answers the default, as it does in every other question
    wMsg = box;
    QPointer<QPushButton> quitButton = quit;
    // Stays false if the box goes away without a button being clicked, which counts as resuming.
    bool quitChosen = false;
    connect(box, &QMessageBox::buttonClicked, this,
        [&quitChosen, quitButton](QAbstractButton* button) { quitChosen = button == quitButton; });
    // Where the window system puts a window of its own anywhere, the question lies inside the assistant.
    if (!InWindowDialogs::Embed(box, this, InWindowDialogs::Place::Middle, InWindowDialogs::Blocks::Window))
        box->setWindowModality(Qt::WindowModal);
    box->show();
    ModalSession::Run(box, ModalSession::Kind::Sheet);
    // The click handler holds a reference to the local quitChosen, so a box that still exists must
    // be disconnected before this function returns.
    if (wMsg)
        wMsg->disconnect(this);
    wMsg = nullptr;
    if (quitChosen) {
        CorePreferences::SetPrefsValue(QStringLiteral("CompletedInitialSetup"), false);
        return false;
    }
    return true;
}

void wndInitialSetup::Paint(Graphics& g)
{
    g.state.ForeColor = Color::RGB(232, 232, 232);
    g.FillRect(0, 0, g.Width() - 1, g.Height() - 1);
    // The geometry stays valid while the panel is hidden, so the same background is painted behind
    // the release notes.
    const QRect panel = m_panMain->geometry();
    g.state.ForeColor = Color::RGB(245, 245, 245);
    g.FillRect(panel.x(), panel.y(), panel.width(), panel.height() - 5);
    // If neither picture is available the member stays null, and the next paint tries again.
    if (!m_fadedIcon) {
        const PictureRef pic = picAppIcon_384x384();
        const PictureRef pic2x = picAppIcon_384x3842x();
        if (pic || pic2x)
            m_fadedIcon = PictureVBK(pic, pic2x).MakeDisabledVBK(1);
    }
    // With x at -114, only the right 270 of the picture's 384 units show. It is centred
    // vertically: a height of 500 gives y = 58, and one below 384 gives a negative y, cropping top
    // and bottom.
    if (m_fadedIcon)
        ExtensionGraphics::DrawPictureVBK(
            g, m_fadedIcon.get(), -114, (g.Height() - 384) / 2, PictureVBK::MemberScale(devicePixelRatioF()));
    g.state.ForeColor = Color::FromQColor(palette().color(QPalette::Dark));
    // The frame runs just outside the fill, which is 5 shorter than the panel. A 400 by 300 panel
    // at (150, 50) is filled over x 150 to 549 and y 50 to 344, with lines at 149 and 550, 49 and
    // 345. It is drawn last so that the faded picture cannot cover it.
    const int left = panel.x() - 1, top = panel.y() - 1;
    const int right = left + panel.width() + 2 - 1, bottom = top + panel.height() - 3 - 1;
    g.DrawLine(left, top, right, top);
    g.DrawLine(left, bottom, right, bottom);
    g.DrawLine(left, top, left, bottom);
    g.DrawLine(right, top, right, bottom);
}
