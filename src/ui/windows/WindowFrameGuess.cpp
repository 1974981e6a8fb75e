#include "ui/windows/WindowFrameGuess.h"

#include <QCoreApplication>

WindowFrameGuess::WindowFrameGuess(QCoreApplication& app)
    : QObject(&app)
{
}

// Children keep the order they were made in: the newest guess is the one a Fresh made last.
WindowFrameGuess& WindowFrameGuess::Of(QCoreApplication& app)
{
    const QList<WindowFrameGuess*> guesses = app.findChildren<WindowFrameGuess*>(Qt::FindDirectChildrenOnly);
    return guesses.isEmpty() ? *new WindowFrameGuess(app) : *guesses.last();
}

WindowFrameGuess::Fresh::Fresh(QCoreApplication& app)
    : m_guess(new WindowFrameGuess(app))
{
}

WindowFrameGuess::Fresh::~Fresh()
{
    delete m_guess;
}
