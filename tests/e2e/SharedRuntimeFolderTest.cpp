// The folders that hold the single-instance lock, its socket and the temporary files, where others may write or have
// been first: another user's lock and socket are not the program's own running instance, the files a launch names
// go to no one else, the program starts whatever the shared folders hold, and the folder it checked is the one it
// uses.
#include "ProgramEndToEnd.h"

#include "support/OtherUsersInstance.h"

#include <cstdlib>
#include <functional>

#include <sys/stat.h>

using namespace E2E;

namespace {

const QString kCrashReport = QStringLiteral("Crash Report$");

// A folder outside the account's own (which only this user may enter), so that another user reaches it.
QString sharedFolder(mode_t mode)
{
    QByteArray shared = QFile::encodeName(QDir::tempPath() + QStringLiteral("/tarnwick-shared-XXXXXX"));
    if (!::mkdtemp(shared.data()) || ::chmod(shared.constData(), mode) != 0)
        return {};
    return QFile::decodeName(shared);
}

// A second launch with `env` and `photo`, which must hand its file over and end saying nothing. `ownLock` tells one
// that holds a lock of its own, a copy of the program: that fails at once instead of at the wait's end.
bool handsItsFileOver(
    Desktop& desk, const QProcessEnvironment& env, const QString& photo, const std::function<bool()>& ownLock)
{
    QProcess second;
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QStringLiteral(TARNWICK_PROGRAM), { photo });
    // A launch that found no lock of the running program's waits for its message to be answered.
    EXPECT_TRUE(Desktop::WaitFor(
        [&] { return second.state() == QProcess::NotRunning || desk.HasWindow(kProgress) || ownLock(); }));
    EXPECT_FALSE(desk.HasWindow(kProgress)) << "the second launch says something";
    const bool copy = second.state() != QProcess::NotRunning;
    EXPECT_FALSE(copy) << "the second launch runs as a copy of its own";
    if (copy) {
        second.kill();
        second.waitForFinished();
        return false;
    }
    EXPECT_EQ(second.exitCode(), 0);
    return second.exitCode() == 0;
}

} // namespace

TEST_F(ProgramEndToEnd, AnotherUsersInstanceInASharedRuntimeFolderIsNotTheProgramsOwn)
{
    const QString base = sharedFolder(0755);
    ASSERT_FALSE(base.isEmpty());
    const QString folder = base + QStringLiteral("/ww");
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
    const QString record = base + QStringLiteral("/received");
    {
        OtherUsersInstance other(folder, QStringLiteral("Tarnwick 2"), record);
        ASSERT_TRUE(other.Ready()) << "the other user's instance does not start";
        ProgramEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);

        ASSERT_NO_FATAL_FAILURE(Start({ MakePhoto(QStringLiteral("a.jpg"), Qt::darkGreen) }));
        EXPECT_TRUE(
            Desktop::WaitFor([&] { return m_program.state() == QProcess::NotRunning || desk().HasWindow(kSetup); }));
        EXPECT_TRUE(desk().HasWindow(kSetup)) << "the program did not start (exit code " << m_program.exitCode() << ")";
        QFile received(record);
        ASSERT_TRUE(received.open(QIODevice::ReadOnly));
        EXPECT_EQ(received.size(), 0) << "the other user's socket was handed the launch's files";
        EXPECT_TRUE(QFile::exists(m_account.file(QStringLiteral("state/com.velbrooksw.Tarnwick/Tarnwick 2.lock"))))
            << "the program's lock is not in its own folder";
    }
    TestSupport::RemoveTree(base);
}

