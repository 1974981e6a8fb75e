#pragma once

#include "online/WebNotices.h"
#include "ui/windows/WindowVBK.h"

class ApplicationIconCanvas;
class CheckboxVBK;
class HTMLViewerVBK;
class QPushButton;

// One news notice from the maker's site, shown as untrusted HTML (no scripts, nothing loaded from outside; links
// open in the browser). "OK" acknowledges it and "Ignore" ignores it: either way it is never shown again. The box
// mirrors "WebNoticesCheckEnabled".
class wndWebNotice : public WindowVBK
{
    Q_OBJECT

public:
    explicit wndWebNotice(const WebNotices::Notice& notice);

    qint64 UUID() const { return m_notice.UUID; }
    // The open notice window of this UUID, or nullptr.
    static wndWebNotice* FindOpen(qint64 uuid);

    ApplicationIconCanvas* canIcon;
    HTMLViewerVBK* htmlMessage;
    CheckboxVBK* chkWebNotices;
    QPushButton* btnIgnore;
    QPushButton* btnAcknowledge;

protected:
    void Open() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void settle(const QString& listKey);

    WebNotices::Notice m_notice;
};
