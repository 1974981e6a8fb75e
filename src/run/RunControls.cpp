/*
 * Makes the labels and push buttons of the run windows, each a child of the window passed in and
 * set at a fixed rectangle, so no layout moves them.
 */
#include "run/RunControls.h"

#include "graphics/Graphics.h"
#include "graphics/ui/PlainLabel.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace RunControls {

QLabel* Label(QWidget* parent, const QRect& place, const QString& text, bool small, bool wrap)
{
    auto* label = new PlainLabel(text, parent);
    label->setGeometry(place);
    label->setWordWrap(wrap);
    // A QLabel centres its text vertically by itself; a caller that wants another alignment sets
    // it afterwards, as the progress sheet does for its times.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    if (small) {
        label->setFont(Graphics::SmallSystemFont());
        label->setProperty("TextFont", QStringLiteral("SmallSystem"));
    }
    return label;
}

QPushButton* Button(QWidget* parent, const QRect& place, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setGeometry(place);
    button->setAutoDefault(false);
    return button;
}

} // namespace RunControls