// No runtime folder of the user's alone, and a temporary folder that cannot be used: missing, read-only, or holding
// the program's folder name made first by another user, as any user can in a shared /tmp. The program starts with the
// photo it is given and processes it, with its lock and socket in its state folder in the home folder (however deep
// that lies: a socket's address holds 108 bytes), and a second launch hands its file over to it there. Where no
// folder of the user's own can be used, one sentence says what that means, and the program starts all the same.
TEST_F(ProgramEndToEnd, TheProgramStartsWhateverTheTemporaryAndRuntimeFoldersHold)
{
    const QString shared = sharedFolder(01777);
    ASSERT_FALSE(shared.isEmpty());
    struct Case
    {
        const char* what;
        QString runtime; // null: unset
        std::function<QString()> temporary;
        QString state; // null: the account's
        // Another user's folder needs root to make; a read-only folder binds everyone but root.
        enum { Always, AsRoot, NotAsRoot } runs = Always;
    };
    const QString uid = QString::number(::geteuid());
    const auto missing = [&] { return m_account.file(QStringLiteral("no-such-folder")); };
    const QString deepState = m_account.file(QStringLiteral("state-") + QString(120, QLatin1Char('d')));
    const QString notAFolder = m_account.file(QStringLiteral("a-file"));
    ASSERT_TRUE(QFile(notAFolder).open(QIODevice::WriteOnly));
    const Case cases[] = {
        { "no runtime folder, no temporary folder", QString(), missing, QString() },
        { "a shared runtime folder, the temporary name taken by another user", shared,
            [&] {
                const QString tmp = m_account.file(QStringLiteral("tmp-taken"));
                const QString taken = tmp + QStringLiteral("/com.velbrooksw.Tarnwick-") + uid;
                QDir().mkpath(taken);
                ::chmod(QFile::encodeName(tmp).constData(), 01777);
                ::chmod(QFile::encodeName(taken).constData(), 0700);
                EXPECT_EQ(::chown(QFile::encodeName(taken).constData(), OtherUsersInstance::kNobody,
                              OtherUsersInstance::kNoGroup),
                    0);
                return tmp;
            },
            QString(), Case::AsRoot },
        { "no runtime folder, a read-only temporary folder", QString(),
            [&] {
                const QString tmp = m_account.file(QStringLiteral("tmp-read-only"));
                QDir().mkpath(tmp);
                ::chmod(QFile::encodeName(tmp).constData(), 0555);
                return tmp;
            },
            QString(), Case::NotAsRoot },
        { "no runtime folder, no temporary folder, a state folder deeper than a socket's address", QString(), missing,
            deepState },
        { "no folder of the user's own at all", QString(), missing, notAFolder },
    };
    const QString photo = MakePhoto(QStringLiteral("a.jpg"), Qt::darkGreen);
    int index = 0;
    for (const Case& c : cases) {
        if (c.runs != Case::Always && (c.runs == Case::AsRoot) != OtherUsersInstance::IsAnotherUser())
            continue;
        SCOPED_TRACE(c.what);
        const bool noFolder = c.state == notAFolder;
        const QString lock = (c.state.isNull() ? m_account.file(QStringLiteral("state")) : c.state)
            + QStringLiteral("/com.velbrooksw.Tarnwick/Tarnwick 2.lock");
        ProgramEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), c.runtime);
        ProgramEnvironment.insert(QStringLiteral("TMPDIR"), c.temporary());
        if (!c.state.isNull())
            ProgramEnvironment.insert(QStringLiteral("XDG_STATE_HOME"), c.state);
        else
            ProgramEnvironment.remove(QStringLiteral("XDG_STATE_HOME"));
        QFile::remove(PrefsFile()); // each case a first start
        ASSERT_NO_FATAL_FAILURE(Start({ photo }));
        EXPECT_TRUE(Desktop::WaitFor([&] {
            return m_program.state() == QProcess::NotRunning || desk().HasWindow(kSetup)
                || desk().HasWindow(kCrashReport) || desk().HasWindow(kProgress);
        }));
        EXPECT_FALSE(desk().HasWindow(kCrashReport)) << "the program shows a crash report";
        if (noFolder) {
            const QString told = desk().WaitWindow(kProgress);
            ASSERT_FALSE(told.isEmpty()) << "the program does not say why a later launch starts another copy";
            desk().Activate(told);
            desk().Key(QStringLiteral("ctrl+c"));
            EXPECT_TRUE(Desktop::WaitFor([&] { return desk().Clipboard().contains(QStringLiteral("another copy")); }))
                << "the message says: " << desk().Clipboard().toStdString();
            desk().Key(QStringLiteral("Return"));
        } else {
            EXPECT_FALSE(desk().HasWindow(kProgress)) << "the program says something";
        }
        const QString setup = desk().WaitWindow(kSetup);
        ASSERT_FALSE(setup.isEmpty()) << "the program did not start";
        const QString main
            = FinishSetup(setup, [&] { return desk().ClickChanging(setup, kContinue[0], kContinue[1]); });
        ASSERT_FALSE(main.isEmpty()) << "no main window";
        const QString out = m_account.file(QStringLiteral("out-%1").arg(index++));
        ASSERT_TRUE(QDir().mkpath(out));
        ASSERT_NO_FATAL_FAILURE(Process(main, out));
        EXPECT_TRUE(Desktop::WaitFor([&] { return QFile::exists(out + QStringLiteral("/a.jpg")); }))
            << "the photo given is not processed";
        EXPECT_FALSE(desk().HasWindow(kCrashReport)) << "the program shows a crash report";
        EXPECT_EQ(QFile::exists(lock), !noFolder);

        if (!noFolder) {
            QProcess second;
            second.setProcessEnvironment(m_program.processEnvironment());
            second.setProcessChannelMode(QProcess::ForwardedChannels);
            second.start(QStringLiteral(TARNWICK_PROGRAM), { photo });
            EXPECT_TRUE(second.waitForFinished(TestSupport::kHangGuardMs)) << "the second launch does not end";
            EXPECT_EQ(second.exitCode(), 0);
        }
        m_program.kill();
        ASSERT_TRUE(m_program.waitForFinished(TestSupport::kHangGuardMs));
        ASSERT_TRUE(desk().WaitNoWindow(kMain));
    }
    TestSupport::RemoveTree(shared);
}

