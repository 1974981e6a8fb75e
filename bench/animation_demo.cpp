// Moves and resizes a drawn button along an easing curve with the animation kit, leaving a dot where each frame
// put it, for a look under Xvfb. Not a test and not a benchmark.
// Usage: animation_demo [easing] [folder] — with a folder, saves the window early in the move and after it as
// animation-1.png and animation-2.png there, then quits; without one, the button keeps travelling to and fro.
#include "ui/controls/animation/AKCore.h"
#include "ui/controls/animation/AKMoveTask.h"
#include "ui/controls/TexturedButtonVBK.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTimer>

#include <memory>

namespace {

// The window's ground: a dot at the top left of every place the button stood. It looks between the kit's ticks,
// so it sees whole frames (a frame sets the four bounds one after another).
class Trail : public QWidget
{
public:
    using QWidget::QWidget;

    void Watch(const QWidget* button)
    {
        m_button = button;
        auto* look = new QTimer(this);
        connect(look, &QTimer::timeout, this, [this] {
            if (m_points.empty() || m_points.back() != m_button->pos()) {
                m_points.push_back(m_button->pos());
                update();
            }
        });
        look->start(4);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xF4F4F4));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xD03030));
        for (const QPoint& point : m_points)
            p.drawEllipse(point, 3, 3);
    }

private:
    const QWidget* m_button = nullptr;
    std::vector<QPoint> m_points;
};

const AKRect Home = AKCore::CreateRect(240, 20, 23, 110);
const AKRect Away = AKCore::CreateRect(30, 450, 40, 170);

// Runs one trip, then the way back, for as long as the demo runs.
void travel(QWidget* button, int easing, bool again)
{
    auto there = std::make_shared<AKMoveTask>(button, Away, 1.2, easing);
    if (again) {
        auto back = std::make_shared<AKMoveTask>(button, Home, 1.2, easing);
        back->OnCompleteAction = [button, easing](const std::shared_ptr<AKTask>&) { travel(button, easing, true); };
        there->NextTask(back);
    }
    AKCore::Run(there);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int easing = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 29; // easeOutBounce
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    Trail window;
    window.setWindowTitle(QStringLiteral("Animation kit"));
    window.resize(660, 300);
    auto* button = new TexturedButtonVBK(&window);
    AKCore::AKBounds(button, Home);
    button->open();
    button->Caption(QStringLiteral("Start Processing"));
    window.Watch(button);
    window.show();

    QTimer::singleShot(300, [button, easing, folder] { travel(button, easing, folder.isEmpty()); });
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        QTimer::singleShot(300 + 450, [&window, folder] { window.grab().save(folder + "/animation-1.png"); });
        QTimer::singleShot(300 + 1600, [&window, &app, folder] {
            window.grab().save(folder + "/animation-2.png");
            app.quit();
        });
    }
    return app.exec();
}
