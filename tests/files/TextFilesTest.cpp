/*
 * Checks how text files are saved with a byte order mark and read back with the encoding found
 * from their first bytes. SaveInfoToFileVBK writes the mark and the bytes through a temporary
 * file, while ReadContentsSmartVBK finds the encoding, then applies the caller's encoding and line
 * ending wishes. ReadEncodingBitsVBK and ReadRemainderVBK are also tested directly, as a pair that
 * shares one stream. The failure tests look at what is reported and at what is left on disk.
 */
#include "files/FolderItemExtension_TextFiles.h"
#include "platform/Presenter.h"
#include "platform/SystemLog.h"

#include "platform/FolderItemTestFiles.h"
#include "support/TestSupport.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cerrno>

using namespace FolderItemExtension;
using namespace FolderItemTestFiles;
using Encoding = TaggedText::Encoding;

namespace {

// Reads with messages switched off. A failed read is recorded as a test failure but does not stop
// the test, and the text is returned as it stands.
TaggedText read(const QString& path, Encoding encoding = Encoding::None, bool normalise = false, bool utf8 = false)
{
    TaggedText text;
    EXPECT_TRUE(ReadContentsSmartVBK(FolderItem(path), text, encoding, false, normalise, utf8));
    return text;
}

} // namespace

TEST(TextFiles, EveryMarkedEncodingRoundTrips)
{
    TestSupport::TempDir dir;
    // The sample has characters of one, two, three and four bytes in UTF-8. The last one needs a
    // surrogate pair in UTF-16, so treating code units as characters would break it.
    const QString characters = QStringLiteral("Grüße\n日本 \U0001F600");
    struct Case
    {
        Encoding written;
        // The marks are built with an explicit length because the UTF-32 ones contain zero bytes,
        // at which a plain C string would end.
        QByteArray mark;
        // UTF-8 is saved without a mark, so the file does not tell its encoding and reads back as
        // None.
        Encoding readBack;
    };
    const Case cases[] = {
        { Encoding::UTF16LE, QByteArray("\xFF\xFE", 2), Encoding::UTF16LE },
        { Encoding::UTF16BE, QByteArray("\xFE\xFF", 2), Encoding::UTF16BE },
        { Encoding::UTF32LE, QByteArray("\xFF\xFE\x00\x00", 4), Encoding::UTF32LE },
        { Encoding::UTF32BE, QByteArray("\x00\x00\xFE\xFF", 4), Encoding::UTF32BE },
        { Encoding::UTF8, QByteArray(), Encoding::None },
        { Encoding::None, QByteArray(), Encoding::None },
    };
    for (const Case& c : cases) {
        const TaggedText text = c.written == Encoding::None
            ? TaggedText(characters.toUtf8())
            : TaggedText::FromString(characters).ConvertEncoding(c.written);
        FolderItem destination(dir.file("out.txt"));
        ASSERT_TRUE(SaveInfoToFileVBK(destination, text, true));
        EXPECT_EQ(readFile(dir.file("out.txt")), c.mark + text.Bytes());
        EXPECT_EQ(read(dir.file("out.txt")), TaggedText(text.Bytes(), c.readBack));
        // The last argument makes even the unmarked files decode to the same characters.
        EXPECT_EQ(read(dir.file("out.txt"), Encoding::None, false, true).ToString(), characters);
    }

    // UTF-16 without a stated order is held little-endian: its mark says so and it reads back as UTF-16LE.
    const QByteArray littleEndian = TaggedText::FromString("ab").ConvertEncoding(Encoding::UTF16LE).Bytes();
    FolderItem destination(dir.file("utf16.txt"));
    ASSERT_TRUE(SaveInfoToFileVBK(destination, TaggedText(littleEndian, Encoding::UTF16), false));
    EXPECT_EQ(readFile(dir.file("utf16.txt")), QByteArray("\xFF\xFE", 2) + littleEndian);
    EXPECT_EQ(read(dir.file("utf16.txt")), TaggedText(littleEndian, Encoding::UTF16LE));
}

TEST(TextFiles, TheFirstBytesDecideTheEncoding)
{
    struct Case
    {
        QByteArray file;
        Encoding encoding;
        QByteArray text;
    };
    // The UTF-32LE mark FF FE 00 00 begins with the UTF-16LE mark FF FE, so the longer one has to
    // win. Without a mark, a zero in the first byte means big-endian and in the second
    // little-endian, and both bytes stay part of the text. A lone FF is too short for a mark and
    // is kept as text too.
    const Case cases[] = {
        { QByteArray("\xFF\xFE\x00\x00x\x00\x00\x00", 8), Encoding::UTF32LE, QByteArray("x\x00\x00\x00", 4) },
        { QByteArray("\x00\x00\xFE\xFF\x00\x00\x00x", 8), Encoding::UTF32BE, QByteArray("\x00\x00\x00x", 4) },
        { QByteArray("\xFF\xFEx\x00", 4), Encoding::UTF16LE, QByteArray("x\x00", 2) },
        { QByteArray("\xFE\xFF\x00x", 4), Encoding::UTF16BE, QByteArray("\x00x", 2) },
        { QByteArray("\xEF\xBB\xBFok"), Encoding::UTF8, QByteArray("ok") },
        { QByteArray("\x00x", 2), Encoding::UTF16BE, QByteArray("\x00x", 2) },
        { QByteArray("x\x00", 2), Encoding::UTF16LE, QByteArray("x\x00", 2) },
        { QByteArray("\xFF"), Encoding::None, QByteArray("\xFF") },
        { QByteArray(), Encoding::None, QByteArray() },
    };
    for (const Case& c : cases) {
        QBuffer stream;
        stream.setData(c.file);
        stream.open(QIODevice::ReadOnly);
        // This call has to come first: it leaves the stream just behind a mark, or back at the
        // start when there is none, and ReadRemainderVBK goes on from there.
        const Encoding found = ReadEncodingBitsVBK(stream);
        EXPECT_EQ(found, c.encoding) << c.file.toHex().toStdString();
        EXPECT_EQ(ReadRemainderVBK(stream, found), TaggedText(c.text, c.encoding)) << c.file.toHex().toStdString();
    }
}