// The runtime folder is another one between the program's check of it and its use, as where another user may rename
// the entries of its parent (a shared folder without the sticky bit): a preloaded library swaps it for the other
// user's folder just as the lock, or the socket, is made. Both are made in the folder that was checked, never in the
// one put at its name.
TEST_F(ProgramEndToEnd, TheLockAndTheSocketAreMadeInTheRuntimeFolderThatWasChecked)
{
    const char* const entries[] = { "Tarnwick 2.lock", "Tarnwick 2.socket" };
    int index = 0;
    for (const char* entry : entries) {
        SCOPED_TRACE(entry);
        const QString base = m_account.file(QStringLiteral("shared-%1").arg(index++));
        const QString runtime = base + QStringLiteral("/runtime");
        const QString checked = base + QStringLiteral("/checked");
        const QString theirs = base + QStringLiteral("/theirs");
        ASSERT_TRUE(QDir().mkpath(runtime));
        ASSERT_TRUE(QDir().mkpath(theirs));
        ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(theirs).constData(), 0777), 0);
        if (OtherUsersInstance::IsAnotherUser()) {
            ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), OtherUsersInstance::kNobody,
                          OtherUsersInstance::kNoGroup),
                0);
        }
        ProgramEnvironment.insert(Preloading(QStringLiteral(TARNWICK_SWAPPED_FOLDER)));
        ProgramEnvironment.insert(QStringLiteral("TARNWICK_SWAP_ENTRY"), QString::fromLatin1(entry));
        ProgramEnvironment.insert(QStringLiteral("TARNWICK_SWAP_FOLDER"), runtime);
        ProgramEnvironment.insert(QStringLiteral("TARNWICK_SWAP_AWAY"), checked);
        ProgramEnvironment.insert(QStringLiteral("TARNWICK_SWAP_WITH"), theirs);
        ProgramEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);

        ASSERT_NO_FATAL_FAILURE(Start({}));
        ASSERT_FALSE(desk().WaitWindow(kSetup).isEmpty()) << "the program did not start";
        ASSERT_TRUE(QFileInfo::exists(checked)) << "the folder was not swapped";
        EXPECT_TRUE(QDir(runtime).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            << "the program made files in the other user's folder";
        EXPECT_TRUE(QFileInfo::exists(checked + QStringLiteral("/Tarnwick 2.lock")));
        EXPECT_TRUE(QFileInfo::exists(checked + QStringLiteral("/Tarnwick 2.socket")));
        m_program.kill();
        ASSERT_TRUE(m_program.waitForFinished(TestSupport::kHangGuardMs));
        ASSERT_TRUE(desk().WaitNoWindow(kSetup));
    }
}

