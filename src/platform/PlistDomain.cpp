/*
 * Keeps one set of keys and values per name in memory and carries changes to a file in the
 * background. Every reader and setter first goes through loadLocked, which reads the file once and
 * decides whether it may be written over. A change raises m_version and wakes the writer thread,
 * which hands a copy of the entries to PlistFile; Synchronize takes the same path on the caller's
 * thread. Comparing m_version with the written and the attempted version tells what is still to
 * do. Where both locks are needed, m_writeMutex is taken before m_mutex.
 */
#include "platform/PlistDomain.h"

#include "platform/PlistFile.h"
#include "platform/SystemLog.h"
#include "platform/ThreadSignalStack.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <sys/stat.h>

#include <cerrno>

#include <utility>

namespace {

constexpr auto kApplicationID = "com.velbrooksw.Tarnwick";
// Far beyond any real preference file (200 presets take a few hundred kilobytes); a bigger file is damaged.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

// Each preference domain is read once and shared by the whole process, as its file on disk is.
struct Domains
{
    std::mutex mutex;
    QHash<QString, std::shared_ptr<PlistDomain>> byName;
};
Domains g_domains;

} // namespace

QString PlistDomain::ApplicationID()
{
    return QString::fromLatin1(kApplicationID);
}

QString PlistDomain::Folder()
{
    // A variable that is set but empty counts as unset, so the next place is tried.
    const QString prefs = qEnvironmentVariable("TARNWICK_PREFS_DIR");
    if (!prefs.isEmpty())
        return prefs;
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!config.isEmpty())
        return config;
    return QDir::homePath() + QStringLiteral("/.config");
}

std::shared_ptr<PlistDomain> PlistDomain::ForName(const QString& name)
{
    std::lock_guard lock(g_domains.mutex);
    // A new name gets an empty pointer here, which is filled before the lock goes, so two threads
    // asking for one name get the same domain.
    std::shared_ptr<PlistDomain>& domain = g_domains.byName[name];
    if (!domain) {
        const bool own = name == ApplicationID();
        domain.reset(new PlistDomain(own ? Folder() + '/' + name + QStringLiteral(".plist") : QString()));
    }
    return domain;
}

void PlistDomain::ForgetAll()
{
    std::lock_guard lock(g_domains.mutex);
    // A domain that nothing else holds is destroyed here, still under the lock: its writer is
    // joined and its pending changes are written before ForName can make a new one from the file.
    g_domains.byName.clear();
}

void PlistDomain::loadLocked()
{
    if (m_loaded)
        return;
    // Set before the outcome is known, so a file that failed to load is not tried again on each
    // call.
    m_loaded = true;
    if (m_path.isEmpty())
        return;
    // The place itself, not what a link there points at: a dangling link must not be replaced by a new file.
    const QByteArray native = QFile::encodeName(m_path);
    struct stat st;
    // Only a missing entry makes the place free to write; other lstat failures, such as a folder
    // without search permission, go on to the stat below and end as unusable.
    if (::lstat(native.constData(), &st) != 0 && errno == ENOENT) {
        m_writable = true;
        return;
    }
    // A pipe would block the read for ever and a device could deliver bytes without end: only a file is read.
    QFile file(m_path);
    if (::stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        leaveDamagedLocked(QStringLiteral("it is no regular file that can be reached"));
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        leaveDamagedLocked(QStringLiteral("it cannot be read: ") + file.errorString());
        return;
    }
    QString why;
    std::optional<PlistValue> root;
    if (file.size() > kMaxFileSize) {
        why = QStringLiteral("larger than %1 bytes").arg(kMaxFileSize);
    } else {
        root = PlistFile::Parse(file.read(kMaxFileSize), &why);
        if (root && root->GetKind() != PlistValue::Kind::Dictionary) {
            why = QStringLiteral("its top value is not a dictionary");
            root.reset();
        }
    }
    file.close();
    if (root) {
        m_entries = root->Entries();
        m_writable = true;
        return;
    }
    // A damaged file is kept aside for the user, never overwritten.
    const std::optional<QString> aside = PlistFile::MoveAside(m_path, QStringLiteral("damaged"));
    if (!aside) {
        leaveDamagedLocked(why + QStringLiteral(", and it could not be moved aside"));
        return;
    }
    m_writable = true;
    m_damaged = DamagedFile { *aside, true };
    SystemLog::Log(
        QStringLiteral("Preferences: %1 is damaged (%2); kept as %3; using the defaults.").arg(m_path, why, *aside));
}

