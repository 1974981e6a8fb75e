/*
 * Decodes character references for the tokenizer's texts and attribute values. Both public methods
 * go through decode, which looks for each "&", lets readReference parse what follows, and copies
 * the untouched stretches between references in one piece. Numeric references pass through
 * numericCharacter and named ones through a table. A code of 0 means "no reference" throughout,
 * and the text then stays as written.
 */
#include "foundation/HTMLTokenizer.h"

#include <QHash>

#include <iterator>

namespace {

struct NamedReference
{
    // Stays 0 in the default value that a failed table lookup returns, which is how an unknown
    // name is recognised.
    char32_t code = 0;
    bool withoutSemicolon = false; // a browser reads it without its ";" too
};

// The named references a page of release notes or news is likely to hold: HTML's markup characters, the Latin-1
// letters and signs, and the typographic punctuation of word processors.
const QHash<QString, NamedReference>& namedReferences()
{
    // Built on the first call and only read afterwards; the language makes the initialisation of a
    // local static safe between threads.
    static const QHash<QString, NamedReference> table = [] {
        QHash<QString, NamedReference> names;
        // HTML's markup characters, and the capitals that browsers read as well; all but "apos" also without ";".
        static const struct
        {
            const char* name;
            char32_t code;
        } markup[] = { { "amp", U'&' }, { "lt", U'<' }, { "gt", U'>' }, { "quot", U'"' }, { "AMP", U'&' },
            { "LT", U'<' }, { "GT", U'>' }, { "QUOT", U'"' }, { "COPY", 0xA9 }, { "REG", 0xAE } };
        for (const auto& name : markup)
            names.insert(QLatin1String(name.name), { name.code, true });
        names.insert(QStringLiteral("apos"), { U'\'', false });
        // U+00A0 to U+00FF, in order.
        static const char* const latin1[] = { "nbsp", "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect",
            "uml", "copy", "ordf", "laquo", "not", "shy", "reg", "macr", "deg", "plusmn", "sup2", "sup3", "acute",
            "micro", "para", "middot", "cedil", "sup1", "ordm", "raquo", "frac14", "frac12", "frac34", "iquest",
            "Agrave", "Aacute", "Acirc", "Atilde", "Auml", "Aring", "AElig", "Ccedil", "Egrave", "Eacute", "Ecirc",
            "Euml", "Igrave", "Iacute", "Icirc", "Iuml", "ETH", "Ntilde", "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml",
            "times", "Oslash", "Ugrave", "Uacute", "Ucirc", "Uuml", "Yacute", "THORN", "szlig", "agrave", "aacute",
            "acirc", "atilde", "auml", "aring", "aelig", "ccedil", "egrave", "eacute", "ecirc", "euml", "igrave",
            "iacute", "icirc", "iuml", "eth", "ntilde", "ograve", "oacute", "ocirc", "otilde", "ouml", "divide",
            "oslash", "ugrave", "uacute", "ucirc", "uuml", "yacute", "thorn", "yuml" };
        // The position gives the code: "copy" is at index 9, hence 0xA9. A name added, dropped or
        // moved would shift the ones after it.
        for (std::size_t i = 0; i < std::size(latin1); ++i)
            names.insert(QLatin1String(latin1[i]), { char32_t(0xA0 + i), true });
        static const struct
        {
            const char* name;
            char32_t code;
        } others[] = { { "OElig", 0x152 }, { "oelig", 0x153 }, { "Scaron", 0x160 }, { "scaron", 0x161 },
            { "Yuml", 0x178 }, { "fnof", 0x192 }, { "circ", 0x2C6 }, { "tilde", 0x2DC }, { "ensp", 0x2002 },
            { "emsp", 0x2003 }, { "thinsp", 0x2009 }, { "zwnj", 0x200C }, { "zwj", 0x200D }, { "lrm", 0x200E },
            { "rlm", 0x200F }, { "ndash", 0x2013 }, { "mdash", 0x2014 }, { "lsquo", 0x2018 }, { "rsquo", 0x2019 },
            { "sbquo", 0x201A }, { "ldquo", 0x201C }, { "rdquo", 0x201D }, { "bdquo", 0x201E }, { "dagger", 0x2020 },
            { "Dagger", 0x2021 }, { "bull", 0x2022 }, { "hellip", 0x2026 }, { "permil", 0x2030 }, { "prime", 0x2032 },
            { "Prime", 0x2033 }, { "lsaquo", 0x2039 }, { "rsaquo", 0x203A }, { "oline", 0x203E }, { "frasl", 0x2044 },
            { "euro", 0x20AC }, { "trade", 0x2122 }, { "larr", 0x2190 }, { "uarr", 0x2191 }, { "rarr", 0x2192 },
            { "darr", 0x2193 }, { "harr", 0x2194 }, { "rArr", 0x21D2 }, { "hArr", 0x21D4 }, { "minus", 0x2212 },
            { "infin", 0x221E }, { "asymp", 0x2248 }, { "ne", 0x2260 }, { "le", 0x2264 }, { "ge", 0x2265 },
            { "check", 0x2713 } };
        for (const auto& other : others)
            names.insert(QLatin1String(other.name), { other.code, false });
        return names;
    }();
    return table;
}

// What a browser makes of a numeric reference: the Windows-1252 characters for 0x80-0x9F, the replacement
// character for what is no character.
char32_t numericCharacter(char32_t code)
{
    // Indexed by code minus 0x80: "&#146;" is 0x92, index 18, the right single quote 0x2019. Five
    // positions, such as 0x81, map to themselves.
    static const char16_t windows1252[32] = { 0x20AC, 0x81, 0x201A, 0x192, 0x201E, 0x2026, 0x2020, 0x2021, 0x2C6,
        0x2030, 0x160, 0x2039, 0x152, 0x8D, 0x17D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x2DC, 0x2122, 0x161, 0x203A, 0x153, 0x9D, 0x17E, 0x178 };
    if (code >= 0x80 && code <= 0x9F)
        return windows1252[code - 0x80];
    // Zero has to be replaced here, since readReference's callers take 0 for "no reference".
    // Surrogates and codes above 0x10FFFF are no characters on their own.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0xFFFD;
    return code;
}

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    // The 99 lies outside either base, so it ends up as -1, as does "a" (10) in base 10.
    const int value = u >= u'0' && u <= u'9' ? u - u'0'
        : u >= u'a' && u <= u'f'             ? u - u'a' + 10
        : u >= u'A' && u <= u'F'             ? u - u'A' + 10
                                             : 99;
    return value < base ? value : -1;
}

