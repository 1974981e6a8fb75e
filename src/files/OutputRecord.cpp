#include "files/OutputRecord.h"

#include "files/FolderItemExtension.h"
#include "files/FolderItemExtension_TempFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace OutputRecord {

namespace {

// A line is about 62 bytes (one of an earlier version, without its source, about 45): past 5 MiB the record is cut to
// its newest 2.5 MiB, so it never holds many more than 120,000 lines and never fewer than 40,000 once it has been cut.
constexpr qint64 kCutAtBytes = 5 * 1024 * 1024;
constexpr qint64 kKeepBytes = kCutAtBytes / 2;

// One writer of the record at a time within the program, process-wide as the record file is. Two programs appending
// at once each write whole lines (O_APPEND); a line lost to a cut made meanwhile by the other only makes that output
// "not ours".
std::mutex g_recordMutex;

// The source of the outputs this thread puts in place (MadeFrom).
thread_local SourceKey t_madeFrom;

// A regular file only. `followLink`: for a staging file, which may be a nameless file reached through its
// descriptor's link in /proc, and for a source.
std::optional<FileIdentity> identityOf(const QString& path, bool followLink = false)
{
    return FileIdentity::Of(path, { .throughLink = followLink, .regularOnly = true });
}

QByteArray lineOf(const FileIdentity& id, const SourceKey& source)
{
    QByteArray line = QByteArray::number(id.device, 16) + ' ' + QByteArray::number(id.inode, 16) + ' '
        + QByteArray::number(id.size, 16) + ' ' + QByteArray::number(id.modifiedNs, 16);
    if (source)
        line += ' ' + QByteArray::number(*source, 16);
    return line + '\n';
}

// A line of four fields (an earlier version's, or an output of no source) or five (with its source).
bool parseLine(QByteArrayView line, FileIdentity& id, SourceKey& source)
{
    QByteArrayView fields[5];
    int count = 0;
    for (;;) {
        const qsizetype blank = line.indexOf(' ');
        if (count == 5)
            return false;
        fields[count++] = blank < 0 ? line : line.first(blank);
        if (blank < 0)
            break;
        line = line.sliced(blank + 1);
    }
    if (count < 4)
        return false;
    bool ok[5] = { false, false, false, false, count == 4 };
    id = FileIdentity { fields[0].toULongLong(&ok[0], 16), fields[1].toULongLong(&ok[1], 16),
        fields[2].toLongLong(&ok[2], 16), fields[3].toLongLong(&ok[3], 16) };
    source = count == 5 ? SourceKey(fields[4].toULongLong(&ok[4], 16)) : std::nullopt;
    return ok[0] && ok[1] && ok[2] && ok[3] && ok[4];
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

void remember(const FileIdentity& id, const SourceKey& source)
{
    const std::lock_guard lock(g_recordMutex);
    QDir().mkpath(QFileInfo(RecordPath()).path());
    const int fd = openRecord(O_WRONLY | O_APPEND | O_CREAT);
    if (fd < 0)
        return;
    const QByteArray line = lineOf(id, source);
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

SourceKey SourceKeyOf(const FolderItem& source)
{
    const QString path = source ? source.NativePath() : QString();
    const std::optional<FileIdentity> id = identityOf(path, true);
    if (!id)
        return std::nullopt;
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(QFile::encodeName(path));
    digest.addData(QByteArrayView("\0", 1));
    digest.addData(QByteArray::number(id->size) + ' ' + QByteArray::number(id->modifiedNs));
    return qFromBigEndian<quint64>(digest.result().constData());
}

MadeFrom::MadeFrom(const SourceKey& source)
    : m_hidden(std::exchange(t_madeFrom, source))
{
}

MadeFrom::~MadeFrom()
{
    t_madeFrom = m_hidden;
}

bool PlaceOutput(FolderItem& temporary, const FolderItem& destination, bool replace)
{
    const std::optional<FileIdentity> finished = identityOf(temporary.NativePath(), true);
    if (!FolderItemExtension::PlaceTempFileVBK(temporary, destination, replace))
        return false;
    if (finished)
        remember(*finished, t_madeFrom);
    return true;
}

size_t Snapshot::IdentityHash::operator()(const FileIdentity& id) const
{
    return qHashMulti(0, id.device, id.inode, id.size, id.modifiedNs);
}

Snapshot::Snapshot()
{
    QByteArray record;
    {
        const std::lock_guard lock(g_recordMutex);
        // A record grown past its cut by another program is read from its newest lines.
        record = readTail(2 * kCutAtBytes);
    }
    // Newer lines come later: an output's source is that of its newest line.
    QByteArrayView rest(record);
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf('\n');
        const QByteArrayView line = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        FileIdentity id;
        SourceKey source;
        if (parseLine(line, id, source))
            m_sources[id] = source;
    }
}

Written Snapshot::Of(const FolderItem& file, const SourceKey& source) const
{
    const std::optional<FileIdentity> present = identityOf(file ? file.NativePath() : QString());
    if (!present)
        return Written::NotOurs;
    const auto found = m_sources.find(*present);
    if (found == m_sources.end())
        return Written::NotOurs;
    return source && found->second == source ? Written::FromThisSource : Written::FromAnotherSource;
}

} // namespace OutputRecord
