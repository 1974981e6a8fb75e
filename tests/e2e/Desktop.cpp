#include "Desktop.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

namespace {

const int kGuardMs = TestSupport::kHangGuardMs;
// How long a picture may go on changing (a control's animation) before it is taken as it is.
constexpr int kSettleMs = 8000;

bool pollFor(const std::function<bool()>& condition, int guardMs, int intervalMs)
{
    const QDeadlineTimer deadline(guardMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(intervalMs);
    }
    return true;
}

// The desktop draws the keyboard focus in its highlight blue, as a ring or a frame (mixed with the control's grey at
// its softest); nothing else on the controls looked at is blue, so a ring's worth of such pixels is the focus.
bool showsFocus(const QImage& area)
{
    int blue = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const QColor pixel = area.pixelColor(x, y);
            if (pixel.blue() >= pixel.red() + 30 && pixel.blue() > pixel.green() + 8)
                ++blue;
        }
    return blue >= 60;
}

} // namespace

QString SansSerifFamily(const SessionFont& font)
{
    QProcess match;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FONTCONFIG_FILE"), font.config);
    match.setProcessEnvironment(env);
    match.start(QStringLiteral("fc-match"),
        { QStringLiteral("-f"), QStringLiteral("%{family[0]}"), QStringLiteral("sans-serif") });
    if (!match.waitForFinished(kGuardMs))
        match.kill();
    return QString::fromUtf8(match.readAllStandardOutput()).trimmed();
}

Desktop::Desktop(QSize screen)
    : m_screen(screen)
{
    m_server = std::make_unique<QProcess>();
    // -displayfd: the server picks a free display number and writes it to its standard output once it takes clients.
    m_server->start(QStringLiteral("Xvfb"),
        { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
            QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), QStringLiteral("-nolisten"),
            QStringLiteral("tcp") });
    QByteArray number;
    const QDeadlineTimer deadline(kGuardMs);
    while (!number.contains('\n') && m_server->waitForReadyRead(int(deadline.remainingTime())))
        number += m_server->readAllStandardOutput();
    if (!number.contains('\n'))
        return;
    const QString display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());

    // The window manager says it is ready by running its start-up command.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tarnwick-desktop-XXXXXX"));
    folder.setAutoRemove(false);
    m_folder = folder.path();
    const QString ready = m_folder + QStringLiteral("/ready");
    m_windowManager = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("HOME"), m_folder);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder);
    env.insert(QStringLiteral("FONTCONFIG_FILE"), kSessionFont.config);
    m_windowManager->setProcessEnvironment(env);
    m_windowManager->start(
        QStringLiteral("openbox"), { QStringLiteral("--startup"), QStringLiteral("touch ") + ready });
    if (!WaitFor([&] { return QFile::exists(ready); }))
        return;
    m_connection = xcb_connect(display.toLatin1().constData(), nullptr);
    if (!xcb_connection_has_error(m_connection))
        m_display = display;
}

Desktop::~Desktop()
{
    if (m_connection)
        xcb_disconnect(m_connection);
    for (QProcess* process : { m_windowManager.get(), m_server.get() })
        if (process && process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(10000))
                process->kill();
            process->waitForFinished(10000);
        }
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
}

bool Desktop::WaitFor(const std::function<bool()>& condition, int guardMs)
{
    return pollFor(condition, guardMs, 50);
}

