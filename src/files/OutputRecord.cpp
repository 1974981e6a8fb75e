#include "files/OutputRecord.h"

#include "files/FolderItemExtension.h"
#include "files/FolderItemExtension_TempFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace OutputRecord {

namespace {

// What the record holds of one output.
struct Identity
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;

    bool operator==(const Identity&) const = default;
};

// A line is about 45 bytes: past 4 MiB the record is cut to its newest 2 MiB, so it never holds much more than
// 90,000 lines and never fewer than 40,000 once it has been cut.
constexpr qint64 kCutAtBytes = 4 * 1024 * 1024;
constexpr qint64 kKeepBytes = 2 * 1024 * 1024;

// One writer of the record at a time within the program. Two programs appending at once each write whole lines
// (O_APPEND); a line lost to a cut made meanwhile by the other only makes that output "not ours".
std::mutex g_mutex;

// `followLink`: for a staging file, which may be a nameless file reached through its descriptor's link in /proc.
std::optional<Identity> identityOf(const QString& path, bool followLink = false)
{
    struct stat st;
    const QByteArray name = QFile::encodeName(path);
    if (path.isEmpty() || (followLink ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st)) != 0
        || !S_ISREG(st.st_mode))
        return std::nullopt;
    return Identity { quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
        qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec };
}

QByteArray lineOf(const Identity& id)
{
    return QByteArray::number(id.device, 16) + ' ' + QByteArray::number(id.inode, 16) + ' '
        + QByteArray::number(id.size, 16) + ' ' + QByteArray::number(id.modifiedNs, 16) + '\n';
}

std::optional<Identity> parseLine(const QByteArray& line)
{
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() != 4)
        return std::nullopt;
    bool ok[4] = {};
    const Identity id { fields[0].toULongLong(&ok[0], 16), fields[1].toULongLong(&ok[1], 16),
        fields[2].toLongLong(&ok[2], 16), fields[3].toLongLong(&ok[3], 16) };
    if (!(ok[0] && ok[1] && ok[2] && ok[3]))
        return std::nullopt;
    return id;
}

// Opens the record if it is a regular file (never a link, never a FIFO that would block the reader).
int openRecord(int flags)
{
    const int fd
        = ::open(QFile::encodeName(RecordPath()).constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The whole lines among the last `limit` bytes of the record; empty when it cannot be read.
QByteArray readTail(qint64 limit)
{
    const int fd = openRecord(O_RDONLY);
    if (fd < 0)
        return {};
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    const bool partial = file.size() > limit;
    if (partial)
        file.seek(file.size() - limit);
    QByteArray bytes = file.read(limit);
    if (partial)
        bytes.remove(0, bytes.indexOf('\n') + 1);
    return bytes;
}

// Keeps the newest lines in a record written anew in one rename.
void cut()
{
    const QByteArray tail = readTail(kKeepBytes);
    if (tail.isEmpty())
        return;
    QSaveFile file(RecordPath());
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(tail);
    if (file.commit())
        QFile::setPermissions(RecordPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void remember(const Identity& id)
{
    const std::lock_guard lock(g_mutex);
    QDir().mkpath(QFileInfo(RecordPath()).path());
    const int fd = openRecord(O_WRONLY | O_APPEND | O_CREAT);
    if (fd < 0)
        return;
    const QByteArray line = lineOf(id);
    const bool whole = ::write(fd, line.constData(), size_t(line.size())) == line.size();
    struct stat st;
    const bool tooLong = whole && ::fstat(fd, &st) == 0 && st.st_size > kCutAtBytes;
    ::close(fd);
    if (tooLong)
        cut();
}

} // namespace

QString RecordPath()
{
    return FolderItemExtension::StateFolderPath() + QStringLiteral("/Outputs");
}

bool PlaceOutput(FolderItem& temporary, const FolderItem& destination, bool replace)
{
    const std::optional<Identity> finished = identityOf(temporary.NativePath(), true);
    if (!FolderItemExtension::PlaceTempFileVBK(temporary, destination, replace))
        return false;
    if (finished)
        remember(*finished);
    return true;
}

bool IsOurOutput(const FolderItem& file)
{
    const std::optional<Identity> present = identityOf(file ? file.NativePath() : QString());
    if (!present)
        return false;
    QByteArray record;
    {
        const std::lock_guard lock(g_mutex);
        // A record grown past its cut by another program is read from its newest lines.
        record = readTail(2 * kCutAtBytes);
    }
    for (const QByteArray& line : record.split('\n'))
        if (parseLine(line) == present)
            return true;
    return false;
}

} // namespace OutputRecord
