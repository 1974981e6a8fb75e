/*
 * Builds the part that the run's questions share and carries the chosen answer back to the waiting
 * worker. A subclass constructor adds the checkbox, the buttons and the default; the sheet then
 * sets the question and wParent before it shows the dialog. Answer is the way out: until it sets
 * AllowClose, CancelClose refuses.
 */
#include "run/RunDecisionDialog.h"

#include "run/RunControls.h"
#include "run/wndProgress.h"
#include "ui/controls/ApplicationIconCanvas.h"
#include "ui/windows/DialogKeys.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

RunDecisionDialog::RunDecisionDialog(int width, int height, const QString& placeholder, const QString& note)
    : WindowVBK(WindowRegistry::MovableModal)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Processing Error"));
    SetHasCloseBoxVBK(false);
    SetHasMinimizeBoxVBK(false);
    SetHasMaximizeBoxVBK(false);
    setFixedSize(width, height);

    m_cvsIcon = new ApplicationIconCanvas(this);
    m_cvsIcon->setGeometry(20, 14, 64, 64);
    m_cvsIcon->open();
    m_lblBigInfo = RunControls::Label(this, QRect(96, 14, 384, 51), placeholder, false, true);
    QFont bold = m_lblBigInfo->font();
    bold.setBold(true);
    m_lblBigInfo->setFont(bold);
    m_lblSmallInfo = RunControls::Label(this, QRect(96, 73, 384, 28), note, true, true);
    RunControls::AddQuitShortcut(this);
}

void RunDecisionDialog::AddRemember(const QRect& place)
{
    m_chkRemember = new QCheckBox(QStringLiteral("Remember this decision"), this);
    m_chkRemember->setGeometry(place);
}

QPushButton* RunDecisionDialog::AddAnswer(const QRect& place, const QString& caption, qint32 answer)
{
    QPushButton* button = RunControls::Button(this, place, caption);
    // The number is captured by value, so each button keeps its own answer after this call
    // returns.
    connect(button, &QPushButton::clicked, this, [this, answer] { Answer(answer); });
    return button;
}

void RunDecisionDialog::SetDefaultButton(QPushButton* button)
{
    // May be called again to move the default, as the same-name question does; the earlier button
    // gives it up first.
    if (m_default)
        m_default->setDefault(false);
    m_default = button;
    button->setDefault(true);
}

void RunDecisionDialog::Answer(qint32 response)
{
    // Also marks the question as answered: a second click must not write into a worker that
    // already runs again.
    if (AllowClose)
        return;
    // A sheet that closed meanwhile has killed its worker: there is nobody left to answer.
    wndProgress* sheet = wParent.data();
    if (sheet && sheet->xThread) {
        ThreadProcessImage& worker = *sheet->xThread;
        // Both values go in before the worker is resumed, since it may read them at once. The
        // checkbox must exist by now, so every subclass calls AddRemember.
        worker.SleepAskedToRemember = m_chkRemember->isChecked();
        worker.SleepResponse = response;
        worker.SetSuspendReasonFinished(true);
        worker.Resume();
        // The sheet stopped its poll before it opened the question; left off, it would miss the
        // next hand-over and the end of the run.
        sheet->tmrThreadFinished()->start();
    }
    AllowClose = true;
    close();
}

bool RunDecisionDialog::CancelClose(bool appQuitting)
{
    (void)appQuitting;
    // Quitting is refused as well, as long as there is no answer.
    return !AllowClose;
}

void RunDecisionDialog::keyPressEvent(QKeyEvent* event)
{
    if (!DialogKeys::Press(event, m_default, nullptr))
        WindowVBK::keyPressEvent(event);
}

// A question of the run's window: centred over it (the window under the sheet), within its screen.
void RunDecisionDialog::showEvent(QShowEvent* event)
{
    WindowVBK::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore after minimizing; it must
    // not move the dialog or reset the focus.
    if (event->spontaneous())
        return;
    // Return answers the default until the person moves the focus to another button.
    if (m_default)
        m_default->setFocus(Qt::OtherFocusReason);
    wndProgress* sheet = wParent.data();
    CentreOverVBK(sheet && sheet->wParent ? sheet->wParent.data() : sheet);
}
