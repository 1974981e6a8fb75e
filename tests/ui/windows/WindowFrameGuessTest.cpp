/*
 * Checks that a fresh frame guess replaces the application's own within a scope and that the same
 * object returns afterwards.
 */
#include "ui/windows/WindowFrameGuess.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

TEST(WindowFrameGuess, AFreshGuessGivesBackTheOneBefore)
{
    WindowFrameGuess& before = WindowFrameGuess::Of(*qApp);
    const QMargins kept = before.Frame();
    {
        const WindowFrameGuess::Fresh fresh(*qApp);
        WindowFrameGuess& guess = WindowFrameGuess::Of(*qApp);
        EXPECT_NE(&guess, &before);
        EXPECT_EQ(guess.Frame(), QMargins());
        // Differs from the kept frame, so a value leaking out of the scope would show.
        guess.Seen(kept + QMargins(3, 30, 3, 7));
    }
    EXPECT_EQ(&WindowFrameGuess::Of(*qApp), &before);
    EXPECT_EQ(WindowFrameGuess::Of(*qApp).Frame(), kept) << "a test's frame guess outlives it";
}

} // namespace
