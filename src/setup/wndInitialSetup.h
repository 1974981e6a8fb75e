#pragma once

#include "graphics/PictureVBK.h"
#include "ui/windows/WindowVBK.h"

#include <QMap>
#include <QPointer>

class ApplicationIconCanvas;
class CanvasVBK;
class CheckboxVBK;
class HTMLViewerVBK;
class QLabel;
class QMessageBox;
class QPushButton;
class QStackedWidget;

// The first-run setup assistant: Introduction, Release Notes and Additional options, shown modally by start-up
// until the user has once completed it. Continue on the last step records the setup as completed; closing it
// before that asks whether to quit the program.
class wndInitialSetup : public WindowVBK
{
    Q_OBJECT

public:
    wndInitialSetup();

    // Start-up's use: a new window, configured and shown modally; returns when it has closed.
    static void RunInitialSetup();

    QPushButton* btnForward() const { return m_btnForward; }
    QPushButton* btnBack() const { return m_btnBack; }
    QLabel* lblIntroduction() const { return m_lblIntroduction; }
    QLabel* lblAdditional() const { return m_lblAdditional; }
    CanvasVBK* cvsIntroduction() const { return m_cvsIntroduction; }
    CanvasVBK* cvsAdditional() const { return m_cvsAdditional; }
    QStackedWidget* panMain() const { return m_panMain; }
    QLabel* lblSmallInfo(int index) const { return index == 4 ? m_lblSmallInfo4 : nullptr; }
    CheckboxVBK* chkSUCheckAtStartup() const { return m_chkSUCheckAtStartup; }
    QLabel* lblSUDescrition() const { return m_lblSUDescrition; }
    CheckboxVBK* chkDebugEnabled() const { return m_chkDebugEnabled; }
    ApplicationIconCanvas* cvsAppIcon() const { return m_cvsAppIcon; }
    QLabel* lblApplicationName() const { return m_lblApplicationName; }
    QLabel* lblBigInfo(int index) const { return m_lblBigInfo.value(index); }
    QLabel* lblHelpURL() const { return m_lblHelpURL; }
    QLabel* lblAppVersion() const { return m_lblAppVersion; }
    CanvasVBK* cvsReleaseNotes() const { return m_cvsReleaseNotes; }
    QLabel* lblReleaseNotes() const { return m_lblReleaseNotes; }
    HTMLViewerVBK* htmlPage() const { return m_htmlPage; }

    // The close confirmation while it is on screen.
    QPointer<QMessageBox> wMsg;

    int CurrentIndex() const { return currentIndex; }

    // Fills the controls and shows the first step. Start-up calls it once, before the window is shown.
    void ConfigureControls();
    void ChangePane(int step);

    // The support page the help link shows and opens.
    static QString SupportURL();

protected:
    void Paint(Graphics& g) override;
    bool CancelClose(bool appQuitting) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Layout();
    void _CreateControls0();
    void _CreateControls1();

    void btnForward_Action();
    void btnBack_Action();
    void chkSUCheckAtStartup_Action();
    void chkDebugEnabled_Action();
    bool lblHelpURL_MouseDown(int x, int y);
    void lblHelpURL_MouseUp(int x, int y);

    void loadReleaseNotes();
    // Indicator states of one step: 0 pending, 1 current, 2 finished.
    void setIndicators(int introduction, int releaseNotes, int additional);
    void setLabelsEnabled(bool introduction, bool releaseNotes, bool additional);
    void setForwardDefault(bool isDefault);

    int currentIndex = 0;
    bool assigning_values = false;
    bool Finished = false;
    PictureVBKRef m_fadedIcon; // the faded application picture, made at the first paint

    QPushButton* m_btnForward = nullptr;
    QPushButton* m_btnBack = nullptr;
    QLabel* m_lblIntroduction = nullptr;
    QLabel* m_lblAdditional = nullptr;
    CanvasVBK* m_cvsIntroduction = nullptr;
    CanvasVBK* m_cvsAdditional = nullptr;
    QStackedWidget* m_panMain = nullptr;
    CheckboxVBK* m_chkSUCheckAtStartup = nullptr;
    QLabel* m_lblSUDescrition = nullptr;
    QLabel* m_lblSmallInfo4 = nullptr;
    CheckboxVBK* m_chkDebugEnabled = nullptr;
    ApplicationIconCanvas* m_cvsAppIcon = nullptr;
    QLabel* m_lblApplicationName = nullptr;
    QMap<int, QLabel*> m_lblBigInfo;
    QLabel* m_lblHelpURL = nullptr;
    QLabel* m_lblAppVersion = nullptr;
    CanvasVBK* m_cvsReleaseNotes = nullptr;
    QLabel* m_lblReleaseNotes = nullptr;
    HTMLViewerVBK* m_htmlPage = nullptr;
};
