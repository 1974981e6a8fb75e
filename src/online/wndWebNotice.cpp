/*
 * Builds and drives a window that shows one news notice and records how the user answered it. The
 * constructor lays out the controls and connects them; opening the window then fills the box from
 * the stored preference and loads the message. Either button goes through settle(), which files
 * the notice's UUID under the list key it is given and closes the window. Ticking the box writes
 * the preference at once, whichever way the window is closed.
 */
#include "online/wndWebNotice.h"

#include "foundation/CorePreferences.h"
#include "online/OnlineServices.h"
#include "ui/controls/ApplicationIconCanvas.h"
#include "ui/controls/HTMLViewerVBK.h"
#include "ui/windows/CheckboxVBK.h"
#include "ui/windows/DialogKeys.h"

#include <QApplication>
#include <QPushButton>

namespace {

const QString kCheckEnabled = QStringLiteral("WebNoticesCheckEnabled");

} // namespace

wndWebNotice::wndWebNotice(const WebNotices::Notice& notice)
    : WindowVBK(WindowRegistry::Document)
    , m_notice(notice)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("News"));
    resize(520, 360);
    SetResizeableVBK(false);

    canIcon = new ApplicationIconCanvas(this);
    canIcon->setGeometry(20, 20, 64, 64);
    htmlMessage = new HTMLViewerVBK(this);
    htmlMessage->setGeometry(104, 20, 396, 260);
    chkWebNotices = new CheckboxVBK(QStringLiteral("Show news from Velbrook Software"), this);
    chkWebNotices->setGeometry(104, 290, 396, 20);
    btnIgnore = new QPushButton(QStringLiteral("Ignore"), this);
    btnIgnore->setGeometry(300, 320, 90, 24);
    btnAcknowledge = new QPushButton(QStringLiteral("OK"), this);
    btnAcknowledge->setGeometry(410, 320, 90, 24);
    btnAcknowledge->setDefault(true);

    connect(btnIgnore, &QPushButton::clicked, this, [this] { settle(QStringLiteral("WebNoticesIgnored")); });
    connect(btnAcknowledge, &QPushButton::clicked, this, [this] { settle(QStringLiteral("WebNoticesAcknowledged")); });
    connect(chkWebNotices, &CheckboxVBK::Action, this,
        [this] { CorePreferences::SetPrefsValue(kCheckEnabled, chkWebNotices->Value()); });
}

wndWebNotice* wndWebNotice::FindOpen(qint64 uuid)
{
    // Closing only schedules the deletion, so a closed window can still be among the top-level
    // widgets; the visibility test passes over it.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<wndWebNotice*>(widget);
        if (window && window->isVisible() && window->UUID() == uuid)
            return window;
    }
    return nullptr;
}

void wndWebNotice::Open()
{
    OnlineServices::PlaceOverMainWindow(this);
    // Signals are held back so that showing the stored value cannot run the handler that writes it
    // again.
    chkWebNotices->blockSignals(true);
    chkWebNotices->SetValue(CorePreferences::GetPrefsBoolValue(kCheckEnabled));
    chkWebNotices->blockSignals(false);
    htmlMessage->LoadTemporaryPageVBK(m_notice.message, QUrl(m_notice.address));
}

// Escape leaves the notice unsettled: it comes back with the next check.
void wndWebNotice::keyPressEvent(QKeyEvent* event)
{
    if (!DialogKeys::Press(event, btnAcknowledge, nullptr))
        WindowVBK::keyPressEvent(event);
}

void wndWebNotice::settle(const QString& listKey)
{
    // The UUID is filed before close(), which starts the deletion of this window and its notice.
    WebNotices::AppendToList(listKey, m_notice.UUID);
    close();
}
