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
        } else if (next == u'/' && m_pos + 2 >= n) {
            // "</" and then the end: no tag, only text.
            m_pos = n;
            token.text = QStringLiteral("</");
            return true;
        } else if (next == u'!' && m_html.mid(m_pos, 4) == QLatin1String("<!--")) {
            m_pos += 4;
            skipComment();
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

// After "<": the name, then the attributes.
bool HTMLTokenizer::readOpen(Token& token)
{
    token.kind = Token::Kind::Open;
    token.name = readName();
    if (!readAttributes(&token))
        return false;
    if (hidesContent(token.name))
        skipContent(token.name);
    return true;
}

// After "</": the name; its attributes, which an end tag may hold, are read past and dropped.
bool HTMLTokenizer::readClose(Token& token)
{
    token.kind = Token::Kind::Close;
    token.name = readName();
    return readAttributes(nullptr);
}

// Up to and past the ">" that ends the tag, quotes kept together as a browser keeps them; `token`, when given,
// keeps the first href, id and name. False when the end of the text cuts the tag off.
bool HTMLTokenizer::readAttributes(Token* token)
{
    const qsizetype n = m_html.size();
    bool hasHref = false;
    bool hasId = false;
    bool hasName = false;
    const auto keep = [&](QStringView key, const char* name, bool& has, QString& into, QStringView value) {
        if (!has && key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            into = DecodeAttribute(value);
            has = true;
        }
    };
    for (;;) {
        while (m_pos < n && (isTagSpace(m_html[m_pos]) || m_html[m_pos] == u'/'))
            ++m_pos;
        if (m_pos >= n)
            return false;
        if (m_html[m_pos] == u'>') {
            ++m_pos;
            return true;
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
        if (token) {
            keep(key, "href", hasHref, token->href, value);
            keep(key, "id", hasId, token->id, value);
            keep(key, "name", hasName, token->anchorName, value);
        }
    }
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
            if (!readAttributes(nullptr))
                m_pos = n;
            return;
        }
    }
}

// After "<!--": up to and past the comment's end, "-->" or "--!>"; a comment that ends at once ("<!-->", "<!--->")
// holds nothing, and one left open hides the rest of the text.
void HTMLTokenizer::skipComment()
{
    const qsizetype n = m_html.size();
    if (at(u'>') || (at(u'-') && at(u'>', 1))) {
        m_pos = m_html.indexOf(u'>', m_pos) + 1;
        return;
    }
    for (qsizetype dashes = m_html.indexOf(u"--", m_pos); dashes >= 0; dashes = m_html.indexOf(u"--", dashes + 1)) {
        const qsizetype after = dashes + 2;
        if (after < n && m_html[after] == u'>') {
            m_pos = after + 1;
            return;
        }
        if (after + 1 < n && m_html[after] == u'!' && m_html[after + 1] == u'>') {
            m_pos = after + 2;
            return;
        }
    }
    m_pos = n;
}

void HTMLTokenizer::skipPast(QStringView end)
{
    const qsizetype at = m_html.indexOf(end, m_pos);
    m_pos = at < 0 ? m_html.size() : at + end.size();
}
