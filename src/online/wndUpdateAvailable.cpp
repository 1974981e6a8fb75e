/*
 * Shows an available version with its release notes and lets the user ignore it, put it off or
 * download it. ShowFor is the way in: it refills a visible window or creates a new one. The
 * constructor lays out the controls and showReply fills those that depend on the reply; Open
 * places the window, reads the check box from the preferences and loads the notes. The buttons
 * read m_reply when clicked, so a refilled window acts on the newer reply.
 */
#include "online/wndUpdateAvailable.h"

#include "foundation/App.h"
#include "foundation/CorePreferences.h"
#include "graphics/ui/PlainLabel.h"
#include "online/OnlineServices.h"
#include "online/SoftwareUpdatePane.h"
#include "online/VelbrookUpdates.h"
#include "platform/ShowURL.h"
#include "ui/controls/ApplicationIconCanvas.h"
#include "ui/controls/FormFont.h"
#include "ui/controls/HTMLViewerVBK.h"
#include "ui/windows/CheckboxVBK.h"
#include "ui/windows/DialogKeys.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

wndUpdateAvailable::wndUpdateAvailable(const UpdateReply& reply)
    : WindowVBK(WindowRegistry::Document)
    , m_reply(reply)
{
    // ShowFor keeps no pointer to a window it creates, so closing has to free it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Software Update"));
    resize(560, 400);
    SetResizeableVBK(false);

    canIcon = new ApplicationIconCanvas(this);
    canIcon->setGeometry(20, 20, 64, 64);
    lblTitle = new PlainLabel(QStringLiteral("A new version of %1 is available!").arg(App::BundleName()), this);
    lblTitle->setGeometry(104, 20, 436, 20);
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    FitLabelToText(lblTitle);
    lblInfo = new PlainLabel(this);
    lblInfo->setGeometry(104, 46, 436, 36);
    lblInfo->setWordWrap(true);

    htmlReleaseNotes = new HTMLViewerVBK(this);
    htmlReleaseNotes->setGeometry(104, 92, 436, 220);

    chkUpdates = new CheckboxVBK(QStringLiteral("Automatically check for updates at launch"), this);
    chkUpdates->setGeometry(104, 320, 436, 20);
    btnIgnore = new QPushButton(QStringLiteral("Ignore This Version"), this);
    btnIgnore->setGeometry(104, 356, 150, 24);
    btnLater = new QPushButton(QStringLiteral("Remind Me Later"), this);
    btnLater->setGeometry(290, 356, 120, 24);
    btnDownload = new QPushButton(QStringLiteral("Download"), this);
    btnDownload->setGeometry(420, 356, 120, 24);
    btnDownload->setDefault(true);
    // Has to follow the creation of lblInfo and btnDownload, since showReply writes to both.
    showReply();

    connect(btnIgnore, &QPushButton::clicked, this, [this] {
        // JudgeUpdateReply compares later replies with this value, so a silent check no longer
        // offers this version.
        CorePreferences::SetPrefsValue(VelbrookUpdates::IgnoredVersionKey(), m_reply.version);
        close();
    });
    connect(btnLater, &QPushButton::clicked, this, [this] { close(); });
    connect(btnDownload, &QPushButton::clicked, this, [this] {
        ShowURL(m_reply.downloadPath);
        close();
    });
    connect(chkUpdates, &CheckboxVBK::Action, this, [this] {
        CorePreferences::SetPrefsValue(QStringLiteral("CheckUpdatesAtStartup"), chkUpdates->Value());
        // The Software Update panes show the same setting, so those that are open are brought into
        // line.
        for (SoftwareUpdatePane* pane : SoftwareUpdatePanes::Open())
            pane->SetCheckAtStartup(chkUpdates->Value());
    });
}

void wndUpdateAvailable::ShowFor(const UpdateReply& reply)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* open = qobject_cast<wndUpdateAvailable*>(widget);
        // A closed window stays among the top-level widgets until its deferred deletion runs; the
        // visibility test passes it over.
        if (open && open->isVisible()) {
            open->m_reply = reply;
            open->showReply();
            open->loadReleaseNotes();
            open->Show(true);
            return;
        }
    }
    (new wndUpdateAvailable(reply))->Show(true);
}

void wndUpdateAvailable::showReply()
{
    lblInfo->setText(QStringLiteral("%1 %2 is now available; you have %3. Would you like to download it now?")
                         .arg(App::BundleName(), m_reply.version, App::ShortVersion()));
    // An empty path, a relative one or one with another scheme, such as "http", leaves the button
    // disabled, so ShowURL is reached only with an https address.
    btnDownload->setEnabled(QUrl(m_reply.downloadPath).scheme() == QLatin1String("https"));
}

void wndUpdateAvailable::loadReleaseNotes()
{
    // Notes of nothing but white space count as missing too, so the viewer does not stay blank.
    const QString notes = m_reply.releaseNotes.trimmed().isEmpty()
        ? QStringLiteral("<p>No release notes were given.</p>")
        : m_reply.releaseNotes;
    htmlReleaseNotes->LoadTemporaryPageVBK(notes, QUrl(m_reply.address));
}

void wndUpdateAvailable::keyPressEvent(QKeyEvent* event)
{
    if (!DialogKeys::Press(event, btnDownload, btnLater))
        WindowVBK::keyPressEvent(event);
}

void wndUpdateAvailable::Open()
{
    OnlineServices::PlaceOverMainWindow(this);
    // Keeps filling the box from running the Action handler, which would write the preference back
    // and update every open pane.
    chkUpdates->blockSignals(true);
    chkUpdates->SetValue(CorePreferences::GetPrefsBoolValue(QStringLiteral("CheckUpdatesAtStartup")));
    chkUpdates->blockSignals(false);
    loadReleaseNotes();
}