// The runtime folder is the user's alone, but its lock name cannot be opened as the lock: a link, a folder or a pipe
// stands there. The lock goes to the next private folder (the state folder, else the private temporary folder), as
// when the runtime folder itself is refused, and the log names the place passed over, why, and where the lock is. What
// stood there is then removed, and a second launch still finds the lock where it is and hands its file over instead of
// making one in the runtime folder. Only where no folder of the user's can hold it does one sentence say what that
// means, and the log that the lock could not be made.
TEST_F(ProgramEndToEnd, ALockNameThatCannotBeOpenedSendsTheLockToTheNextPrivateFolder)
{
    const QString lockName = m_account.file(QStringLiteral("runtime/Tarnwick 2.lock"));
    const QString aFile = m_account.file(QStringLiteral("a-file"));
    ASSERT_TRUE(QFile(aFile).open(QIODevice::WriteOnly));
    const QString privateTemporary = QStringLiteral("/com.velbrooksw.Tarnwick-") + QString::number(::geteuid());
    const QString lockFile = QStringLiteral("/Tarnwick 2.lock");
    struct Case
    {
        const char* what;
        std::function<bool()> make;
        const char* why; // as the log tells it
        bool state; // false: the state folder's place holds a file
        bool temporary; // false: the temporary folder is missing
        enum { InState, InTemporary, Nowhere } lock;
    };
    const auto link = [&] { return QFile::link(aFile, lockName); };
    const Case cases[] = {
        { "a link", link, "a link", true, true, Case::InState },
        { "a folder", [&] { return QDir().mkdir(lockName); }, "a folder", true, true, Case::InState },
        { "a pipe", [&] { return ::mkfifo(QFile::encodeName(lockName).constData(), 0600) == 0; }, "not a file", true,
            true, Case::InState },
        { "a link, the state folder unusable", link, "a link", false, true, Case::InTemporary },
        { "a link, every other folder unusable", link, "a link", false, false, Case::Nowhere },
    };
    // The log's lines on the lock, from their own words on (after the program's name): one string to compare.
    const auto logged = [&](const QString& log) {
        QFile written(log);
        QStringList lines;
        if (written.open(QIODevice::ReadOnly))
            for (const QString& line : QString::fromUtf8(written.readAll()).split(u'\n'))
                if (const qsizetype at = line.indexOf(QStringLiteral("The single-instance lock")); at >= 0)
                    lines << line.mid(at);
        return lines.join(u'\n').toStdString();
    };
    const QString a = MakePhoto(QStringLiteral("a.jpg"), Qt::darkGreen);
    const QString b = MakePhoto(QStringLiteral("b.jpg"), Qt::darkBlue);
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString state = c.state ? m_account.file(QStringLiteral("state-%1").arg(index)) : aFile;
        const QString temporary = m_account.file(QStringLiteral("tmp-%1").arg(index));
        const QString out = m_account.file(QStringLiteral("out-%1").arg(index++));
        ASSERT_TRUE(QDir().mkpath(out));
        if (c.temporary) {
            ASSERT_TRUE(QDir().mkpath(temporary));
        }
        QFile::remove(lockName);
        QDir().rmdir(lockName);
        ASSERT_TRUE(c.make());
        ProgramEnvironment.insert(QStringLiteral("XDG_STATE_HOME"), state);
        ProgramEnvironment.insert(QStringLiteral("TMPDIR"), temporary);
        const QString log = ProgramErrorFile = m_account.file(QStringLiteral("stderr-%1.log").arg(index));
        const QString passedOver = lockName + QStringLiteral(" (") + QLatin1String(c.why) + u')';
        QFile::remove(PrefsFile()); // each case a first start
        [&] {
            ASSERT_NO_FATAL_FAILURE(Start({ a }));
            ASSERT_TRUE(Desktop::WaitFor([&] {
                return m_program.state() == QProcess::NotRunning || desk().HasWindow(kSetup)
                    || desk().HasWindow(kProgress);
            }));
            if (c.lock == Case::Nowhere) {
                const QString told = desk().WaitWindow(kProgress);
                ASSERT_FALSE(told.isEmpty()) << "the program does not say why a later launch starts another copy";
                desk().Activate(told);
                desk().Key(QStringLiteral("ctrl+c"));
                EXPECT_TRUE(Desktop::WaitFor([&] {
                    return desk().Clipboard().startsWith(QStringLiteral("Tarnwick 2 found no folder of yours"));
                })) << "the message says: "
                    << desk().Clipboard().toStdString();
                desk().Key(QStringLiteral("Return"));
                EXPECT_FALSE(desk().WaitWindow(kSetup).isEmpty()) << "the program did not start";
                EXPECT_EQ(logged(log),
                    (QStringLiteral("The single-instance lock could not be made: ") + passedOver).toStdString());
                return;
            }
            ASSERT_FALSE(desk().HasWindow(kProgress)) << "the program says something";
            const QString lock = (c.lock == Case::InState ? state + QStringLiteral("/com.velbrooksw.Tarnwick")
                                                          : temporary + privateTemporary)
                + lockFile;
            EXPECT_TRUE(QFileInfo(lock).isFile()) << "no lock in " << lock.toStdString();
            EXPECT_EQ(logged(log),
                QStringLiteral("The single-instance lock is in %1, not in %2").arg(lock, passedOver).toStdString());

            // The runtime folder could hold the lock now; the running program's is where it is.
            QFile::remove(lockName);
            QDir().rmdir(lockName);
            ASSERT_TRUE(
                handsItsFileOver(desk(), m_program.processEnvironment(), b, [&] { return !lockIsFree(lockName); }));

            const QString setup = desk().WaitWindow(kSetup);
            ASSERT_FALSE(setup.isEmpty()) << "the program did not start";
            const QString main
                = FinishSetup(setup, [&] { return desk().ClickChanging(setup, kContinue[0], kContinue[1]); });
            ASSERT_FALSE(main.isEmpty());
            ASSERT_NO_FATAL_FAILURE(Process(main, out));
            EXPECT_TRUE(Desktop::WaitFor([&] {
                return QFile::exists(out + QStringLiteral("/a.jpg")) && QFile::exists(out + QStringLiteral("/b.jpg"));
            })) << "the files are not all processed: "
                << entries(out).join(u' ').toStdString();
        }();
        m_program.kill();
        ASSERT_TRUE(m_program.waitForFinished(TestSupport::kHangGuardMs));
        ASSERT_TRUE(desk().WaitNoWindow(QStringLiteral("^Tarnwick( 2| 2 Setup)?$")));
    }
}

