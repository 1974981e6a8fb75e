#pragma once

#include <QString>

// The bounds of a page that the HTML viewer shows as HTML. Qt's rich-text engine lays nested elements out
// recursively: a few thousand nested tables overflow the stack and a few hundred hold the event loop for minutes.
// A page beyond these bounds is shown as its plain text instead.
namespace HTMLBounds {

constexpr int kMaxDepth = 32;
constexpr qsizetype kMaxLength = 256 * 1024;

// The deepest nesting of elements, counted as a browser closes them: an empty element (br, img, hr...) opens
// nothing, a closing tag closes everything up to its own element, and p, li, dt, dd, tr, td, th and option close
// the one of their kind left open.
int Depth(const QString& html);

bool IsWithin(const QString& html);

// The page's text without its markup: no tags, comments, scripts or styles; a line break where a block ends; the
// character references decoded. At most the first kMaxLength characters of the page are read.
QString PlainText(const QString& html);

} // namespace HTMLBounds
