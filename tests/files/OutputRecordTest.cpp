// The record of the outputs written: what it recognises as ours, what it does not, and that a record it cannot use
// never stops a file from being put in place.
#include "files/OutputRecord.h"

#include "support/ImageFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <utime.h>

namespace {

// The record's line of an output of no source: its device, inode, size and modification time in hexadecimal.
QByteArray lineOf(const QString& output)
{
    struct stat st;
    if (::stat(QFile::encodeName(output).constData(), &st) != 0)
        return {};
    return QByteArray::number(quint64(st.st_dev), 16) + ' ' + QByteArray::number(quint64(st.st_ino), 16) + ' '
        + QByteArray::number(qint64(st.st_size), 16) + ' '
        + QByteArray::number(qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec, 16) + '\n';
}

class OutputsRecorded : public ::testing::Test
{
protected:
    void SetUp() override { forgetRecord(); }
    void TearDown() override { forgetRecord(); }

    static void forgetRecord()
    {
        const QString record = OutputRecord::RecordPath();
        if (QFileInfo(record).isDir())
            QDir(record).removeRecursively();
        else
            QFile::remove(record);
    }

    // A finished file written beside `name` in the folder, then put in place as an output made from `source`.
    bool placeOutput(const QString& name, const QByteArray& bytes = "picture", const FolderItem& source = {})
    {
        const QString staged = dir.file(QStringLiteral(".staged-") + name);
        ImageFixtures::WriteBytes(staged, bytes);
        FolderItem temporary(staged);
        const OutputRecord::MadeFrom madeFrom(source ? OutputRecord::SourceKeyOf(source) : std::nullopt);
        return OutputRecord::PlaceOutput(temporary, FolderItem(dir.file(name)), false);
    }

    OutputRecord::Written written(const QString& name, const FolderItem& source = {}) const
    {
        return OutputRecord::Snapshot().Of(FolderItem(dir.file(name)), OutputRecord::SourceKeyOf(source));
    }

    bool ours(const QString& name) const { return written(name) != OutputRecord::Written::NotOurs; }

    TestSupport::TempDir dir;
};

} // namespace

