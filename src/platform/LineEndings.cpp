/*
 * Copies the text character by character, with the ending in place of each break; a CR takes its
 * LF along, so "a\r\n\nb" gets two endings, not three.
 */
#include "platform/LineEndings.h"

namespace LineEndings {

QString ReplaceLineEndings(const QString& text, const QString& ending)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += ending;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace LineEndings
