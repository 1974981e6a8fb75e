/*
 * Runs a weston compositor as a child process in a temporary runtime folder and questions it
 * through weston's command-line tools. The constructor writes the configuration, spawns weston and
 * looks at the scene graph until the shell's panel or background has a size; a step that fails
 * leaves its reason in m_failure. Toplevels, Panel and Screenshot each run a short-lived helper
 * through capture. The destructor stops weston before it removes the folder, since the socket and
 * the log lie in it.
 */
#include "Weston.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace TestSupport {

namespace {

using Clock = std::chrono::steady_clock;

// The environment of a child: this process's, less what would point it at another display, plus `extra`. Made before
// the fork, so that the child only calls what is safe between fork and exec.
class ChildEnvironment
{
public:
    explicit ChildEnvironment(const std::vector<std::string>& extra)
    {
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            // An entry without an equals sign is taken whole as its name, since substr accepts
            // npos as a length.
            const std::string name = text.substr(0, text.find('='));
            // A name left in here would stand before the same name in extra, and getenv returns
            // the first match.
            if (name == "WAYLAND_DISPLAY" || name == "WAYLAND_SOCKET" || name == "DISPLAY" || name == "XDG_RUNTIME_DIR")
                continue;
            m_texts.push_back(text);
        }
        m_texts.insert(m_texts.end(), extra.begin(), extra.end());
        // The pointers are taken only when m_texts is complete: a growing vector moves its
        // strings, and with them the characters of short ones.
        for (std::string& text : m_texts)
            m_pointers.push_back(text.data());
        m_pointers.push_back(nullptr);
    }

    char** get() { return m_pointers.data(); }

private:
    std::vector<std::string> m_texts;
    // These point into m_texts, so a copy of the object would still point at the original's
    // strings.
    std::vector<char*> m_pointers;
};

struct Command
{
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::string folder; // where it runs
    std::string output; // its standard output and error, appended; empty: a pipe to the caller
};

