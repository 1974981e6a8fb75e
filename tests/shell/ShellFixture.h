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
        AppBundle::OverrideBundleFolder(FolderItem(m_bundle.path()));
        WriteResource(QStringLiteral("ResourceInventory.txt"), "a.txt\n");
        WriteResource(QStringLiteral("a.txt"), "a");
        Startup::Environment& env = Startup::CurrentEnvironment();
        env.FreeSpace = [] { return Startup::BootVolume { 500000000, QStringLiteral("/") }; };
        env.ExecutableFile = [this] { return FolderItem(m_bundle.file(QStringLiteral("Resources/a.txt"))); };
        env.BuildDate = [] { return std::optional<Date>(Date(3479628717.0, 0)); };
        m_sessions.emplace([this](QWidget* window, ModalSession::Kind) {
            if (!RecordMessageBox(window) && window)
                window->close();
        });
        m_oldPresenter = Presenter::SetHandler([this](const Presenter::MessageRequest& r) {
            PlainMessages << r.message;
            return 0;
        });
        m_oldSink = SystemLog::SetSink([this](const QString& line) { Log << line; });
    }

    void TearDown() override
    {
        SystemLog::SetSink(m_oldSink);
        Presenter::SetHandler(m_oldPresenter);
        m_sessions.reset();
        Startup::ResetEnvironment();
        Startup::ResetForTests();
        Shell::Hooks() = ShellHooks();
        AppBundle::OverrideBundleFolder(FolderItem());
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

private:
    TestSupport::TempDir m_bundle;
    std::optional<GuiTestKit::ModalSessions> m_sessions;
    Presenter::Handler m_oldPresenter;
    SystemLog::Sink m_oldSink;
};
