#include "foundation/HTMLTokenizer.h"

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isTagSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Elements whose contents are no markup and no text that a page shows: skipped up to their closing tag.
bool hidesContent(const QString& name)
{
    static const QString names[] = { QStringLiteral("script"), QStringLiteral("style"), QStringLiteral("title"),
        QStringLiteral("textarea"), QStringLiteral("xmp"), QStringLiteral("iframe"), QStringLiteral("noembed"),
        QStringLiteral("noframes"), QStringLiteral("template") };
    for (const QString& hidden : names)
        if (name == hidden)
            return true;
    return false;
}

} // namespace

bool HTMLTokenizer::Next(Token& token)
{
    const qsizetype n = m_html.size();
    while (m_pos < n) {
        token = Token {};
        const qsizetype lt = m_html.indexOf(u'<', m_pos);
        if (lt != m_pos) {
            const qsizetype end = lt < 0 ? n : lt;
            token.text = Decode(m_html.mid(m_pos, end - m_pos));
            m_pos = end;
            return true;
        }
        const QChar next = m_pos + 1 < n ? m_html[m_pos + 1] : QChar();
        if (isAsciiLetter(next)) {
            ++m_pos;
            if (readOpen(token))
                return true;
        } else if (next == u'/' && m_pos + 2 < n && isAsciiLetter(m_html[m_pos + 2])) {
            m_pos += 2;
            if (readClose(token))
                return true;
        } else if (next == u'!' && m_html.mid(m_pos, 4) == QLatin1String("<!--")) {
            m_pos += 4;
            skipPast(u"-->");
        } else if (next == u'!' || next == u'?' || next == u'/') {
            skipPast(u">");
        } else {
            ++m_pos;
            token.text = QStringLiteral("<");
            return true;
        }
    }
    return false;
}

// After "<": the name, then the attributes, of which only href is kept.
bool HTMLTokenizer::readOpen(Token& token)
{
    const qsizetype n = m_html.size();
    token.kind = Token::Kind::Open;
    token.name = readName();
    bool hasHref = false;
    for (;;) {
        while (m_pos < n && (isTagSpace(m_html[m_pos]) || m_html[m_pos] == u'/'))
            ++m_pos;
        if (m_pos >= n) {
            return false;
        }
        if (m_html[m_pos] == u'>') {
            ++m_pos;
            break;
        }
        const qsizetype keyStart = m_pos++; // a first "=" belongs to the name
        while (m_pos < n && !isTagSpace(m_html[m_pos]) && m_html[m_pos] != u'/' && m_html[m_pos] != u'>'
            && m_html[m_pos] != u'=')
            ++m_pos;
        const QStringView key = m_html.mid(keyStart, m_pos - keyStart);
        while (m_pos < n && isTagSpace(m_html[m_pos]))
            ++m_pos;
        if (!at(u'='))
            continue;
        ++m_pos;
        while (m_pos < n && isTagSpace(m_html[m_pos]))
            ++m_pos;
        QStringView value;
        if (at(u'"') || at(u'\'')) {
            const QChar quote = m_html[m_pos++];
            const qsizetype close = m_html.indexOf(quote, m_pos);
            if (close < 0) {
                m_pos = n;
                return false;
            }
            value = m_html.mid(m_pos, close - m_pos);
            m_pos = close + 1;
        } else {
            const qsizetype valueStart = m_pos;
            while (m_pos < n && !isTagSpace(m_html[m_pos]) && m_html[m_pos] != u'>')
                ++m_pos;
            value = m_html.mid(valueStart, m_pos - valueStart);
        }
        if (!hasHref && key.compare(QLatin1String("href"), Qt::CaseInsensitive) == 0) {
            token.href = Decode(value);
            hasHref = true;
        }
    }
    if (hidesContent(token.name))
        skipContent(token.name);
    return true;
}

// After "</": the name; what else the tag holds is skipped.
bool HTMLTokenizer::readClose(Token& token)
{
    token.kind = Token::Kind::Close;
    token.name = readName();
    const qsizetype gt = m_html.indexOf(u'>', m_pos);
    m_pos = gt < 0 ? m_html.size() : gt + 1;
    return gt >= 0;
}

// An element's name, in lower case.
QString HTMLTokenizer::readName()
{
    const qsizetype start = m_pos;
    while (m_pos < m_html.size() && !isTagSpace(m_html[m_pos]) && m_html[m_pos] != u'/' && m_html[m_pos] != u'>')
        ++m_pos;
    return m_html.mid(start, m_pos - start).toString().toLower();
}

// Up to and past the element's closing tag, or to the end when it has none.
void HTMLTokenizer::skipContent(const QString& element)
{
    const QString closing = QStringLiteral("</") + element;
    const qsizetype n = m_html.size();
    for (;;) {
        const qsizetype at = m_html.indexOf(closing, m_pos, Qt::CaseInsensitive);
        if (at < 0) {
            m_pos = n;
            return;
        }
        m_pos = at + closing.size();
        if (m_pos >= n || isTagSpace(m_html[m_pos]) || m_html[m_pos] == u'/' || m_html[m_pos] == u'>') {
            skipPast(u">");
            return;
        }
    }
}

void HTMLTokenizer::skipPast(QStringView end)
{
    const qsizetype at = m_html.indexOf(end, m_pos);
    m_pos = at < 0 ? m_html.size() : at + end.size();
}
