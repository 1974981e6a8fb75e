#pragma once

#include "shell/ShellFixture.h"
#include "support/gui/GuiSeams.h"
#include "support/gui/GuiTestKit.h"
#include "support/LocalHttpServer.h"

#include "foundation/WebSite.h"
#include "online/OnlineServices.h"
#include "online/SoftwareUpdatePane.h"
#include "online/VelbrookUpdates.h"
#include "online/WebNotices.h"

#include <QCoreApplication>

#include <optional>

// The maker's replies: a version query's, and a notice query's.
inline QByteArray versionReply(const QString& version)
{
    return "<?xml version=\"1.0\"?><versions><Tarnwick2><version>" + version.toUtf8()
        + "</version><minimumSystemVersion>10.6</minimumSystemVersion><linuxpath>https://tarnwick.example/get"
          "</linuxpath><releasenotes>&lt;p&gt;Faster&lt;/p&gt;</releasenotes></Tarnwick2></versions>";
}

inline QByteArray noticeReply(qint64 uuid, const QByteArray& message = "&lt;p&gt;News&lt;/p&gt;")
{
    return "<?xml version=\"1.0\"?><notices><latestnotice><UUID>" + QByteArray::number(uuid) + "</UUID><message>"
        + message + "</message></latestnotice></notices>";
}

// A Software Update pane that writes down what it was told.
class RecordingPane : public SoftwareUpdatePane
{
public:
    void ShowChecking() override { Calls << QStringLiteral("checking"); }
    void SetProgress(int value, int maximum) override
    {
        Calls << QStringLiteral("progress %1/%2").arg(value).arg(maximum);
    }
    void ShowLastCheck(const QString& message, const std::optional<QString>& dateText) override
    {
        Status = message;
        if (dateText)
            DateText = *dateText;
    }
    void ShowIdle() override { Calls << QStringLiteral("idle"); }
    void SetCheckAtStartup(bool on) override { CheckAtStartup = on; }

    QStringList Calls;
    QString Status;
    QString DateText;
    std::optional<bool> CheckAtStartup;
};

// The shell's clean state, preferences loaded, the maker's site on a local server, one open Software Update pane,
// and the update and notice windows recorded instead of opened.
class OnlineFixture : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        CorePreferences::Load();
        m_site.emplace(Server.Address());
        OnlineServices::CurrentHooks() = {};
        OnlineServices::CurrentHooks().IsConnected = [this] { return Online; };
        m_panes.emplace([this] { return QList<SoftwareUpdatePane*> { &Pane }; });
        m_updateWindow.emplace([this](const UpdateReply& r) {
            Offered << r.version;
            OfferedFrom << r.address;
        });
        m_noticeWindows.emplace(WebNotices::NoticeWindows { [this](const WebNotices::Notice& n) {
                                                               Opened << n.UUID;
                                                               OpenedFrom << n.address;
                                                           },
            [this](qint64 uuid) { return OpenNow.contains(uuid); } });
    }

    void TearDown() override
    {
        OnlineServices::Release();
        m_noticeWindows.reset();
        m_updateWindow.reset();
        m_panes.reset();
        OnlineServices::CurrentHooks() = {};
        m_site.reset();
        ShellFixture::TearDown();
    }

    // Runs an update check and waits until the socket has finished with it.
    void CheckForUpdates(bool userInitiated)
    {
        const int before = Server.Connections();
        OnlineServices::ShowCheckForUpdates(userInitiated);
        ASSERT_TRUE(GuiTestKit::WaitFor(
            [&] { return Server.Connections() > before && !OnlineServices::xUpdateChecker->IsConnected(); }));
        QCoreApplication::processEvents();
    }

    // A one-sentence message as the recorded message box holds it (header, blank line, empty body).
    static QString Shown(const QString& message)
    {
        return message.contains(QStringLiteral("\n\n")) ? message : message + QStringLiteral("\n\n");
    }

    LocalHttpServer Server;
    RecordingPane Pane;
    bool Online = true;
    QStringList Offered;
    QStringList OfferedFrom; // the address of each reply offered
    QList<qint64> Opened;
    QStringList OpenedFrom;
    QList<qint64> OpenNow;

private:
    std::optional<ScopedUpdatePanes> m_panes;
    std::optional<ScopedUpdateWindowOpener> m_updateWindow;
    std::optional<ScopedNoticeWindows> m_noticeWindows;
    std::optional<ScopedWebSite> m_site;
};
