// A preset as the preference file holds it, through the built program: the values the settings give a meaning of
// their own keep it in a run, and the file keeps what it held.
#include "ProgramEndToEnd.h"

#include <QImageReader>

using namespace E2E;

namespace {

QSize storedPhotoSize(const QString& path)
{
    return QImageReader(path).size();
}

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Both sides of the scaling in pixels stored as -1, "not given": a 400 x 300 photo comes out 400 x 300 (it came out
// 1 x 1, the -1 taken as 0 pixels). After the quit the preference file still holds the -1s.
TEST_F(ProgramEndToEnd, AStoredScaleSideOfMinusOneIsNotGivenAndStaysStored)
{
    QFile prefs(PrefsFile());
    ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
    prefs.write(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>DefaultPreset</key><dict>"
        "<key>ScaleMode</key><integer>2</integer>"
        "<key>ScaleWidthEnabled</key><true/><key>ScaleNewWidth</key><integer>-1</integer>"
        "<key>ScaleHeightEnabled</key><true/><key>ScaleNewHeight</key><integer>-1</integer>"
        "</dict></dict></plist>\n");
    prefs.close();
    const QString main = StartFirstTime({ MakePhoto(QStringLiteral("photo.jpg"), Qt::darkCyan, { 400, 300 }) });
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the photo is never added";
    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);

    ASSERT_NO_FATAL_FAILURE(Process(main, out));
    const QString output = out + QStringLiteral("/photo.jpg");
    ASSERT_TRUE(Desktop::WaitFor([&] { return QFile::exists(output) && !desk().HasWindow(kProgress); }))
        << entries(out).join(u' ').toStdString();
    const QSize size = storedPhotoSize(output);
    EXPECT_EQ(size, QSize(400, 300)) << size.width() << " x " << size.height();
    Quit(main);

    const QString stored = readAll(PrefsFile());
    // Written again at the quit: every field of the preset, not only the five of the hand-made file.
    EXPECT_TRUE(stored.contains(QStringLiteral("<key>SharpenSigma</key>"))) << stored.toStdString();
    for (const char* key : { "ScaleNewWidth", "ScaleNewHeight" })
        EXPECT_TRUE(QRegularExpression(QStringLiteral("<key>%1</key>\\s*<integer>-1</integer>").arg(QLatin1String(key)))
                        .match(stored)
                        .hasMatch())
            << key << " is not kept as stored:\n"
            << stored.toStdString();
}
