#pragma once

#include <QString>

// The bounds of a page that the HTML viewer shows as HTML. Qt's rich-text engine lays nested elements out
// recursively: a few thousand nested tables overflow the stack and a few hundred hold the event loop for minutes.
// A page beyond these bounds is shown as its plain text instead.
namespace HTMLBounds {

constexpr int kMaxDepth = 32;
constexpr qsizetype kMaxLength = 256 * 1024;

// The deepest nesting of elements in the tree Qt's rich-text parser builds of the page: with its spellings (a space
// after "<", quoted names, character references), its implied closes and the table and row it adds around a stray
// cell. Where Qt's tree hangs on what cannot be known for sure, the deeper outcome is counted. The reading stops as
// soon as the depth passes `limit`: it takes time in proportion to the page and returns at most `limit` + 3.
int Depth(const QString& html, int limit = kMaxDepth);

bool IsWithin(const QString& html);

// The page's text without its markup: no tags, comments, scripts or styles; a line break where a block ends; the
// character references decoded. At most the first kMaxLength characters of the page are read.
QString PlainText(const QString& html);

} // namespace HTMLBounds
