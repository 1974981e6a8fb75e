// The intake's message on a Wayland session: launches close together tell their counts in the one message, which the
// compositor keeps in front of the main window that each hand-over raises.
#include "WaylandSession.h"

using namespace E2E;

namespace {

class WaylandIntakeMessage : public WaylandSession
{
protected:
    // The program's windows but the main window, front first.
    QList<View> Messages() const
    {
        QList<View> found;
        for (const View& view : AllViews())
            if (!QRegularExpression(kMain).match(view.title).hasMatch())
                found << view;
        return found;
    }
};

} // namespace

TEST_F(WaylandIntakeMessage, LaunchesCloseTogetherTellTheirCountsInOneMessageInFrontOfTheMainWindow)
{
    constexpr int kLaunches = 3;
    QStringList photos;
    for (int index = 0; index < kLaunches; ++index)
        photos << MakePhoto(QStringLiteral("photo-%1.jpg").arg(index), QColor::fromHsv(index * 90, 180, 170));
    const QString damagedFolder = m_account.file(QStringLiteral("damaged"));
    ASSERT_TRUE(QDir().mkpath(damagedFolder));
    ASSERT_TRUE(StartFirstTimeByKeys({ Photos() }));

    QRect told; // where the message lay after the launch before
    for (int launch = 0; launch < kLaunches; ++launch) {
        const QString damaged = damagedFolder + QStringLiteral("/damaged-%1.jpg").arg(launch);
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xFF\xD8\xFF\xE0 cut short");
        file.close();
        QProcess second;
        second.setProcessEnvironment(m_program.processEnvironment());
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        second.start(QStringLiteral(TARNWICK_PROGRAM), { photos[launch], damaged });
        ASSERT_TRUE(second.waitForFinished(TestSupport::kHangGuardMs)) << "launch " << launch << " does not end";
        EXPECT_EQ(second.exitCode(), 0);
        // Told: in a message of its own, or in the one open, which grows by the damaged photo's name.
        ASSERT_TRUE(Desktop::WaitFor([&] {
            const QList<View> messages = Messages();
            return messages.size() > (told.isNull() ? 0 : 1)
                || (!messages.isEmpty() && messages.first().place.height() != told.height());
        })) << "launch "
            << launch << " is not told";
        told = Messages().first().place;
    }

    const QList<View> views = AllViews();
    const QList<View> messages = Messages();
    EXPECT_EQ(messages.size(), 1) << "the launches' counts are told in " << messages.size() << " messages";
    ASSERT_FALSE(views.isEmpty());
    EXPECT_FALSE(QRegularExpression(kMain).match(views.first().title).hasMatch())
        << "the main window is in front of the message";
    desk().Key(QStringLiteral("ctrl+q"));
    ASSERT_TRUE(m_program.waitForFinished(TestSupport::kHangGuardMs)) << "Ctrl+Q does not quit";
}
