#pragma once

#include "mainwindow/wndMain.h"
#include "support/gui/GuiTestKit.h"
#include "support/TestSupport.h"
#include "ui/controls/list/SidebarListbox.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTimer>

// Source images for the main window's tests: the left half red, the right half blue, so a mirror shows.
namespace SourceImages {

inline QString WritePng(const QDir& folder, const QString& name, int width = 64, int height = 32)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    const QString path = folder.filePath(name);
    image.save(path, "PNG");
    return path;
}

inline void WriteText(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// Waits until every intake thread has handed over and ended.
[[nodiscard]] inline bool WaitForIntake(wndMain* window, int timeoutMs = TestSupport::kHangGuardMs)
{
    return GuiTestKit::WaitFor(
        [window] { return window->Intake().xThreadAddItems().isEmpty() && !window->tmrThreadCheckAdd()->isActive(); },
        timeoutMs);
}

// Waits until the pending render has ended and the preview timer is off.
[[nodiscard]] inline bool WaitForPreview(wndMain* window, int timeoutMs = TestSupport::kHangGuardMs)
{
    return GuiTestKit::WaitFor(
        [window] { return !window->Preview().xPreviewThread() && !window->tmrThreadCheckPreview()->isActive(); },
        timeoutMs);
}

} // namespace SourceImages
