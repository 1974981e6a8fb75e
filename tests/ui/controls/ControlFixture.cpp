/*
 * Gives control tests a picture folder of their own and mouse events built by hand. SetUp creates
 * the folder that SolidPicture later writes its 1x and 2x files into. The picture cache is reset
 * around each test and after each written pair, so pictures from an earlier state do not linger.
 * ForScale tells which colour of a pair to expect. The mouse helpers go through sendEvent, so the
 * control has handled the event when the call returns.
 */
#include "ControlFixture.h"

#include "graphics/AppPictures.h"
#include "graphics/ui/KeyboardAccess.h"
#include "graphics/ui/WindowActivity.h"
#include "platform/AppBundle.h"
#include "platform/Clock.h"
#include "platform/codecs/TiffWriter.h"
#include "platform/Picture.h"

#include <QCoreApplication>
#include <QDir>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>

void ControlFixture::SetUp()
{
    QDir().mkpath(m_bundle.file("Resources/Pictures"));
    AppPictures::ResetCache();
}

void ControlFixture::TearDown()
{
    AppPictures::ResetCache();
}

void ControlFixture::SolidPicture(const QString& name, QSize size, Color colour1x, Color colour2x, const QString& ext)
{
    for (int scale : { 1, 2 }) {
        // A 13 x 13 picture is written as 13 x 13 pixels for 1x and 26 x 26 for 2x.
        QImage image(size * scale, QImage::Format_RGB32);
        image.fill((scale == 1 ? colour1x : colour2x).ToQColor());
        const QString path = m_bundle.file("Resources/Pictures/" + name + (scale == 2 ? "@2x." : ".") + ext);
        if (ext == "png") {
            // A failed ASSERT leaves only this function; the calling test goes on.
            ASSERT_TRUE(image.save(path, "PNG"));
        } else {
            Codecs::TiffWriter writer;
            ASSERT_TRUE(writer.Create(path) && writer.WriteRGB(*Picture::FromImage(image)));
            writer.Close();
        }
    }
    AppPictures::ResetCache();
}

Color ControlFixture::ForScale(Color colour1x, Color colour2x)
{
    // A ratio of 1.5 is already above 1 and expects the 2x colour.
    return qGuiApp->devicePixelRatio() > 1 ? colour2x : colour1x;
}

namespace {

void sendMouse(QWidget* w, QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    const QPointF local(x, y);
    QMouseEvent event(type, local, w->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

} // namespace

void ControlFixture::Press(QWidget* w, int x, int y)
{
    sendMouse(w, QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
}

void ControlFixture::Drag(QWidget* w, int x, int y)
{
    // A move has no button that caused it, so the held one appears only in the set of buttons.
    sendMouse(w, QEvent::MouseMove, x, y, Qt::NoButton, Qt::LeftButton);
}

void ControlFixture::Release(QWidget* w, int x, int y)
{
    // Qt reports the buttons still down after the event, so the released one is no longer in the
    // set.
    sendMouse(w, QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
}

void ControlFixture::Enter(QWidget* w)
{
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)));
    QCoreApplication::sendEvent(w, &event);
}

void ControlFixture::Leave(QWidget* w)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(w, &event);
}