// What is in the file's place stays as it is and is never written over.
void PlistDomain::leaveDamagedLocked(const QString& why)
{
    m_writable = false;
    m_damaged = DamagedFile { m_path, false };
    SystemLog::Log(QStringLiteral("Preferences: %1 cannot be used (%2); using the defaults and leaving it unchanged.")
                       .arg(m_path, why));
}

PlistDomain::~PlistDomain()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock so that the writer cannot test its condition, miss the flag and then
        // sleep through the notification.
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_writer.joinable())
        m_writer.join();
    // The writer returns without writing when told to stop, so what is still pending is written
    // here, after the join.
    Synchronize();
}

void PlistDomain::changedLocked()
{
    ++m_version;
    if (!m_writer.joinable())
        m_writer = std::thread([this] {
            const ThreadSignalStack signalStack;
            writerLoop();
        });
    m_wake.notify_all();
}

void PlistDomain::writerLoop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // A version whose write failed equals m_attemptedVersion, so the thread sleeps until the
        // next change instead of retrying.
        m_wake.wait(lock, [this] { return m_stopping || m_version != m_attemptedVersion; });
        // Changes that come close together wait for the interval, and are written together.
        m_wake.wait_until(lock, m_lastWrite + WriteInterval, [this] { return m_stopping; });
        if (m_stopping)
            return;
        // write takes m_mutex itself, and that mutex is not recursive.
        lock.unlock();
        write(true, nullptr);
        lock.lock();
    }
}

std::optional<PlistDomain::DamagedFile> PlistDomain::TakeDamagedFile()
{
    std::lock_guard lock(m_mutex);
    loadLocked();
    return std::exchange(m_damaged, std::nullopt);
}

std::optional<PlistValue> PlistDomain::CopyValue(const QString& key)
{
    std::lock_guard lock(m_mutex);
    loadLocked();
    for (const auto& [k, v] : m_entries)
        if (k == key)
            return v;
    return std::nullopt;
}

bool PlistDomain::SetValue(const QString& key, const PlistValue& value)
{
    // Handled before the lock is taken, since RemoveKey locks the same mutex.
    if (value.IsNull())
        return RemoveKey(key);
    std::lock_guard lock(m_mutex);
    loadLocked();
    if (m_path.isEmpty())
        return false;
    for (auto& [k, v] : m_entries) {
        if (k == key) {
            // An equal value leaves the version alone, so no write follows.
            if (v != value) {
                v = value;
                changedLocked();
            }
            return true;
        }
    }
    m_entries.emplace_back(key, value);
    changedLocked();
    return true;
}

bool PlistDomain::RemoveKey(const QString& key)
{
    std::lock_guard lock(m_mutex);
    loadLocked();
    if (m_path.isEmpty())
        return false;
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e.first == key; });
    if (it != m_entries.end()) {
        m_entries.erase(it);
        changedLocked();
    }
    return true;
}

bool PlistDomain::Synchronize(QString* failure)
{
    return write(false, failure);
}

void PlistDomain::LogFailedSynchronization(const QString& failure)
{
    SystemLog::Log(QStringLiteral("CFPreferencesMBS: Failed to synchronize preferences between RAM and disk."));
    if (!failure.isEmpty())
        SystemLog::Log(failure);
}

bool PlistDomain::write(bool onlyUntried, QString* failure)
{
    const auto fail = [&](const QString& reason) {
        const QString line = QStringLiteral("Preferences: cannot write %1 (%2).").arg(m_path, reason);
        if (failure)
            *failure = line;
        else
            LogFailedSynchronization(line);
        return false;
    };
    std::lock_guard writing(m_writeMutex);
    PlistValue::DictItems entries;
    quint64 version = 0;
    {
        std::lock_guard lock(m_mutex);
        loadLocked();
        // A domain without a file ends here, as its setters refuse and its version stays 0.
        if (m_version == m_writtenVersion || (onlyUntried && m_version == m_attemptedVersion))
            return true;
        m_attemptedVersion = m_version;
        if (!m_writable)
            return fail(QStringLiteral("the file there could not be read and is left unchanged"));
        entries = m_entries;
        version = m_version;
    }
    // Encoded and written without the lock: readers and setters go on meanwhile.
    const QString reason = PlistFile::WriteAtomically(m_path, PlistFile::Write(PlistValue::Dictionary(entries)));
    {
        std::lock_guard lock(m_mutex);
        // Counts for a failed write too, so the next change waits out the interval as well.
        m_lastWrite = std::chrono::steady_clock::now();
        // Only the copied version counts as written: if version 5 was copied and a setter reached
        // 6 meanwhile, m_writtenVersion becomes 5 and the next check still finds 6 to write.
        if (reason.isEmpty())
            m_writtenVersion = version;
    }
    return reason.isEmpty() || fail(reason);
}
