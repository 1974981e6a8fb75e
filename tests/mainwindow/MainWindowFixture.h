#pragma once

#include "foundation/CorePreferences.h"
#include "job/CoreEngine.h"
#include "job/LocalPreferences.h"
#include "mainwindow/wndMain.h"
#include "ui/controls/PopupMenuVBK.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

#include <memory>

// Chooses the pop-up's item that carries `tag`, as a person picking it would.
inline void SelectTag(PopupMenuVBK* popup, int tag)
{
    popup->setCurrentIndex(popup->findData(tag));
}

// Every test starts from an empty preference domain with the preset store loaded, and closes the windows it made.
class MainWindowFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        CorePreferences::ResetForTests();
        LocalPreferences::MainPresets.clear();
        LocalPreferences::DefaultPreset.reset();
        LocalPreferences::InstallPreferenceHooks();
        CorePreferences::Load();
        LocalPreferences::MainPresets.clear();
        for (const char* key : { "MainPresets", "WindowMain" })
            CorePreferences::SetPrefsValue(QLatin1String(key), QString());
        CorePreferences::SetPrefsValue(QStringLiteral("CurrentPresetUID"), QString());
        CorePreferences::SetPrefsValue(QStringLiteral("LivePreview"), false, true);
        // The current preset starts with the default values, whatever an earlier test saved into it.
        if (const TWSettingsRef current = CoreEngine::GetCurrentPreset()) {
            TWSettings fresh;
            fresh.Name = current->Name;
            fresh.UniqueID = current->UniqueID;
            *current = fresh;
        }
    }

    void TearDown() override
    {
        for (const QPointer<QWidget>& window : std::as_const(m_windows))
            delete window.data();
    }

    // A window as the application opens it: built, set up, not yet shown.
    wndMain* NewMainWindow(bool configure = true)
    {
        auto* window = new wndMain;
        m_windows.append(window);
        if (configure)
            window->ConfigureControls();
        return window;
    }

    // A control's rectangle in the coordinates of the window's content area.
    static QRect WindowRect(const wndMain* window, const QWidget* control)
    {
        return QRect(control->mapTo(window->Content(), QPoint(0, 0)), control->size());
    }

    void Track(QWidget* window) { m_windows.append(window); }

private:
    QList<QPointer<QWidget>> m_windows;
};
