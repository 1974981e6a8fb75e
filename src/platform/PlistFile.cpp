/*
 * Turns property-list XML into values and back, and puts the bytes on disk without leaving a
 * half-written file in place. Parse walks the document once with a stream reader: value looks at
 * the element's name and calls array or dictionary, which call value again for what they hold. The
 * first failure is kept and ends the walk, so a document is taken whole or not at all. Write goes
 * down the value in the same way and appends to one buffer. WriteAtomically and MoveAside work on
 * paths and know nothing of the contents.
 */
#include "platform/PlistFile.h"

#include "platform/FolderItem.h"
#include "platform/NumberText.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTimeZone>
#include <QXmlStreamReader>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PlistFile {

namespace {

// Bounds the recursion between value and the two containers, so a document of endless nesting
// cannot use up the stack. The top value has depth 0, so depth 256 is still read and 257 fails.
constexpr int kMaxDepth = 256;
// Seconds between 1970-01-01 and 2001-01-01, the origin of property-list dates.
constexpr qint64 kAbsoluteEpoch = 978307200;

// Each method that reads a value starts on its start tag and, on success, leaves the reader on the
// matching end tag; the next call of nextElement depends on that to find the sibling or the
// parent's end. When value gives nothing, fail has already been called.
class Reader
{
public:
    explicit Reader(const QByteArray& xml)
        : m_xml(xml)
    {
    }

    std::optional<PlistValue> document(QString* error)
    {
        std::optional<PlistValue> result;
        if (nextElement() && m_xml.name() == u"plist") {
            if (nextElement())
                result = value(0);
            // The reader now stands on the value's end tag, so the next thing must be the end of
            // plist; another start tag is a second value.
            if (result && nextElement())
                fail(QStringLiteral("more than one value"));
        } else {
            fail(QStringLiteral("no plist element"));
        }
        while (!m_failed && !m_xml.atEnd())
            m_xml.readNext(); // the rest must still be well-formed
        if (m_xml.hasError())
            fail(m_xml.errorString());
        if (m_failed) {
            if (error)
                *error = m_error;
            return std::nullopt;
        }
        return result;
    }

private:
    // Moves to the next start element; false at an end element, the end of the document or an error.
    bool nextElement()
    {
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::EndElement:
            case QXmlStreamReader::Invalid:
                return false;
            case QXmlStreamReader::Characters:
                if (!m_xml.isWhitespace())
                    return fail(QStringLiteral("text outside a value"));
                break;
            default:
                break;
            }
        }
        return false;
    }

    // The reader's own error text goes before `why`, which lets callers pass an empty text when
    // the XML itself broke. Returns false so that nextElement can return it directly.
    bool fail(const QString& why)
    {
        if (!m_failed) {
            m_failed = true;
            m_error = m_xml.hasError() ? m_xml.errorString()
                                       : QStringLiteral("%1 (line %2)").arg(why).arg(m_xml.lineNumber());
        }
        return false;
    }

    std::optional<QString> text()
    {
        // Ends on the element's end tag; a child element inside is an error, not skipped text.
        const QString t = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError()) {
            fail(QString());
            return std::nullopt;
        }
        return t;
    }

    std::optional<PlistValue> value(int depth)
    {
        if (depth > kMaxDepth) {
            fail(QStringLiteral("nested too deeply"));
            return std::nullopt;
        }
        const QStringView name = m_xml.name();
        if (name == u"dict")
            return dictionary(depth);
        if (name == u"array")
            return array(depth);
        if (name == u"true" || name == u"false") {
            // Worked out before text() moves the reader on, because `name` is only a view into it.
            const bool v = name == u"true";
            if (!text())
                return std::nullopt;
            return PlistValue::Boolean(v);
        }
        const QString kind = name.toString();
        const std::optional<QString> t = text();
        if (!t)
            return std::nullopt;
        if (kind == u"string")
            return PlistValue::String(*t);
        if (kind == u"integer") {
            bool ok = false;
            // Text that is empty, not decimal or beyond 64 bits leaves ok false and falls through
            // to the failure at the end: 9223372036854775808 is one too many.
            const qint64 v = t->trimmed().toLongLong(&ok, 10);
            if (ok)
                return PlistValue::Integer(v);
        } else if (kind == u"real") {
            const QString s = t->trimmed();
            if (s == u"nan")
                return PlistValue::Real(std::nan(""));
            if (s == u"+infinity" || s == u"-infinity")
                return PlistValue::Real(s[0] == '-' ? -INFINITY : INFINITY);
            if (NumberText::IsNumeric(s) && !s.startsWith('&'))
                return PlistValue::Real(NumberText::Val(s));
        } else if (kind == u"date") {
            const QDateTime dt = QDateTime::fromString(t->trimmed(), Qt::ISODate);
            // The Z is required because Qt would take a time without an offset as local.
            // 2001-01-01T00:00:01Z is 978307201 seconds from 1970, which gives 1.
            if (dt.isValid() && t->trimmed().endsWith('Z'))
                return PlistValue::DateValue(double(dt.toSecsSinceEpoch() - kAbsoluteEpoch));
        } else if (kind == u"data") {
            QByteArray compact = t->toLatin1();
            // Base64 is commonly broken over indented lines, and the strict decoding below would
            // refuse the white space.
            compact.replace(' ', "").replace('\n', "").replace('\t', "").replace('\r', "");
            const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
            if (decoded)
                return PlistValue::Data(*decoded);
        } else {
            fail(QStringLiteral("unknown element <%1>").arg(kind));
            return std::nullopt;
        }
        fail(QStringLiteral("<%1> does not hold a value of its kind").arg(kind));
        return std::nullopt;
    }

    std::optional<PlistValue> array(int depth)
    {
        PlistValue::ArrayItems items;
        while (nextElement()) {
            auto v = value(depth + 1);
            if (!v)
                return std::nullopt;
            items.push_back(std::move(*v));
        }
        // nextElement answers false for the end tag and for an error alike; the flags tell a
        // finished array from a broken one.
        if (m_failed || m_xml.hasError())
            return fail(QString()), std::nullopt;
        return PlistValue::Array(std::move(items));
    }

    std::optional<PlistValue> dictionary(int depth)
    {
        PlistValue::DictItems entries;
        while (nextElement()) {
            if (m_xml.name() != u"key")
                return fail(QStringLiteral("a dictionary entry without its key")), std::nullopt;
            const std::optional<QString> key = text();
            if (!key)
                return std::nullopt;
            if (!nextElement())
                return fail(QStringLiteral("key \"%1\" without a value").arg(*key)), std::nullopt;
            auto v = value(depth + 1);
            if (!v)
                return std::nullopt;
            entries.emplace_back(*key, std::move(*v));
        }
        if (m_failed || m_xml.hasError())
            return fail(QString()), std::nullopt;
        return PlistValue::Dictionary(std::move(entries));
    }

    QXmlStreamReader m_xml;
    bool m_failed = false;
    QString m_error;
};

bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// Needs a code point up to 10FFFF that is no surrogate; appendEscaped sees to that. U+20AC, for
// example, takes the three-byte branch and gives E2 82 AC.
void appendUtf8(QByteArray& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The text as UTF-8 XML character data (written straight into `out`: the file is rewritten on every edit).
void appendEscaped(QByteArray& out, const QString& text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text[i].unicode();
        switch (c) {
        case '&':
            out += "&amp;";
            continue;
        case '<':
            out += "&lt;";
            continue;
        case '>':
            out += "&gt;";
            continue;
        case '\r':
            out += "&#13;"; // a raw CR would read back as LF
            continue;
        default:
            break;
        }
        // A pair becomes one code point and ++i steps over its low half. A surrogate on its own
        // stays as it is, fails isXmlChar and is written as U+FFFD.
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        appendUtf8(out, isXmlChar(c) ? c : char32_t(QChar::ReplacementCharacter));
    }
}

void writeValue(QByteArray& out, const PlistValue& v, int indent)
{
    out.append(indent, '\t');
    switch (v.GetKind()) {
    case PlistValue::Kind::Null: // has no XML form; never stored
    case PlistValue::Kind::String:
        out += "<string>";
        appendEscaped(out, v.StringValue());
        out += "</string>\n";
        break;
    case PlistValue::Kind::Integer:
        out += "<integer>";
        out += QByteArray::number(v.IntegerValue());
        out += "</integer>\n";
        break;
    case PlistValue::Kind::Real: {
        const double d = v.RealValue();
        // The reader's value method compares these spellings exactly, so both places must change
        // together.
        const QByteArray s = std::isnan(d) ? "nan"
            : std::isinf(d)                ? (d < 0 ? "-infinity" : "+infinity")
                                           : NumberText::Str(d).toLatin1();
        out += "<real>" + s + "</real>\n";
        break;
    }
    case PlistValue::Kind::Boolean:
        out += v.BoolValue() ? "<true/>\n" : "<false/>\n";
        break;
    case PlistValue::Kind::Date: {
        // Rounds down rather than towards zero, so times before 2001 go to the earlier second:
        // -0.5 becomes -1 and is written as 2000-12-31T23:59:59Z, not as the first second of 2001.
        const auto secs = qint64(std::floor(v.AbsoluteTime())) + kAbsoluteEpoch;
        const QDateTime dt = QDateTime::fromSecsSinceEpoch(secs, QTimeZone::utc());
        out += "<date>" + dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")).toLatin1() + "</date>\n";
        break;
    }
    case PlistValue::Kind::Data:
        out += "<data>" + v.DataValue().toBase64() + "</data>\n";
        break;
    case PlistValue::Kind::Array:
        if (v.Items().empty()) {
            out += "<array/>\n";
            break;
        }
        out += "<array>\n";
        for (const PlistValue& item : v.Items())
            writeValue(out, item, indent + 1);
        out.append(indent, '\t');
        out += "</array>\n";
        break;
    case PlistValue::Kind::Dictionary:
        if (v.Entries().empty()) {
            out += "<dict/>\n";
            break;
        }
        out += "<dict>\n";
        for (const auto& [key, item] : v.Entries()) {
            out.append(indent + 1, '\t');
            out += "<key>";
            appendEscaped(out, key);
            out += "</key>\n";
            writeValue(out, item, indent + 1);
        }
        out.append(indent, '\t');
        out += "</dict>\n";
        break;
    }
}

