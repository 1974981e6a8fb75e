#include "ui/controls/HTMLMarkupReader.h"

namespace {

bool isAsciiAlnum(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// The character of a numeric reference ("#116", "#x74") when it is plain ASCII, else 0.
QChar asciiReference(QStringView ref)
{
    if (ref.size() < 2 || ref[0] != QLatin1Char('#'))
        return {};
    int base = 10;
    QStringView digits = ref.mid(1);
    if (digits[0] == QLatin1Char('x') || digits[0] == QLatin1Char('X')) {
        base = 16;
        digits = digits.mid(1);
    }
    if (digits.isEmpty())
        return {};
    uint value = 0;
    for (const QChar c : digits) {
        const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
            : base == 16 && c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')
            ? c.toLower().unicode() - 'a' + 10
            : -1;
        if (digit < 0)
            return {};
        value = value * base + uint(digit);
        if (value > 0x7F)
            return {};
    }
    return value == 0 ? QChar() : QChar(char16_t(value));
}

} // namespace

// After "<". Returns false for a comment, a declaration or an opening tag without a name, which make no element.
bool HTMLMarkupReader::readTag(Tag& tag)
{
    eatSpace();
    if (has(QLatin1Char('!'))) {
        skipDeclaration();
        return false;
    }
    if (has(QLatin1Char('/'))) {
        ++m_pos;
        tag.closing = true;
        tag.name = readWord();
        tag.name.text = tag.name.text.toLower().trimmed();
        skipPast(QLatin1Char('>'));
        return true;
    }
    tag.name = readWord();
    tag.name.text = tag.name.text.toLower();
    // Attributes only follow a space after the name.
    if (m_pos < m_text.size() && m_text[m_pos].isSpace())
        tag.styled = readAttributes();
    for (; m_pos < m_text.size() && m_text[m_pos] != QLatin1Char('>'); ++m_pos) {
        if (m_text[m_pos] == QLatin1Char('/'))
            tag.closed = true;
    }
    ++m_pos;
    return !tag.name.text.isEmpty() || !tag.name.certain;
}

void HTMLMarkupReader::skipDeclaration()
{
    ++m_pos;
    if (has(QLatin1Char('-')) && has(QLatin1Char('-'), 1)) {
        const qsizetype end = m_text.indexOf(QLatin1String("-->"), m_pos + 2);
        m_pos = end < 0 ? m_text.size() : end + 3;
    } else {
        skipPast(QLatin1Char('>'));
    }
}

// A word, quoted or not: a name, an attribute's key or its value.
HTMLMarkupReader::Word HTMLMarkupReader::readWord()
{
    Word word;
    const qsizetype n = m_text.size();
    if (has(QLatin1Char('"'))) {
        ++m_pos;
        while (m_pos < n) {
            const QChar c = m_text[m_pos++];
            if (c == QLatin1Char('"'))
                break;
            if (c == QLatin1Char('&'))
                readReference(word);
            else
                word.text += c;
        }
    } else if (has(QLatin1Char('\''))) {
        ++m_pos;
        while (m_pos < n) {
            const QChar c = m_text[m_pos++];
            // A quote after a backslash does not end the word.
            if (c == QLatin1Char('\'') && m_text[m_pos - 2] != QLatin1Char('\\'))
                break;
            word.text += c;
        }
    } else {
        while (m_pos < n) {
            const QChar c = m_text[m_pos];
            if (c == QLatin1Char('>') || (c == QLatin1Char('/') && has(QLatin1Char('>'), 1)) || c == QLatin1Char('<')
                || c == QLatin1Char('=') || c.isSpace())
                break;
            ++m_pos;
            if (c == QLatin1Char('&'))
                readReference(word);
            else
                word.text += c;
        }
    }
    return word;
}

// After "&" in a word: a reference ends with ";" within nine characters and holds no space. A plain ASCII numeric
// reference is decoded; one that may be a named reference or a character beyond ASCII leaves the word uncertain
// (it holds none of the characters that end a word either way). Anything else is a plain "&".
void HTMLMarkupReader::readReference(Word& word)
{
    const qsizetype start = m_pos;
    qsizetype i = start;
    bool ended = false;
    while (i < m_text.size()) {
        const QChar c = m_text[i++];
        if (c.isSpace() || i - start > 9)
            break;
        if (c == QLatin1Char(';')) {
            ended = true;
            break;
        }
    }
    // At the end of the page a reference needs no ";", but nothing follows it that it could change.
    const qsizetype length = ended ? i - 1 - start : i - start;
    if ((!ended && i < m_text.size()) || length == 0) {
        word.text += QLatin1Char('&');
        return;
    }
    const QStringView ref = m_text.mid(start, length);
    if (const QChar c = asciiReference(ref); !c.isNull()) {
        word.text += c;
        m_pos = i;
        return;
    }
    bool maybe = true;
    for (qsizetype k = 0; k < ref.size(); ++k) {
        const QChar c = ref[k];
        if (!isAsciiAlnum(c)
            && !(ref[0] == QLatin1Char('#') && (k == 0 || c == QLatin1Char('+') || c == QLatin1Char('-'))))
            maybe = false;
    }
    if (!maybe) {
        word.text += QLatin1Char('&');
        return;
    }
    word.certain = false;
    word.text += QLatin1Char('&');
    m_pos = i;
}

// Returns whether an attribute may give the element a style.
bool HTMLMarkupReader::readAttributes()
{
    bool styled = false;
    while (m_pos < m_text.size()) {
        eatSpace();
        if (has(QLatin1Char('>')) || has(QLatin1Char('/')))
            break;
        Word key = readWord();
        if (key.text.isEmpty())
            break;
        eatSpace();
        Word value { QStringLiteral("1") };
        if (has(QLatin1Char('='))) {
            ++m_pos;
            eatSpace();
            value = readWord();
        }
        if (value.text.isEmpty())
            continue;
        if (!key.certain || key.text.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0)
            styled = true;
    }
    return styled;
}

void HTMLMarkupReader::eatSpace()
{
    while (m_pos < m_text.size() && m_text[m_pos].isSpace() && m_text[m_pos] != QChar::ParagraphSeparator)
        ++m_pos;
}

void HTMLMarkupReader::skipPast(QChar c)
{
    const qsizetype at = m_text.indexOf(c, m_pos);
    m_pos = at < 0 ? m_text.size() : at + 1;
}
