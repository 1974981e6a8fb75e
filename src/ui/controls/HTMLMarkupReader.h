#pragma once

#include <QString>
#include <QStringView>

// Reads a page's markup the way Qt's rich-text parser reads it, so that what is measured of a page is what Qt will
// build: a space may follow "<", a name may be quoted or hold character references, a quote opens a quoted word
// wherever a word starts, a "/" anywhere in an opening tag closes it, and "<" always starts a tag. The reader only
// finds tags and text; it builds nothing and stops when told to.
class HTMLMarkupReader
{
public:
    struct Word
    {
        QString text;
        // False when a character reference in the word may or may not stand for a character (a named one such as
        // "&amp;"): the text is then not what Qt reads.
        bool certain = true;
    };

    struct Tag
    {
        Word name; // lower case; trimmed in a closing tag
        bool closing = false;
        bool closed = false; // an opening tag with a "/" before its ">"
        bool styled = false; // an opening tag with a style attribute, which may change how Qt lays the element out
    };

    explicit HTMLMarkupReader(QStringView html)
        : m_text(html)
    {
    }

    // Calls `text(QStringView)` with each run of text and `tag(const Tag&)` with each tag, in order, until `tag`
    // returns false. Comments and declarations ("<!...>") reach neither.
    template <class OnText, class OnTag> void Read(OnText&& text, OnTag&& tag)
    {
        const qsizetype n = m_text.size();
        while (m_pos < n) {
            qsizetype lt = m_text.indexOf(QLatin1Char('<'), m_pos);
            if (lt < 0)
                lt = n;
            if (lt > m_pos)
                text(m_text.mid(m_pos, lt - m_pos));
            if (lt == n)
                return;
            m_pos = lt + 1;
            Tag t;
            if (readTag(t) && !tag(t))
                return;
        }
    }

private:
    bool readTag(Tag& tag);
    void skipDeclaration();
    Word readWord();
    void readReference(Word& word);
    bool readAttributes();
    void eatSpace();
    void skipPast(QChar c);
    bool has(QChar c, qsizetype ahead = 0) const { return m_pos + ahead < m_text.size() && m_text[m_pos + ahead] == c; }

    QStringView m_text;
    qsizetype m_pos = 0;
};
