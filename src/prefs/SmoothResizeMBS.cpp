#include "prefs/SmoothResizeMBS.h"

#include <QVariantAnimation>
#include <QWidget>

namespace {

constexpr int kDurationMs = 150;

Seam<std::optional<int>>& durationSeam()
{
    static Seam<std::optional<int>> seam;
    return seam;
}

} // namespace

ScopedResizeDuration::ScopedResizeDuration(int milliseconds)
    : Scoped(durationSeam(), milliseconds)
{
}

void SmoothResizeMBS(QWidget* window, int width, int height, std::function<void()> done)
{
    const QSize target(width, height);
    const int duration = durationSeam().Get().value_or(kDurationMs);
    if (duration <= 0 || window->size() == target) {
        window->setFixedSize(target);
        if (done)
            done();
        return;
    }
    // A resize still running gives way to the new one; what it would have run when done is dropped.
    if (auto* running
        = window->findChild<QVariantAnimation*>(QStringLiteral("SmoothResizeMBS"), Qt::FindDirectChildrenOnly))
        delete running;
    auto* animation = new QVariantAnimation(window);
    animation->setObjectName(QStringLiteral("SmoothResizeMBS"));
    animation->setDuration(duration);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setStartValue(window->size());
    animation->setEndValue(target);
    // The animation is the window's child: it goes with the window, and its handlers with it.
    QObject::connect(animation, &QVariantAnimation::valueChanged, window,
        [window](const QVariant& size) { window->setFixedSize(size.toSize()); });
    QObject::connect(animation, &QVariantAnimation::finished, window, [window, target, done] {
        window->setFixedSize(target);
        if (done)
            done();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
