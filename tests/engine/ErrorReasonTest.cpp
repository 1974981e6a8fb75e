// A run's sentences carry their reasons in one form, and a reason from a library or a file is shown safely: on one
// line, without characters that hide or reorder text.
#include "engine/ErrorReason.h"

#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

// Shown turns each run of blanks, controls and invisible characters into one space, trims the
// ends, drops a final full stop and makes the first letter a capital.
TEST(ErrorReason, AReasonIsShownOnOneLineAsPlainText)
{
    struct Case
    {
        const char* what;
        QString reason;
        QString shown;
    };
    // Only the control character itself goes: the escape becomes a space, but the printable "[31m"
    // after it stays. Two invisible characters in a row, as before "isolate", leave a single
    // space, and one at the end leaves none.
    const Case cases[] = {
        { "a library's message", "Not a JPEG file: starts with 0x89 0x50", "Not a JPEG file: starts with 0x89 0x50" },
        { "lower case, a full stop", "improper image header.", "Improper image header" },
        { "blanks around", "  No space left on device \n", "No space left on device" },
        { "line breaks and tabs", "first line\r\nsecond\tline", "First line second line" },
        { "controls", QStringLiteral("bell\aescape\x1b[31mred"), "Bell escape [31mred" },
        { "a right-to-left override", QStringLiteral("name\u202Egpj.exe"), "Name gpj.exe" },
        { "invisible characters", QStringLiteral("zero\u200Bwidth\uFEFF\u2066isolate\u2069"), "Zero width isolate" },
        // Every character that Unicode's bidirectional algorithm takes as a control.
        { "bidirectional controls",
            QStringLiteral("a\u061Cb\u200Ec\u200Fd\u202Ae\u202Bf\u202Cg\u202Dh\u202Ei\u2066j\u2067k\u2068l\u2069m"),
            "A b c d e f g h i j k l m" },
        { "line and paragraph separators", QStringLiteral("one\u2028two\u2029three"), "One two three" },
        { "nothing but blanks", " \n\t ", "" },
        { "nothing", "", "" },
        { "letters of other scripts", QStringLiteral("ошибка чтения"), QStringLiteral("Ошибка чтения") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorReason::Shown(c.reason).toStdString(), c.shown.toStdString()) << c.what;
}

TEST(ErrorReason, ALongReasonIsCutAtACharacterWithAnEllipsis)
{
    const QString shown = ErrorReason::Shown(QString(1000, u'x'));
    // The ellipsis counts towards the limit, so kMaxLength - 1 characters of the reason remain.
    EXPECT_EQ(shown.size(), ErrorReason::kMaxLength);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    // A character outside the basic plane is never cut in half.
    const QString wide = QString(ErrorReason::kMaxLength - 2, u'a') + QString::fromUcs4(U"\U0001F4F7\U0001F4F7");
    // A plain cut would keep the kMaxLength - 2 letters and half of the first pair. The whole pair
    // has to go, which makes the result one short of the limit; hence the "at most" below.
    const QString cut = ErrorReason::Shown(wide + wide);
    EXPECT_LE(cut.size(), ErrorReason::kMaxLength);
    EXPECT_FALSE(cut.at(cut.size() - 2).isHighSurrogate());
    EXPECT_TRUE(cut.endsWith(QChar(0x2026)));
}

TEST(ErrorReason, TheReasonFollowsTheSentenceInParentheses)
{
    // Appended passes the reason through Shown, which gives the capital N. The sentence is left
    // alone: in the next case it keeps its own full stop before the parenthesis.
    EXPECT_EQ(ErrorReason::Appended("Failed to load file: /a/b.jpg", "not a JPEG file"),
        "Failed to load file: /a/b.jpg (Not a JPEG file)");
    EXPECT_EQ(
        ErrorReason::Appended("Failed to export \"b.jpg\" as JEPG due to error code: 37.", "No space left on device"),
        "Failed to export \"b.jpg\" as JEPG due to error code: 37. (No space left on device)");
    // Without a reason the sentence stays as it is.
    EXPECT_EQ(ErrorReason::Appended("Failed to save \"b.gif\" as GIF", ""), "Failed to save \"b.gif\" as GIF");
    // This reason is not empty until it has been cleaned, so the test for emptiness must come
    // after Shown, or "()" would be appended.
    EXPECT_EQ(ErrorReason::Appended("Failed to save \"b.gif\" as GIF", "\n"), "Failed to save \"b.gif\" as GIF");
}

TEST(ErrorReason, AnImportThatThrowsIsToldInWords)
{
    // The exception is taken by value with its own type, and that type selects the sentence.
    const auto of = [](auto exception) { return ErrorReason::OfImportException(std::make_exception_ptr(exception)); };
    EXPECT_EQ(of(OutOfMemoryException()), "There was not enough memory to read the picture");
    EXPECT_EQ(of(std::bad_alloc()), "There was not enough memory to read the picture");
    EXPECT_EQ(of(NilObjectException("FolderItem is nil")), "An unknown error occurred while reading the file");
    // The exception's own text, "boom", does not appear in what is shown.
    EXPECT_EQ(of(std::runtime_error("boom")), "An unknown error occurred while reading the file");
}
