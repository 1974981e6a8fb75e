#pragma once

#include "ui/windows/WindowVBK.h"

#include <QPointer>

class ApplicationIconCanvas;
class QCheckBox;
class QLabel;
class QPushButton;
class wndProgress;

// The family of questions a run asks while its worker waits: a movable modal dialog with the application icon, the
// question, a note and "Remember this decision". Each button hands its answer to the waiting worker, resumes it,
// restarts the sheet's poll and closes the dialog; until then every close is refused. The focus starts on the default
// button and Return presses the button that has it; Escape does nothing (no button cancels).
class RunDecisionDialog : public WindowVBK
{
    Q_OBJECT

public:
    bool AllowClose = false;
    // The sheet whose worker waits; gone when the sheet closed meanwhile.
    QPointer<wndProgress> wParent;

    ApplicationIconCanvas* cvsIcon() const { return m_cvsIcon; }
    QLabel* lblBigInfo() const { return m_lblBigInfo; }
    QLabel* lblSmallInfo() const { return m_lblSmallInfo; }
    QCheckBox* chkRemember() const { return m_chkRemember; }

protected:
    RunDecisionDialog(int width, int height, const QString& placeholder, const QString& note);

    // The form's checkbox and buttons, in the subclass's creation order.
    void AddRemember(const QRect& place);
    QPushButton* AddAnswer(const QRect& place, const QString& caption, qint32 answer);
    void SetDefaultButton(QPushButton* button);

    // The answering steps: the remember flag and the answer into the worker, the reason handled, the worker resumed,
    // the sheet's poll on again, then the dialog closes.
    void Answer(qint32 response);

    bool CancelClose(bool appQuitting) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    ApplicationIconCanvas* m_cvsIcon = nullptr;
    QLabel* m_lblBigInfo = nullptr;
    QLabel* m_lblSmallInfo = nullptr;
    QCheckBox* m_chkRemember = nullptr;
    QPushButton* m_default = nullptr;
};
