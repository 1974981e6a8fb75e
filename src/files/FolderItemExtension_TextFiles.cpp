/*
 * Saves and loads text whose encoding is told by leading bytes. Saving builds mark and text in
 * memory, writes them to a staging file beside the destination and lets ApplyTempFile swap that
 * in, so a failed write leaves the old file alone. Loading opens a regular file, takes the
 * encoding from its first bytes, reads the rest from where that check left the stream, and then
 * retags, normalises line endings and converts to UTF-8, in that order. Reading and writing share
 * the stream position, so the mark must be handled before the text.
 */
#include "files/FolderItemExtension_TextFiles.h"

#include "files/FolderItemExtension.h"
#include "files/FolderItemExtension_TempFiles.h"
#include "foundation/UniversalExtension.h"
#include "platform/codecs/ReaderFile.h"
#include "platform/DescriptorPath.h"
#include "platform/FolderItemFaults.h"
#include "platform/Presenter.h"
#include "platform/SystemLog.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace FolderItemExtension {

namespace {

using Encoding = TaggedText::Encoding;

// The lengths are given explicitly because the UTF-32 marks contain NUL bytes: measured as a C
// string, 00 00 FE FF would come out empty. UTF-8 falls to the default and gets no mark, although
// the reader accepts one.
QByteArray markOf(Encoding encoding)
{
    switch (encoding) {
    case Encoding::UTF16BE:
        return QByteArray("\xFE\xFF", 2);
    case Encoding::UTF16LE:
    case Encoding::UTF16:
        return QByteArray("\xFF\xFE", 2);
    case Encoding::UTF32BE:
        return QByteArray("\x00\x00\xFE\xFF", 4);
    case Encoding::UTF32LE:
        return QByteArray("\xFF\xFE\x00\x00", 4);
    default:
        return {};
    }
}

// Writes every byte to the empty temporary file made for it (never through a link); 0 or an errno value. The file is
// removed again on failure.
int writeAll(const QString& path, const QByteArray& data)
{
    if (const int injected = FolderItemFaults::Check(FolderItemFaults::Step::Create, path))
        return injected;
    const QByteArray name = QFile::encodeName(path);
    // Without O_CREAT the staging file must already exist; O_TRUNC drops whatever it held.
    const int fd = ::open(name.constData(), O_WRONLY | O_TRUNC | DescriptorPath::NoFollow(path) | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = 0;
    // A write may take only part of the data, so `done` moves on by what was accepted: of 10 bytes
    // with 4 taken, the next call offers the last 6. An interrupted call (EINTR) is simply tried
    // again.
    for (qsizetype done = 0; done < data.size() && !error;) {
        if ((error = FolderItemFaults::Check(FolderItemFaults::Step::Write, path)))
            break;
        const ssize_t put = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (put < 0 && errno != EINTR)
            error = errno;
        else if (put > 0)
            done += put;
    }
    // Some file systems report a failed write only on close, so its result counts too, but it does
    // not hide an earlier error.
    if (::close(fd) != 0 && !error)
        error = errno;
    if (error)
        ::unlink(name.constData());
    return error;
}

// Line endings as "\n": on the bytes for byte-oriented texts, on the characters for UTF-16 and UTF-32.
TaggedText withUnixLineEndings(const TaggedText& text)
{
    const Encoding encoding = text.GetEncoding();
    // In UTF-16 and UTF-32 a 0D byte can be half of another character, such as U+0D41, so only the
    // encodings listed here are edited bytewise.
    if (encoding == Encoding::None || encoding == Encoding::UTF8 || encoding == Encoding::SystemDefault) {
        QByteArray bytes = text.Bytes();
        // Pairs go first: "a\r\n\rb" becomes "a\n\nb", while replacing lone "\r" first would turn
        // the pair into two line ends.
        bytes.replace("\r\n", "\n").replace('\r', '\n');
        return TaggedText(bytes, encoding);
    }
    QString characters = text.ToString();
    characters.replace(QStringLiteral("\r\n"), kEndOfLine).replace('\r', '\n');
    return TaggedText::FromString(characters).ConvertEncoding(encoding);
}

// Gives false in all cases, so that a caller can report and fail in one return statement.
bool readFailure(const QString& reason, bool showErrors)
{
    const QString message = QStringLiteral("The chosen file cannot be read.") + kEndOfLine + kEndOfLine + reason;
    SystemLog::Log(message);
    if (showErrors)
        Presenter::ShowMessage(message);
    return false;
}

} // namespace

bool SaveInfoToFileVBK(FolderItem& destination, const TaggedText& text, bool showErrors)
{
    // Written beside the destination, so that it is renamed into place, never copied.
    FolderItem temporary = GetTempFileBesideVBK(destination);
    if (!temporary) {
        if (showErrors)
            Presenter::ShowMessage(
                QStringLiteral("Failed to save out file content as the temporary folder could not be found.")
                + kEndOfLine + kEndOfLine + QStringLiteral("Please report this error to us."));
        return false;
    }
    QBuffer contents;
    contents.open(QIODevice::WriteOnly);
    WriteEncodingBitsVBK(contents, text);
    contents.write(text.Bytes());
    if (const int error = writeAll(temporary.NativePath(), contents.data())) {
        const QString message = QStringLiteral("There was en error writing to the destination file.") + kEndOfLine
            + kEndOfLine + QStringLiteral("Error Number: ") + QString::number(error) + kEndOfLine
            + QStringLiteral("Error Message: ") + QString::fromLocal8Bit(std::strerror(error));
        if (showErrors)
            Presenter::ShowMessage(message);
        else
            SystemLog::Log(message);
        // Needed even though writeAll unlinks the name on failure: the process still holds the
        // staging file until it is discarded.
        DiscardTempFileVBK(temporary);
        return false;
    }
    // On failure ApplyTempFile has made the report itself, so none is added here.
    if (ApplyTempFile(temporary, destination, !showErrors))
        return true;
    // The user's text must not stay behind in the temporary folder.
    DiscardTempFileVBK(temporary);
    return false;
}

void WriteEncodingBitsVBK(QIODevice& stream, const TaggedText& text)
{
    stream.write(markOf(text.GetEncoding()));
}

Encoding ReadEncodingBitsVBK(QIODevice& stream)
{
    stream.seek(0);
    const QByteArray head = stream.read(4);
    // Gives -1 past the end, so an empty or one-byte file is not mistaken for one with a NUL
    // there.
    const auto at = [&](int i) { return i < head.size() ? int(uchar(head[i])) : -1; };
    struct Rule
    {
        QByteArray start;
        Encoding encoding;
    };
    // The order matters: FF FE 00 00 also starts with the UTF-16LE mark, so the longer UTF-32LE
    // mark is tried first.
    static const Rule marks[] = {
        { QByteArray("\xFF\xFE\x00\x00", 4), Encoding::UTF32LE },
        { QByteArray("\x00\x00\xFE\xFF", 4), Encoding::UTF32BE },
        { QByteArray("\xFF\xFE", 2), Encoding::UTF16LE },
        { QByteArray("\xFE\xFF", 2), Encoding::UTF16BE },
        { QByteArray("\xEF\xBB\xBF", 3), Encoding::UTF8 },
    };
    for (const Rule& rule : marks) {
        if (head.startsWith(rule.start)) {
            stream.seek(rule.start.size());
            return rule.encoding;
        }
    }
    stream.seek(0);
    // No mark: a NUL among the first two bytes suggests UTF-16.
    if (at(0) == 0)
        return Encoding::UTF16BE;
    // For example, "A" is 41 00 in little-endian and 00 41 in big-endian. Two leading NULs have
    // already been taken as big-endian above.
    if (at(1) == 0)
        return Encoding::UTF16LE;
    return Encoding::None;
}

TaggedText ReadRemainderVBK(QIODevice& stream, Encoding encoding)
{
    return TaggedText(stream.read(stream.size() - stream.pos()), encoding);
}

bool ReadContentsSmartVBK(const FolderItem& file, TaggedText& text, Encoding encoding, bool showErrors,
    bool normaliseLineEndings, bool ensureUTF8, qint64 maxBytes)
{
    text = TaggedText();
    // Only regular files: reading a pipe or a device could block or never end.
    if (!file || !file.IsRegularFile() || !file.IsReadable())
        return readFailure(
            QStringLiteral("ReadContentsSmartVBK() failed as the file was not found or readable."), showErrors);

    const QString ioFailure = QStringLiteral("Please ensure you have adequate permissions to access this file.");
    // Opened as the image readers open a file: a FIFO that took the file's place since cannot block the read.
    QString reason;
    const int fd = ReaderFile::OpenRegular(file.NativePath(), reason);
    QFile stream;
    if (fd < 0 || !stream.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        // The stream takes over the descriptor only when its open succeeds; until then it must be
        // closed by hand.
        if (fd >= 0)
            ::close(fd);
        return readFailure(ioFailure, showErrors);
    }
    // The size is checked before reading, so an oversized file is never loaded; a `maxBytes` above
    // the 32-bit limit is lowered to it.
    if (stream.size() > std::min<qint64>(maxBytes, std::numeric_limits<qint32>::max()))
        return readFailure(ioFailure, showErrors);
    const Encoding found = ReadEncodingBitsVBK(stream);
    // Measured after the mark: a 10-byte file starting with FF FE leaves 8. A read that gives
    // another count, as when the file shrinks meanwhile, is a failure.
    const qint64 expected = stream.size() - stream.pos();
    text = ReadRemainderVBK(stream, found);
    if (text.Bytes().size() != expected || stream.error() != QFileDevice::NoError)
        return readFailure(ioFailure, showErrors);
    stream.close();

    // Must come before the line endings, which are edited according to the tag. A mark that was
    // found stays stripped even when the caller's encoding overrides it.
    if (encoding != Encoding::None && text.GetEncoding() != encoding)
        text = text.DefineEncoding(encoding);
    if (normaliseLineEndings)
        text = withUnixLineEndings(text);
    if (ensureUTF8)
        text = UniversalExtension::EnsureUTF8EncodingVBK(text);
    return true;
}

} // namespace FolderItemExtension
