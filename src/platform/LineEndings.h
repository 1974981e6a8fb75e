#pragma once

#include <QString>

// The platform's line ending (the framework's EndOfLine) and the conversion of any line ending to it.
namespace LineEndings {

inline const QString& EndOfLine()
{
    static const QString eol = QStringLiteral("\n");
    return eol;
}

// Every CR LF, lone CR and lone LF of the text made `ending`.
QString ReplaceLineEndings(const QString& text, const QString& ending = EndOfLine());

} // namespace LineEndings