QString errnoText(const char* what, int err)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(err)));
}

} // namespace

std::optional<PlistValue> Parse(const QByteArray& xml, QString* error)
{
    return Reader(xml).document(error);
}

QByteArray Write(const PlistValue& value)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    writeValue(out, value, 0);
    out += "</plist>\n";
    return out;
}

QString WriteAtomically(const QString& requestedPath, const QByteArray& bytes)
{
    // A symbolic link (a configuration kept elsewhere) stays a link: its target is replaced.
    const QFileInfo link(requestedPath);
    // exists() follows the link, so a dangling one is not resolved and the rename would take the
    // link's own place; PlistDomain marks such a path unwritable when it loads.
    const QString path = link.isSymLink() && link.exists() ? link.canonicalFilePath() : requestedPath;
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    if (!info.absoluteDir().exists()) {
        if (!QDir().mkpath(info.absolutePath()))
            return QStringLiteral("cannot make the folder %1").arg(info.absolutePath());
        chmod(folder.constData(), 0700); // only a folder made here: ~/.config is the user's
    }

    // Made in the target's own folder because rename works only within one file system. mkostemp
    // writes the chosen name over the X's, so `temp` names the real file from then on.
    QByteArray temp = folder + "/." + QFile::encodeName(info.fileName()) + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC); // mode 0600
    if (fd < 0)
        return errnoText("cannot create a temporary file", errno);
    qsizetype done = 0;
    QString failure;
    while (done < bytes.size() && failure.isEmpty()) {
        // A write may take fewer bytes than asked: if 4096 of 10000 go out, the next turn offers
        // the remaining 5904. An interrupted call writes nothing and is simply repeated.
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno != EINTR)
            failure = errnoText("write", errno);
        else if (n > 0)
            done += n;
    }
    // Flushed before the rename, or a crash could leave the path naming a file whose bytes never
    // reached the disk.
    if (failure.isEmpty() && ::fsync(fd) != 0)
        failure = errnoText("fsync", errno);
    // Closed even after a failure, so the descriptor is not leaked; the first reason is kept.
    if (::close(fd) != 0 && failure.isEmpty())
        failure = errnoText("close", errno);
    if (failure.isEmpty() && std::rename(temp.constData(), QFile::encodeName(path).constData()) != 0)
        failure = errnoText("rename", errno);
    if (!failure.isEmpty())
        ::unlink(temp.constData());
    return failure;
}

std::optional<QString> MoveAside(const QString& path, const QString& tag)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // The first name has no number, the second ends in -2, and after 999 taken names it gives up.
    for (int n = 1; n < 1000; ++n) {
        const QString candidate
            = QStringLiteral("%1.%2-%3").arg(path, tag, stamp) + (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
        const int error = FolderItem::RenameNoReplace(path, candidate);
        if (error == 0)
            return candidate;
        // Only a taken name is worth another try; other errors end the search at once.
        if (error != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace PlistFile