TEST_F(OutputsRecorded, LivesInTheStateFolder)
{
    EXPECT_EQ(OutputRecord::RecordPath(),
        qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/com.velbrooksw.Tarnwick/Outputs"));
    ASSERT_TRUE(placeOutput(QStringLiteral("a.jpg")));
    EXPECT_EQ(QFileInfo(OutputRecord::RecordPath()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
        QFileDevice::Permissions());
    QFile record(OutputRecord::RecordPath());
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    EXPECT_EQ(record.readAll(), lineOf(dir.file("a.jpg")));
}

// Ours: an output put in place, also after it was renamed. Not ours: a file only written, a copy, another photo at
// the name of an output deleted since, and an output another program changed (its size, or only its time).
TEST_F(OutputsRecorded, AnOutputIsOursUntilAnotherProgramChangesIt)
{
    for (const char* name : { "kept.jpg", "renamed.jpg", "grown.jpg", "touched.jpg", "deleted.jpg" })
        ASSERT_TRUE(placeOutput(QString::fromLatin1(name))) << name;
    ImageFixtures::WriteBytes(dir.file("photo.jpg"), "picture");
    ASSERT_TRUE(QFile::copy(dir.file("kept.jpg"), dir.file("copy.jpg")));
    ASSERT_TRUE(QFile::rename(dir.file("renamed.jpg"), dir.file("moved.jpg")));
    QFile grown(dir.file("grown.jpg"));
    ASSERT_TRUE(grown.open(QIODevice::Append));
    grown.write("!");
    grown.close();
    const struct utimbuf earlier
    {
        1'000'000'000, 1'000'000'000
    };
    ASSERT_EQ(::utime(QFile::encodeName(dir.file("touched.jpg")).constData(), &earlier), 0);
    ASSERT_TRUE(QFile::remove(dir.file("deleted.jpg")));
    ImageFixtures::WriteBytes(dir.file("deleted.jpg"), "another picture");

    const struct
    {
        const char* name;
        bool ours;
    } cases[] = {
        { "kept.jpg", true },
        { "moved.jpg", true },
        { "photo.jpg", false },
        { "copy.jpg", false },
        { "grown.jpg", false },
        { "touched.jpg", false },
        { "deleted.jpg", false },
        { "missing.jpg", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ours(QString::fromLatin1(c.name)), c.ours) << c.name;
}

// A record that cannot be read or written means "not ours"; the output is put in place all the same, and a
// record made of nonsense is read past.
TEST_F(OutputsRecorded, ARecordItCannotUseNeverStopsAnOutput)
{
    const QString record = OutputRecord::RecordPath();
    QDir().mkpath(QFileInfo(record).path());
    const struct
    {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        { "a folder", [&] { QDir().mkpath(record); } },
        { "a FIFO", [&] { ::mkfifo(QFile::encodeName(record).constData(), 0600); } },
        { "a link", [&] { QFile::link(dir.file("elsewhere"), record); } },
    };
    int index = 0;
    for (const auto& c : cases) {
        forgetRecord();
        c.make();
        const QString name = QStringLiteral("out-%1.jpg").arg(index++);
        EXPECT_TRUE(placeOutput(name)) << c.what;
        EXPECT_TRUE(QFile::exists(dir.file(name))) << c.what;
        EXPECT_FALSE(ours(name)) << c.what;
    }
    EXPECT_FALSE(QFile::exists(dir.file("elsewhere"))) << "the record was written through a link";
    forgetRecord();

    ImageFixtures::WriteBytes(record, "not a line\n1 2\n\xff\xfe garbage\n1 2 3 4 5 6\n1 2 3 4 zz\n1 2 3 4 \n");
    ASSERT_TRUE(placeOutput(QStringLiteral("after.jpg")));
    EXPECT_TRUE(ours(QStringLiteral("after.jpg")));
}

// The record is cut to its newest lines once it has grown past its bound, and still knows the newest outputs: at
// least the newest 40,000, each with its source.
TEST_F(OutputsRecorded, StaysBoundedAndKeepsTheNewest)
{
    ASSERT_TRUE(placeOutput(QStringLiteral("older.jpg")));
    const QByteArray line("fd01 1a2b3c4 12345 17a2b3c4d5e6f708 0123456789abcdef\n");
    const QByteArray filler = line.repeated(5 * 1024 * 1024 / line.size() + 1);
    QFile record(OutputRecord::RecordPath());
    ASSERT_TRUE(record.open(QIODevice::Append));
    record.write(filler);
    record.close();

    ASSERT_TRUE(placeOutput(QStringLiteral("newest.jpg")));
    EXPECT_LE(QFileInfo(OutputRecord::RecordPath()).size(), 5 * 1024 * 1024 / 2);
    EXPECT_GE(ImageFixtures::ReadBytes(OutputRecord::RecordPath()).count('\n'), 40'000);
    EXPECT_TRUE(ours(QStringLiteral("newest.jpg")));
    EXPECT_FALSE(ours(QStringLiteral("older.jpg"))) << "the oldest line outlived the cut";
}

// An output is of the source it was made from while that source is unchanged: not of another photo of the same name,
// nor of the same path once the photo there was edited or touched, nor of any source when its line comes from an
// earlier version of the record (no source in it) or when it was made from a source that could not be looked at.
TEST_F(OutputsRecorded, AnOutputIsOfItsOwnSourceOnly)
{
    using OutputRecord::Written;
    const TestSupport::TempDir photos;
    QDir().mkpath(photos.file("day1"));
    QDir().mkpath(photos.file("day2"));
    const auto photo = [&](const char* name, const QByteArray& bytes) {
        ImageFixtures::WriteBytes(photos.file(name), bytes);
        return FolderItem(photos.file(name));
    };
    const FolderItem day1 = photo("day1/IMG_0001.jpg", "the first day's photo");
    const FolderItem day2 = photo("day2/IMG_0001.jpg", "the second day's photo");
    const FolderItem edited = photo("edited.jpg", "a photo");
    const FolderItem touched = photo("touched.jpg", "a photo");
    const FolderItem missing(photos.file("missing.jpg"));
    ASSERT_TRUE(placeOutput(QStringLiteral("IMG_0001.jpg"), "output 1", day1));
    ASSERT_TRUE(placeOutput(QStringLiteral("edited.jpg"), "output 2", edited));
    ASSERT_TRUE(placeOutput(QStringLiteral("touched.jpg"), "output 3", touched));
    ASSERT_TRUE(placeOutput(QStringLiteral("unknown.jpg"), "output 4", missing));
    ImageFixtures::WriteBytes(photos.file("edited.jpg"), "a photo, edited");
    const struct utimbuf earlier
    {
        1'000'000'000, 1'000'000'000
    };
    ASSERT_EQ(::utime(QFile::encodeName(photos.file("touched.jpg")).constData(), &earlier), 0);

    // A line as an earlier version wrote it: the output's device, inode, size and time, no source.
    ImageFixtures::WriteBytes(dir.file("older.jpg"), "output 5");
    QFile record(OutputRecord::RecordPath());
    ASSERT_TRUE(record.open(QIODevice::Append));
    record.write(lineOf(dir.file("older.jpg")));
    record.close();

    const struct
    {
        const char* output;
        FolderItem source;
        Written written;
    } cases[] = {
        { "IMG_0001.jpg", day1, Written::FromThisSource },
        { "IMG_0001.jpg", day2, Written::FromAnotherSource },
        { "IMG_0001.jpg", missing, Written::FromAnotherSource },
        { "edited.jpg", edited, Written::FromAnotherSource },
        { "touched.jpg", touched, Written::FromAnotherSource },
        { "unknown.jpg", missing, Written::FromAnotherSource },
        { "older.jpg", day1, Written::FromAnotherSource },
        { "nothing.jpg", day1, Written::NotOurs },
    };
    for (const auto& c : cases)
        EXPECT_EQ(written(QString::fromLatin1(c.output), c.source), c.written)
            << c.output << " of " << qPrintable(c.source.NativePath());
    // An output recorded after the earlier version's line is read as well.
    ASSERT_TRUE(placeOutput(QStringLiteral("after.jpg"), "output 6", day2));
    EXPECT_EQ(written(QStringLiteral("after.jpg"), day2), Written::FromThisSource);
}
