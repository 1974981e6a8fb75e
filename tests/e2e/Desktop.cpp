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

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kGuardMs = 120000;
// How long one click may take to show its effect on a busy machine before it counts as not taken.
constexpr int kClickMs = 8000;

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

Desktop::Desktop()
{
    m_server = std::make_unique<QProcess>();
    // -displayfd: the server picks a free display number and writes it to its standard output once it takes clients.
    m_server->start(QStringLiteral("Xvfb"),
        { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
            QStringLiteral("1280x900x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp") });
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
    m_windowManager->setProcessEnvironment(env);
    m_windowManager->start(
        QStringLiteral("openbox"), { QStringLiteral("--startup"), QStringLiteral("touch ") + ready });
    if (WaitFor([&] { return QFile::exists(ready); }))
        m_display = display;
}

Desktop::~Desktop()
{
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
    if (!finished) {
        process.kill();
        process.waitForFinished();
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
                                  QStringLiteral("Tarnwick") },
        10000);
    for (const QString& window : named.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (pattern.match(xdo({ QStringLiteral("getwindowname"), window }, 10000)).hasMatch())
            found << window;
    return found;
}

QString Desktop::WaitWindow(const QString& title)
{
    QStringList found;
    pollFor([&] { return !(found = visibleMatching(title)).isEmpty(); }, kGuardMs, 100);
    return found.value(0);
}

bool Desktop::HasWindow(const QString& title)
{
    return !visibleMatching(title).isEmpty();
}

bool Desktop::WaitNoWindow(const QString& title)
{
    return pollFor([&] { return !HasWindow(title); }, kGuardMs, 100);
}

bool Desktop::IsVisible(const QString& window)
{
    const QString visible = xdo({ QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                                    QStringLiteral("Tarnwick") },
        10000);
    return visible.split(QLatin1Char('\n')).contains(window);
}

void Desktop::Activate(const QString& window)
{
    xdo({ QStringLiteral("windowactivate"), QStringLiteral("--sync"), window }, 20000);
}

void Desktop::click(const QString& window, int x, int y)
{
    Activate(window);
    xdo({ QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("--sync"), QString::number(x),
        QString::number(y) });
    xdo({ QStringLiteral("click"), QStringLiteral("1") });
}

bool Desktop::ClickUntil(const QString& window, int x, int y, const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(kGuardMs);
    while (!deadline.hasExpired()) {
        if (!IsVisible(window))
            return done();
        click(window, x, y);
        if (pollFor(done, kClickMs, 100))
            return true;
    }
    return false;
}

QImage Desktop::settledShot(const QString& window, const QRect& area)
{
    QImage before = Shot(window).copy(area);
    pollFor(
        [&] {
            const QImage now = Shot(window).copy(area);
            const bool settled = now == before;
            before = now;
            return settled;
        },
        kClickMs, 100);
    return before;
}

bool Desktop::changing(const QString& window, const std::function<void()>& act)
{
    const QImage before = settledShot(window, {});
    const QDeadlineTimer deadline(kGuardMs);
    while (!deadline.hasExpired()) {
        act();
        if (pollFor([&] { return !IsVisible(window) || Shot(window) != before; }, kClickMs, 100))
            return true;
    }
    return false;
}

bool Desktop::ClickChanging(const QString& window, int x, int y)
{
    Activate(window);
    // The pointer over a control lights it up: the picture to compare with is the one after that has settled.
    xdo({ QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("--sync"), QString::number(x),
        QString::number(y) });
    return changing(window, [&] { xdo({ QStringLiteral("click"), QStringLiteral("1") }); });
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
    while (!deadline.hasExpired()) {
        if (showsFocus(settledShot(window, area)))
            return true;
        Key(keys);
    }
    return false;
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
    xcb_connection_t* connection = xcb_connect(m_display.toLatin1().constData(), nullptr);
    if (!xcb_connection_has_error(connection)) {
        const auto atom = [&](const char* name) {
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
                connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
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
        xcb_send_event(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        // A round trip before the connection goes: a request still in flight when it closes may never be delivered.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    xcb_disconnect(connection);
}

void Desktop::Minimise(const QString& window)
{
    xdo({ QStringLiteral("windowminimize"), QStringLiteral("--sync"), window });
}

void Desktop::ParkPointer()
{
    xdo({ QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("1279"), QStringLiteral("899") });
}

void Desktop::Type(const QString& text)
{
    xdo({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text });
}

void Desktop::Key(const QString& keys)
{
    xdo({ QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys });
}

bool Desktop::KeyUntil(const QString& keys, const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(kGuardMs);
    while (!deadline.hasExpired()) {
        Key(keys);
        if (pollFor(done, kClickMs, 100))
            return true;
    }
    return false;
}

QImage Desktop::Shot(const QString& window)
{
    QProcess process;
    process.start(QStringLiteral("import"),
        { QStringLiteral("-display"), m_display, QStringLiteral("-window"), window, QStringLiteral("png:-") });
    if (!process.waitForFinished(kGuardMs))
        return {};
    return QImage::fromData(process.readAllStandardOutput(), "PNG");
}

void Desktop::SaveScreen(const QString& path)
{
    QProcess::execute(QStringLiteral("import"),
        { QStringLiteral("-display"), m_display, QStringLiteral("-window"), QStringLiteral("root"), path });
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
