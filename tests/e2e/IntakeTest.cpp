// Photos handed to the running program are all part of a run started while they are still being read.
#include "ProgramEndToEnd.h"

using namespace E2E;

namespace {

// Whether the busy wheel shows in the main window's picture: any pixel of its place off the bar's plain background.
bool busyWheelShows(const QImage& shot, const QRect& place)
{
    const QImage wheel = shot.copy(place);
    const QRgb background = shot.pixel(place.left() - 4, place.center().y());
    for (int y = 0; y < wheel.height(); ++y)
        for (int x = 0; x < wheel.width(); ++x)
            if (wheel.pixel(x, y) != background)
                return true;
    return false;
}

} // namespace

TEST_F(ProgramEndToEnd, StartProcessingAtOnceAfterAHandOverProcessesEveryPhoto)
{
    // Enough photos that reading them outlasts the destination chooser, small so that the run is quick.
    constexpr int kCount = 1000;
    const QSize size(160, 120);
    const QString main = StartFirstTime({});
    ASSERT_FALSE(main.isEmpty());
    QStringList photos;
    QStringList expected;
    for (int index = 0; index < kCount; ++index) {
        const QString name = QStringLiteral("photo-%1.jpg").arg(index, 4, 10, QLatin1Char('0'));
        photos << MakePhoto(name, QColor::fromHsv(index % 360, 180, 170), size);
        expected << name;
    }
    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);

    // A second launch hands the photos to the running program and ends; Start Processing follows at once.
    QProcess handOver;
    handOver.setProcessEnvironment(m_program.processEnvironment());
    handOver.setWorkingDirectory(Photos());
    handOver.start(QStringLiteral(TARNWICK_PROGRAM), photos);
    ASSERT_TRUE(handOver.waitForFinished(TestSupport::kHangGuardMs));
    ASSERT_EQ(handOver.exitCode(), 0);
    ASSERT_TRUE(Desktop::WaitFor([&] {
        return busyWheelShows(desk().Shot(main), InMain(main, MainContent::kBusyWheel));
    })) << "the photos never arrive";
    ASSERT_NO_FATAL_FAILURE(Process(main, out));

    ASSERT_TRUE(Desktop::WaitFor([&] { return !entries(out).isEmpty() && !desk().HasWindow(kProgress); })) << "no run";
    ASSERT_EQ(entries(out).size(), kCount) << "the run did not take every photo handed over";
    EXPECT_EQ(entries(out), expected);
    expectWholePhotos(out, expected, size);
    Quit(main);
}

// /proc holds files that read on without end (/proc/<pid>/pagemap): adding it ends soon with nothing added, and the
// program quits.
TEST_F(ProgramEndToEnd, AddingProcEndsAndTheProgramStillQuits)
{
    const QString main = StartFirstTime({ QStringLiteral("/proc") });
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the intake reads on";
    EXPECT_FALSE(busyWheelShows(desk().Shot(main), InMain(main, MainContent::kBusyWheel)));
    Quit(main);
}
