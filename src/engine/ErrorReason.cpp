#include "engine/ErrorReason.h"

#include "platform/Exceptions.h"

#include <QList>

#include <new>

namespace ErrorReason {
namespace {

// Characters that would break the one line, or change how the text around them shows, without being seen.
bool hidden(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0) // C0 and C1 controls
        || c == 0xAD // soft hyphen
        || c == 0x061C // Arabic letter mark, a direction mark like those below
        || (c >= 0x200B && c <= 0x200F) // zero-width characters and direction marks
        || (c >= 0x2028 && c <= 0x202E) // line and paragraph separators, bidirectional embeddings and overrides
        || (c >= 0x2060 && c <= 0x206F) // word joiner, invisible operators, bidirectional isolates
        || c == 0xFEFF // byte-order mark
        || (c >= 0xFFF9 && c <= 0xFFFB); // interlinear annotation
}

} // namespace

QString Shown(const QString& reason)
{
    QString text;
    text.reserve(qMin<qsizetype>(reason.size(), kMaxLength + 1));
    bool blank = true; // drops blanks at the start and repeated blanks
    for (const char32_t c : reason.toUcs4()) {
        const bool space = hidden(c) || QChar::isSpace(c);
        if (space) {
            if (!blank)
                text += u' ';
            blank = true;
            continue;
        }
        blank = false;
        text += QString::fromUcs4(&c, 1);
        if (text.size() > kMaxLength)
            break;
    }
    if (text.size() > kMaxLength) {
        text.truncate(kMaxLength - 1);
        if (text.back().isHighSurrogate())
            text.chop(1);
        text += QChar(0x2026); // …
    }
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'.'))
        text.chop(1);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QString Appended(const QString& sentence, const QString& reason)
{
    const QString shown = Shown(reason);
    return shown.isEmpty() ? sentence : sentence + QStringLiteral(" (") + shown + u')';
}

QString OfImportException(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const OutOfMemoryException&) {
        return QStringLiteral("There was not enough memory to read the picture");
    } catch (const std::bad_alloc&) {
        return QStringLiteral("There was not enough memory to read the picture");
    } catch (...) {
        return QStringLiteral("An unknown error occurred while reading the file");
    }
}

} // namespace ErrorReason
