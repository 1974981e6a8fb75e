// The list's thumbnails as a person's machine holds them: on a disk even where the temporary folder is held in
// memory or missing, given back when their rows go, read again after a disk error, and made again when a listed photo
// is changed.
#include "ProgramEndToEnd.h"

#include <QDirIterator>
#include <QFileInfo>

#include <functional>

#include <sys/stat.h>

using namespace E2E;

namespace {

// The list's rows in the main window's content's coordinates.
constexpr int kListTop = 300;
constexpr int kListWidth = 195;
constexpr int kRowHeight = 46;

QRect rowArea(int row)
{
    return QRect(0, kListTop + row * kRowHeight, kListWidth, kRowHeight);
}

// The files without a name that the process holds open in `folder` (the kernel names them "#<inode> (deleted)").
QStringList unnamedFilesIn(qint64 pid, const QString& folder)
{
    QStringList found;
    QDirIterator descriptors(QStringLiteral("/proc/%1/fd").arg(pid), QDir::Files | QDir::System);
    while (descriptors.hasNext()) {
        const QString descriptor = descriptors.next();
        const QString target = QFile::symLinkTarget(descriptor);
        if (target.startsWith(folder + u'/') && target.endsWith(QStringLiteral(" (deleted)")))
            found << descriptor;
    }
    return found;
}

// Whether the row shows a green thumbnail (a photo of Qt::darkGreen) at its left.
bool showsGreen(const QImage& row)
{
    for (int y = 0; y < row.height(); ++y)
        for (int x = 0; x < kRowHeight; ++x)
            if (const QColor colour = row.pixelColor(x, y); colour.green() > 100 && colour.red() < 40)
                return true;
    return false;
}

qint64 allocatedBytes(const QString& descriptor)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(descriptor).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : -1;
}

} // namespace

TEST_F(ProgramEndToEnd, WhereTheTemporaryFolderIsInMemoryTheThumbnailsGoToTheCacheFolderAndGoWithTheirRows)
{
    const QString temporary = m_account.file(QStringLiteral("tmp"));
    QDir().mkpath(temporary);
    if (!tmpfsAllowed(temporary))
        GTEST_SKIP() << "this machine refuses user and mount namespaces (unshare -rm with a tmpfs), so no temporary "
                        "folder in memory can be made here";
    QStringList photos;
    const QString detailed = MakeDetailedPhoto(QStringLiteral("detailed.jpg"), { 320, 240 });
    for (int index = 0; index < 60; ++index) {
        photos << Photos() + QStringLiteral("/photo-%1.jpg").arg(index, 2, 10, QLatin1Char('0'));
        QFile::copy(detailed, photos.back());
    }
    QFile::remove(detailed);
    ProgramEnvironment[QStringLiteral("TMPDIR")] = temporary;
    const QString tarnwick = Program;
    Program = QStringLiteral("unshare");
    const QString main = StartFirstTime(onATmpfs(temporary, QStringLiteral("size=64m"), tarnwick, photos));
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the photos are never all added";

    const QString cache = m_account.file(QStringLiteral("cache/com.velbrooksw.Tarnwick"));
    const QStringList stores = unnamedFilesIn(m_program.processId(), cache);
    ASSERT_EQ(stores.size(), 1) << "the thumbnails are not kept in the cache folder; in the temporary folder: "
                                << unnamedFilesIn(m_program.processId(), temporary).join(u' ').toStdString();
    EXPECT_TRUE(unnamedFilesIn(m_program.processId(), temporary).isEmpty());
    const qint64 listed = allocatedBytes(stores[0]);
    EXPECT_GT(listed, 60 * 1024) << "the thumbnails are not in the store";

    const QPoint first = InMain(main, rowArea(0)).center();
    desk().Click(main, first.x(), first.y());
    desk().Key(QStringLiteral("ctrl+a"));
    desk().Key(QStringLiteral("Delete"));
    EXPECT_TRUE(Desktop::WaitFor([&] { return allocatedBytes(stores[0]) == 0; }))
        << "the rows are gone, their thumbnails still take " << allocatedBytes(stores[0]) << " bytes of " << listed;
    Quit(main);
    EXPECT_EQ(entries(cache), QStringList()) << "the program left files in the cache folder";
}

TEST_F(ProgramEndToEnd, WhereTheTemporaryFolderIsMissingThePhotosAreListedWithTheirThumbnailsInTheCacheFolder)
{
    ProgramEnvironment[QStringLiteral("TMPDIR")] = m_account.file(QStringLiteral("missing"));
    const QString main = StartFirstTime({ MakePhoto(QStringLiteral("a.jpg"), Qt::darkGreen) });
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the photo is never added";
    EXPECT_TRUE(Desktop::WaitFor([&] { return showsGreen(desk().Shot(main).copy(InMain(main, rowArea(0)))); }))
        << "the photo is not listed with its thumbnail";
    EXPECT_EQ(
        unnamedFilesIn(m_program.processId(), m_account.file(QStringLiteral("cache/com.velbrooksw.Tarnwick"))).size(),
        1)
        << "the thumbnails are not kept in the cache folder";
    Quit(main);
}