bool isAsciiLetterOrDigit(QChar c)
{
    return c.unicode() < 128 && c.isLetterOrNumber();
}

// The reference after the "&" at `at`: its character, with `at` moved past it; 0 when there is none.
char32_t readReference(QStringView text, qsizetype& at, bool attribute)
{
    const qsizetype n = text.size();
    qsizetype i = at + 1;
    if (i < n && text[i] == u'#') {
        int base = 10;
        ++i;
        if (i < n && (text[i] == u'x' || text[i] == u'X')) {
            base = 16;
            ++i;
        }
        const qsizetype digits = i;
        char32_t code = 0;
        // Once past 0x10FFFF the value stands still while the remaining digits are still consumed.
        // This prevents wrap-around to a valid code; the largest step, 0x10FFFF * 16 + 15, fits 32
        // bits.
        for (int digit; i < n && (digit = digitValue(text[i], base)) >= 0; ++i)
            code = code > 0x10FFFF ? code : code * char32_t(base) + char32_t(digit);
        // "&#;" and "&#x" hold no digits and remain text; `at` has not been moved.
        if (i == digits)
            return 0;
        if (i < n && text[i] == u';')
            ++i;
        at = i;
        return numericCharacter(code);
    }
    const qsizetype start = i;
    // Takes at most nine characters, more than the longest name in the table, so a long run of
    // letters after "&" costs no long scan.
    while (i < n && i - start <= 8 && isAsciiLetterOrDigit(text[i]))
        ++i;
    if (i == start)
        return 0;
    const NamedReference named = namedReferences().value(text.mid(start, i - start).toString());
    // With a ";" each name in the table counts. For an unknown one the code is 0 and `at` stays
    // where it was.
    if (i < n && text[i] == u';') {
        if (named.code != 0)
            at = i + 1;
        return named.code;
    }
    // Without ";", "&copy 2" is decoded but "&copy2" is not, because a longer name may have begun.
    // "&copy=2" is decoded in text and kept in an attribute, where it is likely a query parameter.
    if (!named.withoutSemicolon || (i < n && (isAsciiLetterOrDigit(text[i]) || (attribute && text[i] == u'='))))
        return 0;
    at = i;
    return named.code;
}

QString decode(QStringView text, bool attribute)
{
    QString out;
    out.reserve(text.size());
    // Start of the source not yet written to `out`. In "a&amp;b" the reference at 1 writes "a" and
    // "&", moves this to 6, and the tail adds "b".
    qsizetype copied = 0;
    for (qsizetype at = text.indexOf(u'&'); at >= 0; at = text.indexOf(u'&', at)) {
        qsizetype end = at;
        const char32_t code = readReference(text, end, attribute);
        // Steps over this "&" only, so that the search advances; it is copied later with the
        // stretch around it.
        if (code == 0) {
            ++at;
            continue;
        }
        out += text.mid(copied, at - copied);
        out += QString::fromUcs4(&code, 1);
        // Continuing behind the reference keeps decoding to a single pass: "&amp;lt;" gives
        // "&lt;", not "<".
        copied = at = end;
    }
    out += text.mid(copied);
    return out;
}

} // namespace

QString HTMLTokenizer::Decode(QStringView text)
{
    return decode(text, false);
}

QString HTMLTokenizer::DecodeAttribute(QStringView value)
{
    return decode(value, true);
}
