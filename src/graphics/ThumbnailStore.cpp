#include "graphics/ThumbnailStore.h"

#include "files/FolderItemExtension.h"
#include "files/FolderItemExtension_TempFiles.h"
#include "platform/FolderItemFaults.h"
#include "platform/PrivateFolder.h"
#include "platform/SystemError.h"
#include "platform/SystemLog.h"
#include "platform/WorkPool.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <optional>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kMaxNameTries = 1000;

// A folder of the user's own and closed to others, judged through the descriptor the file is then made in, so that
// a folder put in its place after the check is never where the file goes.
std::optional<OpenedFolder> privateFolder(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    OpenedFolder folder(path);
    if (!folder.MakePrivate())
        return std::nullopt;
    return folder;
}

QString temporaryFolder()
{
    const FolderItem folder = FolderItemExtension::TemporaryFolder();
    return folder.IsNil() ? QString() : folder.NativePath();
}

// The user's cache folder of the program, made when missing.
QString cacheFolder()
{
    const QString folder = FolderItemExtension::CacheFolderPath();
    QDir().mkpath(QFileInfo(folder).path());
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    return folder;
}

bool heldInMemory(const OpenedFolder& folder)
{
    struct statfs fs
    {
    };
    return ::fstatfs(folder.Descriptor(), &fs) == 0
        && (static_cast<unsigned long>(fs.f_type) == TMPFS_MAGIC
            || static_cast<unsigned long>(fs.f_type) == RAMFS_MAGIC);
}