// One program runs per user whatever each launch's environment: one started without a runtime folder (from a su or
// ssh shell, a cron job) and one from the desktop with it find each other in either order, and the second hands its
// file over. Without the variable, a launch looks where a session makes the runtime folder; where no session made
// one, the lock in the state folder is found from the desktop too.
TEST_F(ProgramEndToEnd, LaunchesWithAndWithoutARuntimeFolderFindTheOneRunningProgram)
{
    const QString runtime = m_account.file(QStringLiteral("runtime"));
    const QString noSession = m_account.file(QStringLiteral("no-session"));
    const QString stateLock = m_account.file(QStringLiteral("state/com.velbrooksw.Tarnwick/Tarnwick 2.lock"));
    const QString runtimeLock = runtime + QStringLiteral("/Tarnwick 2.lock");
    struct Case
    {
        const char* what;
        QString session; // where a session makes the runtime folder
        QString first, second; // each launch's runtime folder; null: unset
        QString lock;
    };
    const Case cases[] = {
        { "without, no session's folder; then from the desktop", noSession, QString(), runtime, stateLock },
        { "without, beside a session; then from the desktop", runtime, QString(), runtime, runtimeLock },
        { "from the desktop; then without, beside its session", runtime, runtime, QString(), runtimeLock },
    };
    const QString a = MakePhoto(QStringLiteral("a.jpg"), Qt::darkGreen);
    const QString b = MakePhoto(QStringLiteral("b.jpg"), Qt::darkBlue);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramEnvironment.insert(QStringLiteral("TARNWICK_SESSION_RUNTIME_DIR"), c.session);
        ProgramEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), c.first);
        QFile::remove(PrefsFile()); // each case a first start
        ASSERT_NO_FATAL_FAILURE(Start({ a }));
        ASSERT_FALSE(desk().WaitWindow(kSetup).isEmpty()) << "the program did not start";
        EXPECT_FALSE(lockIsFree(c.lock)) << "the lock is not in " << c.lock.toStdString();

        QProcessEnvironment env = m_program.processEnvironment();
        if (c.second.isNull())
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        else
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), c.second);
        EXPECT_TRUE(
            handsItsFileOver(desk(), env, b, [&] { return !lockIsFree(stateLock) && !lockIsFree(runtimeLock); }));
        m_program.kill();
        ASSERT_TRUE(m_program.waitForFinished(TestSupport::kHangGuardMs));
        ASSERT_TRUE(desk().WaitNoWindow(QStringLiteral("^Tarnwick( 2| 2 Setup)?$")));
    }
}

