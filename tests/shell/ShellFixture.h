#pragma once

#include "foundation/CorePreferences.h"
#include "platform/AppBundle.h"
#include "platform/Presenter.h"
#include "platform/SystemLog.h"
#include "shell/CoreApplication_MsgBox.h"
#include "shell/MsgBoxWindow.h"
#include "shell/ShellHooks.h"
#include "shell/Startup.h"
#include "support/gui/GuiSeams.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStringList>

#include <optional>

#include <gtest/gtest.h>

// A clean shell for one test: module state reset, a bundle of its own with a resource inventory, a machine that
// passes every launch check, and every message box, plain box and log line recorded instead of shown (any other
// modal window is closed at once).
class ShellFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CorePreferences::ResetForTests();
        Startup::ResetForTests();
        Shell::Hooks() = ShellHooks();
        QFile::remove(PrefsFile());
        m_bundleFolder.emplace(FolderItem(m_bundle.path()));
        WriteResource(QStringLiteral("ResourceInventory.txt"), "a.txt\n");
        WriteResource(QStringLiteral("a.txt"), "a");
        Startup::Environment& env = m_environment.emplace().Values();
        env.FreeSpace = [] { return Startup::BootVolume { 500000000, QStringLiteral("/") }; };
        env.ExecutableFile = [this] { return FolderItem(m_bundle.file(QStringLiteral("Resources/a.txt"))); };
        env.BuildDate = [] { return std::optional<Date>(Date(3479628717.0, 0)); };
        m_sessions.emplace([this](QWidget* window, ModalSession::Kind) {
            if (!RecordMessageBox(window) && window)
                window->close();
        });
        m_presenter.emplace([this](const Presenter::MessageRequest& r) {
            PlainMessages << r.message;
            return 0;
        });
        m_logSink.emplace([this](const QString& line) { Log << line; });
    }

    void TearDown() override
    {
        m_ownPresenter.reset();
        m_logSink.reset();
        m_presenter.reset();
        m_sessions.reset();
        m_environment.reset();
        Startup::ResetForTests();
        Shell::Hooks() = ShellHooks();
        m_bundleFolder.reset();
        CorePreferences::ResetForTests();
        QFile::remove(PrefsFile());
    }

    void WriteResource(const QString& name, const QByteArray& contents)
    {
        const QString path = m_bundle.file(QStringLiteral("Resources/") + name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    // A message box shown modally is recorded and dismissed; false for any other window. Tests that put in modal
    // sessions of their own can call it first.
    bool RecordMessageBox(QWidget* window)
    {
        auto* box = qobject_cast<MsgBoxWindow*>(window);
        if (!box)
            return false;
        Messages << box->ctnMsgBox->lblHeader->text() + QStringLiteral("\n\n") + box->ctnMsgBox->lblDescription->text();
        box->close();
        return true;
    }

    void RemoveResource(const QString& name) { QFile::remove(m_bundle.file(QStringLiteral("Resources/") + name)); }

    static QString PrefsFile()
    {
        return qEnvironmentVariable("TARNWICK_PREFS_DIR") + QStringLiteral("/com.velbrooksw.Tarnwick.plist");
    }

    QStringList Messages; // header, blank line, body
    QStringList PlainMessages;
    QStringList Log;

    // The launch checks' view of the machine, for a test that changes it.
    Startup::Environment& Environment() { return m_environment->Values(); }
    // Puts another message box recorder in front of the fixture's, for the rest of the test.
    void RecordMessages(Presenter::Handler handler) { m_ownPresenter.emplace(std::move(handler)); }

private:
    TestSupport::TempDir m_bundle;
    std::optional<GuiTestKit::ModalSessions> m_sessions;
    std::optional<ScopedPresenter> m_presenter;
    std::optional<ScopedSystemLog> m_logSink;
    std::optional<ScopedBundleFolder> m_bundleFolder;
    std::optional<Startup::ScopedEnvironment> m_environment;
    std::optional<ScopedPresenter> m_ownPresenter;
};