// A file that disappears with its last descriptor, even when the program is killed: nothing is left behind.
int openUnnamed(const OpenedFolder& folder)
{
    const int fd = ::openat(folder.Descriptor(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
    // A file system without unnamed files: a private name, let go of at once.
    for (int attempt = 0; attempt < kMaxNameTries; ++attempt) {
        const QByteArray name = "VBKTemp-" + FolderItem::RandomNameCharacters(20).toLatin1();
        const int named
            = ::openat(folder.Descriptor(), name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (named >= 0) {
            ::unlinkat(folder.Descriptor(), name.constData(), 0);
            return named;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

qint64 alignDown(qint64 offset, qint64 block)
{
    return offset / block * block;
}

qint64 alignUp(qint64 offset, qint64 block)
{
    return alignDown(offset + block - 1, block);
}

// Takes [from, to) out of the ranges, start to end.
void eraseRange(std::map<qint64, qint64>& ranges, qint64 from, qint64 to)
{
    auto range = ranges.upper_bound(from);
    if (range != ranges.begin())
        --range;
    while (range != ranges.end() && range->first < to) {
        const auto [start, end] = *range;
        range = ranges.erase(range);
        if (end <= from)
            continue;
        if (start < from)
            ranges.emplace(start, from);
        if (end > to)
            ranges.emplace(to, end);
    }
}

} // namespace

ThumbnailStore::~ThumbnailStore()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int ThumbnailStore::descriptor()
{
    std::call_once(m_opened, [this] {
        // A folder held in memory is used only where no other folder will do.
        std::vector<std::pair<OpenedFolder, QString>> inMemory;
        const auto use = [this](const OpenedFolder& folder, const QString& path) {
            m_fd = openUnnamed(folder);
            if (m_fd >= 0)
                m_folder = path;
            return m_fd >= 0;
        };
        // The cache folder is made only when the temporary folder will not do.
        for (QString (*place)() : { temporaryFolder, cacheFolder }) {
            const QString path = place();
            std::optional<OpenedFolder> folder = privateFolder(path);
            if (!folder)
                continue;
            if (heldInMemory(*folder))
                inMemory.emplace_back(std::move(*folder), path);
            else if (use(*folder, path))
                break;
        }
        for (const auto& [folder, path] : inMemory)
            if (m_fd < 0 && use(folder, path))
                break;
        struct stat st
        {
        };
        if (m_fd >= 0 && ::fstat(m_fd, &st) == 0 && st.st_blksize > 0)
            m_block = st.st_blksize;
    });
    return m_fd;
}

qint64 ThumbnailStore::Append(const QByteArray& bytes)
{
    const int fd = descriptor();
    if (fd < 0 || bytes.isEmpty() || FolderItemFaults::Check(FolderItemFaults::Step::Write, m_folder))
        return -1;
    const qint64 offset = [&] {
        std::lock_guard lock(m_mutex);
        return reserveLocked(bytes.size());
    }();
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + written, size_t(bytes.size() - written), offset + written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            Release(offset, int(bytes.size()));
            return -1;
        }
        written += n;
    }
    return offset;
}

QByteArray ThumbnailStore::Read(qint64 offset, int length) const
{
    if (m_fd < 0 || offset < 0 || length <= 0)
        return {};
    QByteArray bytes(length, Qt::Uninitialized);
    int error = FolderItemFaults::Check(FolderItemFaults::Step::Read, m_folder);
    for (qint64 done = 0; !error && done < length;) {
        const ssize_t n = ::pread(m_fd, bytes.data() + done, size_t(length - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        else if (n == 0)
            error = EIO; // the file is shorter than what was put in it
        done += std::max<ssize_t>(n, 0);
    }
    if (!error) {
        m_failing.store(false, std::memory_order_relaxed);
        return bytes;
    }
    if (!m_failing.exchange(true))
        SystemLog::Log(QStringLiteral("The list's thumbnails could not be read from %1: %2")
                           .arg(m_folder, SystemError::Text(error)));
    return {};
}

void ThumbnailStore::Release(qint64 offset, int length)
{
    if (m_fd < 0 || offset < 0 || length <= 0)
        return;
    {
        std::lock_guard lock(m_mutex);
        releaseLocked(offset, length);
        if (m_givingBack || (m_toGiveBack.empty() && !emptyLocked()))
            return;
        m_givingBack = true;
    }
    giveBackLater();
}

bool ThumbnailStore::GivingBack() const
{
    std::lock_guard lock(m_mutex);
    return m_givingBack || !m_toGiveBack.empty();
}

void ThumbnailStore::giveBackLater()
{
    if (const std::shared_ptr<ThumbnailStore> self = weak_from_this().lock())
        WorkPool::Shared().Post([self] { self->giveBack(); }, WorkPool::Class::Background);
    else
        giveBack();
}

void ThumbnailStore::giveBack()
{
    for (;;) {
        std::map<qint64, qint64> blocks;
        {
            std::lock_guard lock(m_mutex);
            if (m_toGiveBack.empty()) {
                // Nothing is kept: the file is cut to nothing, its last block too (a part of a block is never
                // punched). Thumbnails wait for it, once.
                if (emptyLocked() && m_end > 0 && ::ftruncate(m_fd, 0) == 0) {
                    m_free.clear();
                    m_freeByLength.clear();
                    m_end = 0;
                }
                m_givingBack = false;
                return;
            }
            // Out of the free ranges while they are given back, so that no thumbnail is written there meanwhile.
            blocks.swap(m_toGiveBack);
            for (const auto& [from, to] : blocks)
                takeFreeLocked(from, to);
        }
        // A file system that cannot punch holes keeps the space until a later thumbnail takes it.
        for (const auto& [from, to] : blocks)
            ::fallocate(m_fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, from, to - from);
        std::lock_guard lock(m_mutex);
        for (const auto& [from, to] : blocks)
            releaseLocked(from, to - from, true);
    }
}

ThumbnailStore::Usage ThumbnailStore::Measure() const
{
    struct stat st
    {
    };
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return {};
    return { m_folder, qint64(st.st_size), qint64(st.st_blocks) * 512 };
}

qint64 ThumbnailStore::reserveLocked(qint64 length)
{
    const auto fit = m_freeByLength.lower_bound({ length, 0 });
    if (fit == m_freeByLength.end()) {
        const qint64 offset = m_end;
        m_end += length;
        return offset;
    }
    const qint64 offset = fit->second;
    takeFreeLocked(offset, offset + length);
    // The blocks it writes into are no longer to be given back.
    eraseRange(m_toGiveBack, alignDown(offset, m_block), alignUp(offset + length, m_block));
    return offset;
}

bool ThumbnailStore::emptyLocked() const
{
    return m_free.size() == 1 && m_free.begin()->first == 0 && m_free.begin()->second == m_end;
}

void ThumbnailStore::takeFreeLocked(qint64 offset, qint64 end)
{
    const auto holder = std::prev(m_free.upper_bound(offset));
    const auto [start, last] = *holder;
    m_freeByLength.erase({ last - start, start });
    m_free.erase(holder);
    for (const auto& [from, to] : { std::pair { start, offset }, std::pair { end, last } }) {
        if (from < to) {
            m_free.emplace(from, to);
            m_freeByLength.emplace(to - from, from);
        }
    }
}

// Every free range's whole blocks are given back, or waiting to be: of the merged range, only the blocks that the
// released bytes completed are added.
void ThumbnailStore::releaseLocked(qint64 offset, qint64 length, bool givenBack)
{
    const qint64 end = offset + length;
    qint64 start = offset, last = end;
    if (const auto right = m_free.find(end); right != m_free.end()) {
        last = right->second;
        m_freeByLength.erase({ right->second - right->first, right->first });
        m_free.erase(right);
    }
    if (auto left = m_free.lower_bound(offset); left != m_free.begin() && (--left)->second == offset) {
        start = left->first;
        m_freeByLength.erase({ left->second - left->first, left->first });
        m_free.erase(left);
    }
    m_free.emplace(start, last);
    m_freeByLength.emplace(last - start, start);
    const qint64 from = std::max(alignUp(start, m_block), alignDown(offset, m_block));
    const qint64 to = std::min(alignDown(last, m_block), alignUp(end, m_block));
    if (givenBack || from >= to)
        return;
    // Merged with the blocks waiting beside it.
    qint64 first = from, past = to;
    if (const auto after = m_toGiveBack.find(to); after != m_toGiveBack.end()) {
        past = after->second;
        m_toGiveBack.erase(after);
    }
    if (auto before = m_toGiveBack.lower_bound(from); before != m_toGiveBack.begin() && (--before)->second == from) {
        first = before->first;
        m_toGiveBack.erase(before);
    }
    m_toGiveBack.emplace(first, past);
}