// The private temporary folder's place holds a link to a folder of the user's, a file, or another user's folder, or
// the system's temporary folder is missing: it is never used, and the program's log says so with the reason once the
// list wants the folder for its thumbnails.
TEST_F(ProgramEndToEnd, AnUnusableTemporaryFolderIsLoggedWithTheReason)
{
    const QString elsewhere = m_account.file(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0700), 0);
    struct Case
    {
        const char* what;
        std::function<bool(const QString& place)> make;
        const char* reason;
        bool asRoot = false; // another user's folder needs root to make
    };
    const Case cases[] = {
        { "a link", [&](const QString& place) { return QFile::link(elsewhere, place); }, "a link" },
        { "a file", [](const QString& place) { return QFile(place).open(QIODevice::WriteOnly); }, "not a folder" },
        { "another user's folder",
            [](const QString& place) {
                return QDir().mkdir(place)
                    && ::chown(QFile::encodeName(place).constData(), OtherUsersInstance::kNobody,
                           OtherUsersInstance::kNoGroup)
                    == 0;
            },
            "another user's", true },
        { "a missing temporary folder", [](const QString& place) { return QDir().rmdir(QFileInfo(place).path()); },
            "No such file or directory" },
    };
    const QString photo = MakePhoto(QStringLiteral("a.jpg"), Qt::darkGreen);
    int index = 0;
    for (const Case& c : cases) {
        if (c.asRoot && !OtherUsersInstance::IsAnotherUser())
            continue;
        SCOPED_TRACE(c.what);
        const QString temporary = m_account.file(QStringLiteral("tmp-%1").arg(index));
        const QString place = temporary + QStringLiteral("/com.velbrooksw.Tarnwick-") + QString::number(::geteuid());
        ASSERT_TRUE(QDir().mkpath(temporary));
        ASSERT_TRUE(c.make(place));
        ProgramEnvironment.insert(QStringLiteral("TMPDIR"), temporary);
        const QString log = ProgramErrorFile = m_account.file(QStringLiteral("stderr-%1.log").arg(index++));
        QFile::remove(PrefsFile()); // each case a first start
        const QString main = StartFirstTime({ photo });
        ASSERT_FALSE(main.isEmpty());
        ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the photo is never added";
        Quit(main);
        EXPECT_TRUE(QDir(elsewhere).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            << "the program made files through the link";
        QFile written(log);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QStringList told
            = QString::fromUtf8(written.readAll()).split(u'\n').filter(QStringLiteral("The temporary folder"));
        ASSERT_FALSE(told.isEmpty()) << "the log does not say why the temporary folder is not used";
        for (const QString& line : told)
            EXPECT_TRUE(line.endsWith(QStringLiteral("The temporary folder is not the user's own: %1 (%2)")
                                          .arg(place, QLatin1String(c.reason))))
                << line.toStdString();
    }
}
