#pragma once

#include "graphics/ui/KeyboardAccess.h"
#include "graphics/ui/WindowActivity.h"
#include "platform/AppBundle.h"
#include "platform/Clock.h"
#include "platform/Color.h"
#include "support/TestSupport.h"

#include <QMouseEvent>
#include <QSize>
#include <QString>

#include <gtest/gtest.h>

class QWidget;

// Every control test runs with the window forced active (or not), a fake tick clock, and, where pictures matter,
// a bundle of its own with solid-colour pictures: the 1x member in one colour and the 2x member in another, so a
// pixel shows which member was drawn and where.
class ControlFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    bool active = true;
    double ticks = 1000; // sixtieths of a second
    ScopedClock m_clock { [this] { return ticks * 1e6 / 60.0 + 1; } };
    ScopedWindowActivity m_activity { [this](const QWidget*) { return active; } };
    // Buttons take no focus unless a test puts in a desktop that lets Tab reach them.
    ScopedKeyboardAccess m_keyboardAccess { [] { return false; } };

    // Writes name.png (or .tiff) at size in colour1x, and name@2x at twice the size in colour2x.
    void SolidPicture(const QString& name, QSize size, Color colour1x, Color colour2x, const QString& ext = "png");
    // The colour the grab shows for a picture pair drawn at this test's scale: the 2x member's above 1x.
    static Color ForScale(Color colour1x, Color colour2x);

    // Mouse events straight to the control, in its coordinates; a drag carries the left button.
    static void Press(QWidget* w, int x, int y);
    static void Drag(QWidget* w, int x, int y);
    static void Release(QWidget* w, int x, int y);
    static void Enter(QWidget* w);
    static void Leave(QWidget* w);

private:
    TestSupport::TempDir m_bundle;
    ScopedBundleFolder m_bundleFolder { FolderItem(m_bundle.path()) };
};