// The program's file, looked up on the PATH before the fork (the child may only exec).
std::string program(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    // For "/a:/b" the first round takes 0 to 2 and the second 3 to 5, where the missing colon is
    // replaced by the length; start is then 6 and the loop ends.
    for (std::size_t start = 0; start <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    // The constructor takes the empty result for a missing weston; in spawn it makes execve fail,
    // hence the 127.
    return {};
}

// Starts the command; with a pipe, `readEnd` receives its end. A program that is not there ends at once with 127.
pid_t spawn(const Command& command, int* readEnd = nullptr)
{
    const std::string file = program(command.args.front());
    std::vector<char*> argv;
    for (const std::string& arg : command.args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ChildEnvironment env(command.env);
    int ends[2] = { -1, -1 };
    // Close-on-exec keeps both original ends out of the new program. The copies that dup2 makes do
    // not have the flag and stay open.
    if (readEnd && ::pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    // Taken before the fork: if the test process dies before the child has asked for its death
    // signal, the signal never comes, and only the changed parent tells. Linux ties that signal to
    // the thread that forked, so spawning from a short-lived thread would end the child with it.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    // From here to execve only system calls are made, as another thread may have held the
    // allocator's lock at the fork. _exit skips the exit handlers and buffers copied from the
    // parent.
    if (pid == 0) {
        // It ends with the test process, also where that is killed or crashes.
        if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent)
            ::_exit(127);
        const int out = readEnd ? ends[1] : ::open(command.output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (out < 0 || ::chdir(command.folder.c_str()) != 0)
            ::_exit(127);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        const int nothing = ::open("/dev/null", O_RDONLY);
        ::dup2(nothing, STDIN_FILENO);
        ::execve(file.c_str(), argv.data(), env.get());
        ::_exit(127);
    }
    // The parent must give up its write end, or reading would not reach the end of the output
    // after the child has gone. When the fork failed both ends are closed and readEnd is left as
    // it was.
    if (readEnd) {
        ::close(ends[1]);
        if (pid < 0)
            ::close(ends[0]);
        else
            *readEnd = ends[0];
    }
    return pid;
}

// Waits for the child until the deadline; its exit status, or nullopt while it still runs.
std::optional<int> reap(pid_t pid, Clock::time_point until)
{
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return status;
        // An interrupted call is tried again. Any other error comes back as -1, which capture does
        // not take for an exit with 0.
        if (done < 0 && errno != EINTR)
            return -1;
        // Checked after waitpid, so a deadline that has already passed still gives one look
        // without waiting.
        if (Clock::now() >= until)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The command's standard output once it has ended; empty when it failed or did not end within the hang guard.
QString capture(const Command& command)
{
    int readEnd = -1;
    const pid_t pid = spawn(command, &readEnd);
    if (pid < 0)
        return {};
    // One deadline covers both the reading and the wait for the exit.
    const auto until = Clock::now() + std::chrono::milliseconds(kHangGuardMs);
    // The pipe carries standard error as well, so the callers search the text for what they need.
    QByteArray text;
    for (;;) {
        pollfd look { readEnd, POLLIN, 0 };
        const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count());
        // The time left is tested before poll, because a negative timeout would make it wait
        // without limit.
        if (left <= 0 || ::poll(&look, 1, left) <= 0)
            break;
        char bytes[4096];
        const ssize_t got = ::read(readEnd, bytes, sizeof bytes);
        if (got <= 0)
            break;
        text.append(bytes, got);
    }
    ::close(readEnd);
    // Reaped only after reading: a child that writes more than the pipe holds cannot exit until
    // someone reads.
    const std::optional<int> status = reap(pid, until);
    if (!status) {
        ::kill(pid, SIGKILL);
        (void)reap(pid, Clock::now() + std::chrono::seconds(10));
        return {};
    }
    // Output of a command that failed is dropped, so a caller sees it as empty text.
    return WIFEXITED(*status) && WEXITSTATUS(*status) == 0 ? QString::fromUtf8(text) : QString();
}

// No idle fade or lock, no animations, no clock (the panel would change every minute) and no on-screen keyboard.
const QString kPanel = QStringLiteral("panel for output");

QByteArray config(const Weston::Options& options)
{
    return QStringLiteral("[core]\nshell=desktop-shell.so\nidle-time=0\n"
                          "[shell]\npanel-position=%1\nbackground-color=0xff204060\nlocking=false\n"
                          "animation=none\nclose-animation=none\nstartup-animation=none\nfocus-animation=none\n"
                          "clock-format=none\n"
                          "[input-method]\npath=\n")
        .arg(options.panel ? QStringLiteral("top") : QStringLiteral("none"))
        .toUtf8();
}

QString tail(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The cut is made in bytes, so the first character may be a broken one.
    const QByteArray text = file.readAll();
    return QString::fromUtf8(text.right(1500));
}

} // namespace

Weston::Weston(const Options& options)
{
    // Tested apart from the other failures, because CompositorGuard skips the cases when weston is
    // missing and fails them otherwise.
    if (program("weston").empty()) {
        m_missing = true;
        m_failure = QStringLiteral("weston is not on the PATH (scripts/install-deps.sh installs it)");
        return;
    }
    // mkdtemp writes the name into this array and makes the folder accessible to its owner only.
    // The path must stay short: a Unix socket's address holds 108 bytes on Linux.
    char templ[] = "/tmp/tarnwick-weston-XXXXXX";
    if (!::mkdtemp(templ)) {
        m_failure = QStringLiteral("no runtime folder for the compositor");
        return;
    }
    m_folder = QString::fromLocal8Bit(templ);
    // The last part must match the --socket argument below.
    m_socket = m_folder + QStringLiteral("/wayland-test");
    QFile ini(m_folder + QStringLiteral("/weston.ini"));
    if (!ini.open(QIODevice::WriteOnly) || ini.write(config(options)) < 0) {
        m_failure = QStringLiteral("no weston.ini");
        return;
    }
    // Closed before weston starts, so that the whole text is in the file when it is read.
    ini.close();
    const bool x11 = !options.x11Display.isEmpty();
    Command weston;
    weston.args = { "weston", x11 ? "--backend=x11-backend.so" : "--backend=headless-backend.so", "--use-pixman",
        "--socket=wayland-test", "--config=" + (m_folder + QStringLiteral("/weston.ini")).toStdString(),
        // The screenshooter and the scene graph are offered only with the debug protocols.
        "--debug", "--width=" + std::to_string(options.output.width()),
        "--height=" + std::to_string(options.output.height()), "--scale=" + std::to_string(options.scale) };
    if (x11)
        weston.args.insert(weston.args.end(), { "--fullscreen", "--output-count=1" });
    weston.env = { "XDG_RUNTIME_DIR=" + m_folder.toStdString() };
    // ChildEnvironment removes DISPLAY, so the X11 backend has to be given it again.
    if (x11)
        weston.env.push_back("DISPLAY=" + options.x11Display.toStdString());
    weston.folder = m_folder.toStdString();
    weston.output = (m_folder + QStringLiteral("/weston.log")).toStdString();
    m_pid = spawn(weston);
    // Only a failed pipe or fork shows here. If the program could not be executed, the child ends
    // with 127 and the loop below reports it.
    if (m_pid < 0) {
        m_failure = QStringLiteral("weston could not be started");
        return;
    }
    // Ready once its shell has put the background (and the panel) on the output: a window mapped before the panel
    // would be given the whole output. The shell's view is listed before its first picture gives it a size.
    const QString wanted = options.panel ? kPanel : QStringLiteral("background for output");
    const auto until = Clock::now() + std::chrono::milliseconds(kHangGuardMs);
    for (;;) {
        if (const std::optional<int> status = reap(m_pid, Clock::now())) {
            // The child has been reaped and its number may be given to another process, so stop
            // must not signal it.
            m_pid = -1;
            m_failure = QStringLiteral("weston ended as it started (%1): %2")
                            .arg(WIFEXITED(*status) ? QStringLiteral("exit code %1").arg(WEXITSTATUS(*status))
                                                    : QStringLiteral("signal %1").arg(WTERMSIG(*status)),
                                tail(m_folder + QStringLiteral("/weston.log")));
            return;
        }
        // The socket is tested first because it costs little, while placeOf starts a process. That
        // process has a hang guard of its own, so the loop can end later than until.
        if (QFile::exists(m_socket) && !placeOf(wanted).isEmpty())
            return;
        if (Clock::now() >= until) {
            // stop both ends weston and returns the end of its log for the message.
            m_failure = QStringLiteral("weston's shell did not start within the hang guard: ") + stop();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

Weston::~Weston()
{
    stop();
    // The name is empty when no folder was made.
    if (!m_folder.isEmpty())
        RemoveTree(m_folder);
}

QString Weston::stop()
{
    // Also covers a weston that was never started or is already reaped. The test matters because
    // kill with -1 would signal every process this user may signal.
    if (m_pid <= 0)
        return {};
    ::kill(m_pid, SIGTERM);
    if (!reap(m_pid, Clock::now() + std::chrono::seconds(10))) {
        ::kill(m_pid, SIGKILL);
        (void)reap(m_pid, Clock::now() + std::chrono::seconds(10));
    }
    m_pid = -1;
    // Read after the exit, so that weston's last lines are included.
    return tail(m_folder + QStringLiteral("/weston.log"));
}

QString Weston::sceneGraph() const
{
    Command debug;
    debug.args = { "weston-debug", "scene-graph" };
    debug.env = { "XDG_RUNTIME_DIR=" + m_folder.toStdString(), "WAYLAND_DISPLAY=" + m_socket.toStdString() };
    debug.folder = m_folder.toStdString();
    return capture(debug);
}

QList<Weston::View> Weston::Toplevels() const
{
    // Captures 1 and 2 are the process and the title, 3 to 6 the corners. A window without a title
    // still matches and gets an empty one; a title with an apostrophe is taken whole, as the match
    // runs on to the last closing quote.
    static const QRegularExpression view(
        QStringLiteral("View \\d+ \\(role xdg_toplevel, PID (\\d+), surface ID \\d+, top-level window(?: '(.*)')? of "
                       "[^\\n]*\\n\\s*position: \\((-?\\d+), (-?\\d+)\\) -> \\((-?\\d+), (-?\\d+)\\)"));
    QList<View> views;
    for (auto match = view.globalMatch(sceneGraph()); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        const QPoint from(found.captured(3).toInt(), found.captured(4).toInt());
        const QPoint to(found.captured(5).toInt(), found.captured(6).toInt());
        // Corners (10, 20) and (110, 70) make a size of 100 x 50.
        views.append({ found.captured(2), pid_t(found.captured(1).toInt()),
            QRect(from, QSize(to.x() - from.x(), to.y() - from.y())) });
    }
    return views;
}

QRect Weston::Panel() const
{
    return placeOf(kPanel);
}

QRect Weston::placeOf(const QString& label) const
{
    const QRegularExpression view(QRegularExpression::escape(label)
        + QStringLiteral("[^\\n]*\\n\\s*position: \\((-?\\d+), (-?\\d+)\\) -> \\((-?\\d+), (-?\\d+)\\)"));
    // Only the first match counts; without one the rectangle is null.
    const QRegularExpressionMatch found = view.match(sceneGraph());
    if (!found.hasMatch())
        return {};
    const QPoint from(found.captured(1).toInt(), found.captured(2).toInt());
    // QRect counts its second point as inside, hence the 1 taken off: (0, 0) to (1024, 32) becomes
    // 1024 x 32. A view without a size yet, (0, 0) to (0, 0), becomes empty, which keeps the
    // constructor waiting.
    return QRect(from, QPoint(found.captured(3).toInt() - 1, found.captured(4).toInt() - 1));
}

QImage Weston::Screenshot() const
{
    const QString folder = m_folder + QStringLiteral("/shot");
    // Emptied first, or an earlier picture would be returned when the new one fails.
    RemoveTree(folder);
    QDir().mkpath(folder);
    Command shooter;
    shooter.args = { "weston-screenshooter" };
    shooter.env = { "XDG_RUNTIME_DIR=" + m_folder.toStdString(), "WAYLAND_DISPLAY=" + m_socket.toStdString() };
    shooter.folder = folder.toStdString();
    (void)capture(shooter);
    // The command's outcome is judged by the file it leaves in its working folder; without one the
    // image is null.
    const QStringList shots = QDir(folder).entryList({ QStringLiteral("*.png") }, QDir::Files);
    return shots.isEmpty() ? QImage() : QImage(folder + QLatin1Char('/') + shots.first());
}

} // namespace TestSupport