// Rows a, b, c; a's photo is then changed to c's (under its own name), and `readAgain` has the program read it.
// a's row then shows c's thumbnail and size.
class ChangedPhotoRow : public ProgramEndToEnd
{
protected:
    void ExpectMadeAgain(const std::function<void(const QString& main)>& readAgain)
    {
        const QString changing = MakePhoto(QStringLiteral("a.jpg"), Qt::darkRed, { 320, 240 });
        MakePhoto(QStringLiteral("b.jpg"), Qt::darkBlue, { 320, 240 });
        const QString changedTo = MakePhoto(QStringLiteral("c.jpg"), Qt::darkGreen, { 200, 300 });
        const QString main = StartFirstTime({ Photos() });
        ASSERT_FALSE(main.isEmpty());
        ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the photos are never all added";
        // b selected: its file is the one the preview reads.
        ClickRow(main, 1);
        QFile::remove(changing);
        ASSERT_TRUE(QFile::copy(changedTo, changing));

        ASSERT_NO_FATAL_FAILURE(readAgain(main));
        ASSERT_TRUE(Desktop::WaitFor([&] { return showsGreen(desk().Shot(main).copy(InMain(main, rowArea(0)))); }))
            << "the changed photo's row still shows its old thumbnail";
        // With b selected, a's row is c's but for the name: the same thumbnail, type and size. The name is the first
        // of the three lines centred in the row, so the size, the last, lies in the row's lower half whatever the
        // font.
        ClickRow(main, 1);
        const auto lowerHalf = [&](int row) {
            const QRect area = InMain(main, rowArea(row));
            return area.adjusted(0, area.height() / 2, 0, 0);
        };
        EXPECT_TRUE(Desktop::WaitFor([&] {
            const QImage shot = desk().Shot(main);
            return shot.copy(lowerHalf(0)) == shot.copy(lowerHalf(2));
        })) << "the changed photo's row does not show its new size";
        Quit(main);
    }

    void ClickRow(const QString& main, int row)
    {
        const QPoint at = InMain(main, rowArea(row)).center();
        desk().Click(main, at.x(), at.y());
    }
};

TEST_F(ChangedPhotoRow, IsMadeAgainOnceThePreviewReadsThePhoto)
{
    ExpectMadeAgain([&](const QString& main) { ClickRow(main, 0); });
}

TEST_F(ChangedPhotoRow, IsMadeAgainOnceARunHasReadThePhoto)
{
    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);
    ExpectMadeAgain([&](const QString& main) {
        Process(main, out);
        ASSERT_TRUE(desk().WaitNoWindow(kProgress)) << "the run does not end";
    });
}

TEST_F(ProgramEndToEnd, RowsDrawnWhileTheirThumbnailsCouldNotBeReadShowThemWhenDrawnAgain)
{
    const QString temporary = m_account.file(QStringLiteral("tmp"));
    QDir().mkpath(temporary);
    // The disk under the temporary folder fails its reads while this file is there.
    const QString failing = m_account.file(QStringLiteral("reads-fail"));
    ASSERT_TRUE(QFile(failing).open(QIODevice::WriteOnly));
    if (!OnAFailingDisk(temporary, QStringLiteral("pread")))
        GTEST_SKIP() << "this machine will not preload the failing disk into the program";
    ProgramEnvironment[QStringLiteral("TARNWICK_FAILING_WHILE")] = failing;
    ProgramEnvironment[QStringLiteral("TMPDIR")] = temporary;
    const QString log = ProgramErrorFile = m_account.file(QStringLiteral("stderr.log"));
    MakePhoto(QStringLiteral("a.jpg"), Qt::darkGreen);
    MakePhoto(QStringLiteral("b.jpg"), Qt::darkBlue);
    const QString main = StartFirstTime({ Photos() });
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the photos are never all added";
    const QRect first = InMain(main, rowArea(0));
    ASSERT_FALSE(showsGreen(desk().Shot(main).copy(first))) << "the thumbnail was read from a failing disk";

    // The disk works again: the row drawn again (selected) shows its thumbnail.
    QFile::remove(failing);
    desk().Click(main, first.center().x(), first.center().y());
    EXPECT_TRUE(Desktop::WaitFor([&] { return showsGreen(desk().Shot(main).copy(first)); }))
        << "the row stays blank after reads work again";
    Quit(main);
    QFile written(log);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(written.readAll()).split(u'\n');
    const QStringList told = lines.filter(QStringLiteral("thumbnails could not be read"));
    ASSERT_EQ(told.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(told[0].endsWith(QStringLiteral(": Input/output error"))) << told[0].toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("corrupted")), QStringList());
}