QString Desktop::xdo(const QStringList& args, int guardMs, bool* ok)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("xdotool"), args);
    const bool finished = process.waitForFinished(guardMs);
    // Bounded: a look that did not end is a look that found nothing, and the wait around it goes on or fails.
    if (!finished) {
        process.kill();
        process.waitForFinished(10000);
    }
    if (ok)
        *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QStringList Desktop::visibleMatching(const QString& title)
{
    const QRegularExpression pattern(title);
    QStringList found;
    const QString named = xdo({ QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
        QStringLiteral("Tarnwick") });
    for (const QString& window : named.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (pattern.match(xdo({ QStringLiteral("getwindowname"), window })).hasMatch())
            found << window;
    return found;
}

QString Desktop::WaitWindow(const QString& title)
{
    QStringList found;
    pollFor([&] { return !(found = visibleMatching(title)).isEmpty(); }, kGuardMs, 100);
    return found.value(0);
}

QString Desktop::Window(const QString& title)
{
    return visibleMatching(title).value(0);
}

bool Desktop::HasWindow(const QString& title)
{
    return !Window(title).isEmpty();
}

bool Desktop::WaitNoWindow(const QString& title)
{
    return pollFor([&] { return !HasWindow(title); }, kGuardMs, 100);
}

bool Desktop::IsVisible(const QString& window)
{
    const QString visible = xdo({ QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
        QStringLiteral("Tarnwick") });
    return visible.split(QLatin1Char('\n')).contains(window);
}

void Desktop::Activate(const QString& window)
{
    // The screen itself takes keys wherever the window manager put the focus.
    if (window != QLatin1String("root"))
        xdo({ QStringLiteral("windowactivate"), QStringLiteral("--sync"), window });
}

uint32_t Desktop::rootWindow() const
{
    return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

uint32_t Desktop::windowId(const QString& window) const
{
    return window == QLatin1String("root") ? rootWindow() : window.toUInt();
}

void Desktop::MovePointer(const QString& window, int x, int y)
{
    const xcb_window_t id = windowId(window);
    const auto there = [&] {
        xcb_generic_error_t* error = nullptr;
        xcb_query_pointer_reply_t* reply
            = xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, id), &error);
        const bool at = reply && reply->same_screen && reply->win_x == x && reply->win_y == y;
        std::free(reply);
        std::free(error);
        return at;
    };
    // xdotool's own wait (--sync) is for the pointer to leave where it was, so it sits out its whole time when the
    // pointer is at the point already; this one waits for the pointer to be at the point.
    if (there())
        return;
    QStringList args = { QStringLiteral("mousemove") };
    if (window != QLatin1String("root"))
        args << QStringLiteral("--window") << window;
    xdo(args << QString::number(x) << QString::number(y));
    if (!pollFor(there, kGuardMs, 20))
        ADD_FAILURE() << "the pointer is not at " << x << "," << y << " of window " << window.toStdString()
                      << " within " << kGuardMs / 1000 << " s";
}

void Desktop::Click(const QString& window, int x, int y)
{
    Activate(window);
    ClickBehind(window, x, y);
}

void Desktop::ClickBehind(const QString& window, int x, int y)
{
    MovePointer(window, x, y);
    sendOnce({ QStringLiteral("click"), QStringLiteral("1") });
}

QImage Desktop::settledShot(const QString& window, QImage last)
{
    if (last.isNull())
        last = Shot(window);
    // Bounded by the settling time, after which the picture is taken as it is: the caller's wait on a change fails
    // then, naming what did not change.
    (void)pollFor(
        [&] {
            QImage now = Shot(window);
            const bool settled = now == last;
            last = std::move(now);
            return settled;
        },
        kSettleMs, 100);
    return last;
}

bool Desktop::changing(const QString& window, const std::function<void()>& act)
{
    const QImage before = settledShot(window);
    act();
    return pollFor([&] { return !IsVisible(window) || Shot(window) != before; }, kGuardMs, 100);
}

bool Desktop::ClickChanging(const QString& window, int x, int y)
{
    Activate(window);
    // The pointer over a control lights it up: the picture to compare with is the one after that has settled.
    MovePointer(window, x, y);
    return changing(window, [&] { sendOnce({ QStringLiteral("click"), QStringLiteral("1") }); });
}

bool Desktop::KeyChanging(const QString& window, const QString& keys)
{
    Activate(window);
    return changing(window, [&] { Key(keys); });
}

bool Desktop::FocusInto(const QString& window, const QRect& area, const QString& keys)
{
    Activate(window);
    const QDeadlineTimer deadline(kGuardMs);
    QImage shot = settledShot(window);
    while (!showsFocus(shot.copy(area))) {
        if (deadline.hasExpired())
            return false;
        Key(keys);
        // A key the window does not draw was dropped or landed elsewhere: the case fails here.
        QImage now;
        if (!pollFor([&] { return (now = Shot(window)) != shot; }, kGuardMs, 100))
            return false;
        shot = settledShot(window, now);
    }
    return true;
}

bool Desktop::ShowsFocus(const QString& window, const QRect& area)
{
    return showsFocus(settledShot(window).copy(area));
}

bool Desktop::WaitStill(const QString& window, const QRect& area)
{
    // Enough looks that a turning wheel cannot show the same frame at every one of them by chance.
    constexpr int kLooks = 6;
    QImage last;
    int same = 0;
    return pollFor(
        [&] {
            const QImage now = Shot(window).copy(area);
            same = now == last ? same + 1 : 0;
            last = now;
            return same >= kLooks;
        },
        kGuardMs, 100);
}

