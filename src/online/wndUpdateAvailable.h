#pragma once

#include "online/UpdateReply.h"
#include "ui/windows/WindowVBK.h"

class ApplicationIconCanvas;
class CheckboxVBK;
class HTMLViewerVBK;
class QLabel;
class QPushButton;

// Offers a newer version: its release notes (shown as untrusted HTML), a button that opens the download page in
// the browser, one that ignores this version, and the check-at-launch box, which mirrors "CheckUpdatesAtStartup"
// into every open Software Update pane.
class wndUpdateAvailable : public WindowVBK
{
    Q_OBJECT

public:
    explicit wndUpdateAvailable(const UpdateReply& reply);

    // The program's one update-available window: the open one takes the newest reply and comes to the front, else a
    // new one opens.
    static void ShowFor(const UpdateReply& reply);

    ApplicationIconCanvas* canIcon;
    QLabel* lblTitle;
    QLabel* lblInfo;
    HTMLViewerVBK* htmlReleaseNotes;
    CheckboxVBK* chkUpdates;
    QPushButton* btnIgnore;
    QPushButton* btnLater;
    QPushButton* btnDownload;

protected:
    void Open() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showReply();
    void loadReleaseNotes();

    UpdateReply m_reply;
};
