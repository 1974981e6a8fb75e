#pragma once

#include <QString>

// Percent-coding of texts (the kit's URL encoding). A text is encoded as its UTF-8 bytes; every byte except the
// unreserved characters A-Z a-z 0-9 - . _ ~ becomes %XX. "+" stays "+" both ways.
namespace URLCoding {

QString EncodingToURLMBS(const QString& text);
// The decoded bytes as UTF-8 text when they are valid UTF-8, else one character per byte (Latin-1), so that no
// byte is lost. NUL characters are kept.
QString DecodingFromURLMBS(const QString& text);

} // namespace URLCoding
