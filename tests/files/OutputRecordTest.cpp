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

#include <sys/stat.h>
#include <utime.h>

namespace {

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

    // A finished file written beside `name` in the folder, then put in place as an output.
    bool placeOutput(const QString& name, const QByteArray& bytes = "picture")
    {
        const QString staged = dir.file(QStringLiteral(".staged-") + name);
        ImageFixtures::WriteBytes(staged, bytes);
        FolderItem temporary(staged);
        return OutputRecord::PlaceOutput(temporary, FolderItem(dir.file(name)), false);
    }

    bool ours(const QString& name) const { return OutputRecord::IsOurOutput(FolderItem(dir.file(name))); }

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

    ImageFixtures::WriteBytes(record, "not a line\n1 2\n\xff\xfe garbage\n");
    ASSERT_TRUE(placeOutput(QStringLiteral("after.jpg")));
    EXPECT_TRUE(ours(QStringLiteral("after.jpg")));
}

// The record is cut to its newest lines once it has grown past its bound, and still knows the newest outputs.
TEST_F(OutputsRecorded, StaysBoundedAndKeepsTheNewest)
{
    ASSERT_TRUE(placeOutput(QStringLiteral("older.jpg")));
    const QByteArray filler = QByteArray("ffff ffffffff 1234 17a2b3c4d5e6f708\n").repeated(4 * 1024 * 1024 / 36 + 1);
    QFile record(OutputRecord::RecordPath());
    ASSERT_TRUE(record.open(QIODevice::Append));
    record.write(filler);
    record.close();

    ASSERT_TRUE(placeOutput(QStringLiteral("newest.jpg")));
    EXPECT_LE(QFileInfo(OutputRecord::RecordPath()).size(), 2 * 1024 * 1024);
    EXPECT_TRUE(ours(QStringLiteral("newest.jpg")));
    EXPECT_FALSE(ours(QStringLiteral("older.jpg"))) << "the oldest line outlived the cut";
}
