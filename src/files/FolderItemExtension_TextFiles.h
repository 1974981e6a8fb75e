#pragma once

#include <limits>

#include "platform/FolderItem.h"
#include "platform/TaggedText.h"

#include <QIODevice>

// Text files that name their encoding with a byte-order mark: the mark, then the text's bytes as they are held.
namespace FolderItemExtension {

// Writes the mark and the text to a temporary file, then puts it in place of `destination` (ApplyTempFile). Failures
// go to a message box when `showErrors`, else to the log (a missing temporary folder: nowhere).
bool SaveInfoToFileVBK(FolderItem& destination, const TaggedText& text, bool showErrors);

// Writes the mark of the text's encoding at the stream's position: FE FF for UTF-16BE, FF FE for UTF-16LE and for
// UTF-16 (held little-endian), 00 00 FE FF for UTF-32BE, FF FE 00 00 for UTF-32LE; nothing for any other.
void WriteEncodingBitsVBK(QIODevice& stream, const TaggedText& text);
// The encoding the stream's first bytes name (a mark, or a NUL as its first or second byte), or None; leaves the
// stream at the first byte of the text. Never reads past the end.
TaggedText::Encoding ReadEncodingBitsVBK(QIODevice& stream);
// Every byte from the stream's position to its end, tagged with `encoding` (not converted).
TaggedText ReadRemainderVBK(QIODevice& stream, TaggedText::Encoding encoding);

// Reads the whole file into `text`: the mark decides the encoding unless the caller names one (which then wins,
// the bytes unchanged); line endings become "\n" when asked, and the text UTF-8 when asked. Only regular files of at
// most `maxBytes` are read. A failure is logged, shown too when `showErrors`, and gives false.
bool ReadContentsSmartVBK(const FolderItem& file, TaggedText& text, TaggedText::Encoding encoding, bool showErrors,
    bool normaliseLineEndings, bool ensureUTF8, qint64 maxBytes = std::numeric_limits<qint32>::max());

} // namespace FolderItemExtension