void Desktop::Close(const QString& window)
{
    const auto atom = [&](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    };
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window.toUInt();
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(m_connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    // A round trip: the request is delivered before the caller goes on.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

void Desktop::Minimise(const QString& window)
{
    xdo({ QStringLiteral("windowminimize"), QStringLiteral("--sync"), window });
}

void Desktop::ParkPointer()
{
    MovePointer(QStringLiteral("root"), m_screen.width() - 1, m_screen.height() - 1);
}

void Desktop::Type(const QString& text)
{
    sendOnce({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text });
}

void Desktop::Key(const QString& keys)
{
    sendOnce({ QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys });
}

void Desktop::sendOnce(const QStringList& args)
{
    bool sent = false;
    (void)xdo(args, TestSupport::kHangGuardMs, &sent);
    if (!sent)
        ADD_FAILURE() << "xdotool " << args.join(QLatin1Char(' ')).toStdString() << " was not sent";
}

QImage Desktop::Shot(const QString& window)
{
    // Read from the server over the test's own connection, as `import` reads it: a look costs a few milliseconds
    // instead of a process and a PNG, so the waits that look many times a second stay cheap. A window gone answers
    // with an error, freed here: a null picture.
    xcb_generic_error_t* error = nullptr;
    const auto answer = [&](auto* reply) {
        std::free(std::exchange(error, nullptr));
        return std::unique_ptr<std::remove_pointer_t<decltype(reply)>, decltype(&std::free)>(reply, &std::free);
    };
    const xcb_window_t id = windowId(window);
    const auto geometry = answer(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, id), &error));
    const auto place = answer(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, id, rootWindow(), 0, 0), &error));
    if (!geometry || !place)
        return {};
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    const QRect frame(place->dst_x, place->dst_y, geometry->width, geometry->height);
    // Only the part on the screen can be read; the rest stays black.
    const QRect seen
        = (frame & QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels)).translated(-frame.topLeft());
    QImage shot(frame.size(), QImage::Format_RGB32);
    shot.fill(Qt::black);
    if (seen.isEmpty())
        return shot;
    const auto pixels = answer(xcb_get_image_reply(m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, id, int16_t(seen.x()), int16_t(seen.y()),
            uint16_t(seen.width()), uint16_t(seen.height()), ~0U),
        &error));
    // The virtual display keeps 32 bits a pixel, least significant byte first: QImage's own RGB32 layout.
    if (!pixels || xcb_get_image_data_length(pixels.get()) != seen.width() * seen.height() * 4)
        return {};
    const auto* rows = reinterpret_cast<const QRgb*>(xcb_get_image_data(pixels.get()));
    for (int y = 0; y < seen.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shot.scanLine(seen.y() + y)) + seen.x();
        for (int x = 0; x < seen.width(); ++x)
            line[x] = rows[y * seen.width() + x] | 0xff000000U;
    }
    return shot;
}

QSize Desktop::Size(const QString& window)
{
    xcb_get_geometry_reply_t* geometry
        = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, windowId(window)), nullptr);
    const QSize size = geometry ? QSize(geometry->width, geometry->height) : QSize();
    std::free(geometry);
    return size;
}

QPoint Desktop::Find(const QString& window, const QImage& picture)
{
    const QImage shot = Shot(window);
    const QImage wanted = picture.convertToFormat(QImage::Format_ARGB32);
    QList<QPoint> opaque;
    for (int y = 0; y < wanted.height(); ++y)
        for (int x = 0; x < wanted.width(); ++x)
            if (qAlpha(wanted.pixel(x, y)) == 255)
                opaque << QPoint(x, y);
    if (opaque.isEmpty())
        return {};
    const auto shownAt = [&](int left, int top) {
        for (const QPoint& at : opaque)
            if (shot.pixel(left + at.x(), top + at.y()) != wanted.pixel(at))
                return false;
        return true;
    };
    for (int top = 0; top + wanted.height() <= shot.height(); ++top)
        for (int left = 0; left + wanted.width() <= shot.width(); ++left)
            if (shownAt(left, top))
                return QRect(QPoint(left, top), wanted.size()).center();
    return {};
}

void Desktop::SaveScreen(const QString& path)
{
    QProcess import;
    import.start(QStringLiteral("import"),
        { QStringLiteral("-display"), m_display, QStringLiteral("-window"), QStringLiteral("root"), path });
    if (!import.waitForFinished(kGuardMs)) {
        std::fprintf(stderr, "import did not save the screen within %d s; killed\n", kGuardMs / 1000);
        import.kill();
        import.waitForFinished(10000);
    }
}

QString Desktop::Clipboard() const
{
    QProcess xclip;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    xclip.setProcessEnvironment(env);
    xclip.start(
        QStringLiteral("xclip"), { QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard") });
    if (!xclip.waitForFinished(TestSupport::kHangGuardMs) || xclip.exitCode() != 0)
        return {};
    return QString::fromUtf8(xclip.readAllStandardOutput());
}
