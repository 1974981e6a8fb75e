#pragma once

#include "foundation/CorePreferences.h"
#include "prefs/ShowPreferencesWindow.h"
#include "prefs/SmoothResizeMBS.h"
#include "prefs/wndPreferences.h"
#include "support/TestSupport.h"
#include "ui/windows/WindowRegistry.h"

#include <QFile>

#include <gtest/gtest.h>

// A loaded, empty preference store of the test's own, instant pane resizes, and no window left behind.
class PrefsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CorePreferences::ResetForTests();
        QFile::remove(PrefsFile());
        CorePreferences::Load();
        m_instantResizes.emplace(0);
    }

    void TearDown() override
    {
        for (int i = WindowRegistry::WindowCount() - 1; i >= 0; --i)
            delete WindowRegistry::Window(i);
        m_instantResizes.reset();
        CorePreferences::ResetForTests();
        QFile::remove(PrefsFile());
    }

    static QString PrefsFile()
    {
        return qEnvironmentVariable("TARNWICK_PREFS_DIR") + QStringLiteral("/com.velbrooksw.Tarnwick.plist");
    }

    // Whether the key reached the preference file.
    static bool Stored(const QString& key)
    {
        CorePreferences::Synchronize();
        QFile file(PrefsFile());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        return file.readAll().contains(QStringLiteral("<key>%1</key>").arg(key).toUtf8());
    }

    // The Preferences window as the "Preferences..." command opens it.
    static wndPreferences* OpenPreferences()
    {
        PreferencesWindow::ShowPreferencesWindow(false);
        for (int i = 0; i < WindowRegistry::WindowCount(); ++i)
            if (auto* window = qobject_cast<wndPreferences*>(WindowRegistry::Window(i)))
                return window;
        return nullptr;
    }

private:
    std::optional<ScopedResizeDuration> m_instantResizes;
};