TEST(TextFiles, TheCallersEncodingAndLineEndingsApplyAfterReading)
{
    TestSupport::TempDir dir;
    // The letter b is written as \x62 because in "\x00b" the compiler would take the b as a
    // further hex digit of the escape.
    writeFile(dir.file("marked"), QByteArray("\xFF\xFE", 2) + QByteArray("a\x00\x62\x00", 4));
    // The caller's encoding only replaces the label. The bytes are not swapped, though the mark
    // said little-endian, and the mark itself is still removed.
    EXPECT_EQ(
        read(dir.file("marked"), Encoding::UTF16BE), TaggedText(QByteArray("a\x00\x62\x00", 4), Encoding::UTF16BE));

    // The pair \r\n has to become one \n, not two, while a lone \r becomes one as well.
    writeFile(dir.file("mixed"), "a\r\nb\rc\nd");
    EXPECT_EQ(read(dir.file("mixed"), Encoding::None, true).Bytes(), "a\nb\nc\nd");
    // In UTF-16LE the pair \r\n is 0D 00 0A 00, so a search for the bytes 0D 0A would miss it. The
    // endings have to be replaced by character.
    const TaggedText wide = TaggedText::FromString("a\r\nb\rc").ConvertEncoding(Encoding::UTF16LE);
    writeFile(dir.file("wide"), QByteArray("\xFF\xFE", 2) + wide.Bytes());
    EXPECT_EQ(read(dir.file("wide"), Encoding::None, true).ToString(), "a\nb\nc");
}

TEST(TextFiles, AFileThatCannotBeReadIsReportedByLogAndAskedForMessage)
{
    TestSupport::TempDir dir;
    const QString expected
        = "The chosen file cannot be read.\n\nReadContentsSmartVBK() failed as the file was not found "
          "or readable.";
    for (const bool showErrors : { false, true }) {
        // A missing file, a nil item and a folder all get the same answer. The log is written in
        // both rounds, and showErrors only adds the message.
        for (const FolderItem& file : { FolderItem(dir.file("missing.txt")), FolderItem(), FolderItem(dir.path()) }) {
            Reports reports;
            // Old content in the output must be cleared on failure, or a caller might take it for
            // the file's text.
            TaggedText text(QByteArray("stale"));
            EXPECT_FALSE(ReadContentsSmartVBK(file, text, Encoding::None, showErrors, true, true));
            EXPECT_TRUE(text.IsEmpty());
            EXPECT_EQ(reports.logged, QStringList { expected });
            EXPECT_EQ(reports.shown, showErrors ? QStringList { expected } : QStringList());
        }
    }
}

TEST(TextFiles, AFailedWriteLeavesTheDestinationAlone)
{
    TestSupport::TempDir dir;
    writeFile(dir.file("report.txt"), "old");
    FolderItem destination(dir.file("report.txt"));
    {
        // No folder to write the temporary file in: silent when errors are not shown.
        FolderItem nowhere(dir.file("missing/report.txt"));
        Reports reports;
        EXPECT_FALSE(SaveInfoToFileVBK(nowhere, TaggedText::FromString("new"), false));
        EXPECT_TRUE(reports.logged.isEmpty());
        EXPECT_TRUE(reports.shown.isEmpty());
        EXPECT_FALSE(SaveInfoToFileVBK(nowhere, TaggedText::FromString("new"), true));
        EXPECT_EQ(reports.shown,
            QStringList { "Failed to save out file content as the temporary folder could not be "
                          "found.\n\nPlease report this error to us." });
    }
    // Covers the two faults below as well as the later rename. The log is compared before the
    // rename fails, so it holds just the two write failures.
    Reports reports;
    for (const auto step : { FolderItemFaults::Step::Create, FolderItemFaults::Step::Write }) {
        Fault diskFull(step, ENOSPC);
        EXPECT_FALSE(SaveInfoToFileVBK(destination, TaggedText::FromString("new"), false));
    }
    // The number and the text are those the system has for ENOSPC, whichever of the two steps
    // failed.
    const QString message = "There was en error writing to the destination file.\n\nError Number: 28\n"
                            "Error Message: No space left on device";
    EXPECT_EQ(reports.logged, QStringList({ message, message }));
    {
        // Written, but not put in place: the text must not stay behind beside the destination either.
        Fault renameFails(FolderItemFaults::Step::Rename, EIO);
        EXPECT_FALSE(SaveInfoToFileVBK(destination, TaggedText::FromString("new"), false));
    }
    EXPECT_EQ(readFile(dir.file("report.txt")), "old");
    // After three failed saves the old file is alone in its folder, with no temporary file next to
    // it.
    EXPECT_EQ(entries(dir.path()), QStringList { "report.txt" });
}
