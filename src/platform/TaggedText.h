#pragma once

#include <QByteArray>
#include <QString>

// Bytes with an encoding tag, for text that crosses a file, process or URL boundary. Defining an encoding only
// sets the tag; converting transcodes the bytes. Inside the program text is QString.
class TaggedText
{
public:
    enum class Encoding {
        None, // bytes of unknown encoding
        UTF8,
        UTF16LE,
        UTF16BE,
        UTF16, // byte order from a byte-order mark, big-endian without one
        UTF32LE,
        UTF32BE,
        SystemDefault, // Windows-1252: every byte sequence is valid in it
    };

    TaggedText() = default;
    explicit TaggedText(QByteArray bytes, Encoding encoding = Encoding::None)
        : m_bytes(std::move(bytes))
        , m_encoding(encoding)
    {
    }
    // The text as UTF-8 bytes tagged UTF-8.
    static TaggedText FromString(const QString& text);

    const QByteArray& Bytes() const { return m_bytes; }
    Encoding GetEncoding() const { return m_encoding; }
    bool IsEmpty() const { return m_bytes.isEmpty(); }

    // Same bytes, new tag.
    TaggedText DefineEncoding(Encoding encoding) const { return TaggedText(m_bytes, encoding); }
    // The text transcoded into `target`. Untagged bytes have nothing to convert from and come back unchanged;
    // malformed sequences become U+FFFD.
    TaggedText ConvertEncoding(Encoding target) const;
    // The characters by the tag; untagged bytes are read as UTF-8 with malformed sequences as U+FFFD.
    QString ToString() const;

    // Whether the bytes are well-formed in the encoding (None accepts nothing).
    static bool IsValid(const QByteArray& bytes, Encoding encoding);

    bool operator==(const TaggedText& o) const { return m_encoding == o.m_encoding && m_bytes == o.m_bytes; }

private:
    QByteArray m_bytes;
    Encoding m_encoding = Encoding::None;
};
