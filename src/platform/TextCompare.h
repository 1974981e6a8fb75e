#pragma once

#include <QString>

// Text equality of the whole system (extensions, dictionary keys, menu tags, preset identities): ASCII letters
// compare without case, every other character exactly. File paths never go through here: they compare exactly.
namespace TextCompare {

QString FoldAscii(const QString& text);
bool EqualsText(const QString& a, const QString& b);
// -1, 0 or 1, ordering by the folded text.
int CompareText(const QString& a, const QString& b);

} // namespace TextCompare
