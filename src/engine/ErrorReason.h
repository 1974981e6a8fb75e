#pragma once

#include <QString>

#include <exception>

// A run's error sentences with their reasons. Each sentence stays as it always reads; the reason a reader, a writer
// or the system gave follows it in parentheses, one form for every sentence:
//   Failed to load file: /photos/a.jpg (Not a JPEG file: starts with 0x89 0x50)
//   Failed to export "a.jpg" as JEPG due to error code: 37. (No space left on device)
// The reason comes from libraries and the system and may hold bytes of the file: it is shown as plain text on one
// line, so it is made safe here, in the one place every sentence passes through.
namespace ErrorReason {

// The reason as it is shown: control and invisible formatting characters (line breaks, bidirectional overrides)
// become blanks, runs of blanks one blank, no blank at either end and no full stop at the end, a capital first letter,
// at most kMaxLength characters (cut with an ellipsis). Empty when nothing is left.
QString Shown(const QString& reason);
constexpr int kMaxLength = 240;

// The sentence followed by its reason; the sentence alone without one.
QString Appended(const QString& sentence, const QString& reason);

// The reason of an exception that left an import, in words: out of memory, or an error of no known kind.
QString OfImportException(std::exception_ptr error);

} // namespace ErrorReason
