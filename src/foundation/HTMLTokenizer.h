#pragma once

#include <QString>
#include <QStringView>

// Reads HTML from outside (release notes, notices, a server's reply) as a browser's tokenizer does, in one pass:
// text with its character references decoded, and the elements' opening and closing tags. A "<" that starts no tag
// is text; comments, declarations and the contents of scripts, styles and the like reach the reader as nothing.
// It keeps no tree: what the tags mean is the reader's business.
class HTMLTokenizer
{
public:
    struct Token
    {
        enum class Kind { Text, Open, Close };
        Kind kind = Kind::Text;
        QString text; // Text: the characters, references decoded
        QString name; // Open and Close: the element's name in lower case
        // Open: the attributes kept, references decoded; each empty when the tag has none.
        QString href;
        QString id;
        QString anchorName; // the name attribute, which names an anchor
    };

    explicit HTMLTokenizer(QStringView html)
        : m_html(html)
    {
    }

    // The next token; false at the end of the text. A tag cut off by the end of the text is no token.
    bool Next(Token& token);

    // The text with its character references decoded ("&amp;", "&#233;", "&eacute;"); an unknown one stays as written.
    // As in a browser, the names of HTML's markup characters and of the Latin-1 letters are read without their ";"
    // too, unless a letter or digit follows (it may begin a longer name).
    static QString Decode(QStringView text);
    // The same for an attribute's value, where such a name is also kept as written before "=" (a query's "&copy=2").
    static QString DecodeAttribute(QStringView value);

private:
    bool readOpen(Token& token);
    bool readClose(Token& token);
    bool readAttributes(Token* token);
    QString readName();
    void skipContent(const QString& element);
    void skipComment();
    void skipPast(QStringView end);
    bool at(QChar c, qsizetype ahead = 0) const { return m_pos + ahead < m_html.size() && m_html[m_pos + ahead] == c; }

    QStringView m_html;
    qsizetype m_pos = 0;
};
