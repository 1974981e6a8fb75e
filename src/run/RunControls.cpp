#include "run/RunControls.h"

#include "graphics/Graphics.h"
#include "graphics/ui/PlainLabel.h"
#include "shell/menuMain.h"

#include <QAction>
#include <QApplication>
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

void AddQuitShortcut(QWidget* window)
{
    const QString quitItem = QStringLiteral("FileQuit");
    const QAction* quit = menuMain::Instance().Item(quitItem);
    if (!quit)
        return;
    auto* action = new QAction(window);
    action->setShortcut(quit->shortcut());
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, window, [quitItem] { menuMain::Instance().Perform(quitItem); });
    window->addAction(action);
}

} // namespace RunControls
