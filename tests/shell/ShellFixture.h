#pragma once

#include "support/TestSupport.h"
#include "foundation/CorePreferences.h"
#include "platform/AppBundle.h"
#include "platform/Presenter.h"
#include "platform/SystemLog.h"
#include "shell/CoreApplication_MsgBox.h"
#include "shell/MsgBoxWindow.h"
#include "shell/ShellHooks.h"
#include "shell/Startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStringList>

#include <gtest/gtest.h>

// A clean shell for one test: module state reset, a bundle of its own with a resource inventory, a machine that
// passes every launch check, and every message box, plain box and log line recorded instead of shown.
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
        m_oldRunner = CoreApplication::SetModalRunner([this](QWidget* window) {
            auto* box = qobject_cast<MsgBoxWindow*>(window);
            Messages << box->ctnMsgBox->lblHeader->text() + QStringLiteral("\n\n") + box->ctnMsgBox->lblDescription->text();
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
        CoreApplication::SetModalRunner(m_oldRunner);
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
    CoreApplication::ModalRunner m_oldRunner;
    Presenter::Handler m_oldPresenter;
    SystemLog::Sink m_oldSink;
};
