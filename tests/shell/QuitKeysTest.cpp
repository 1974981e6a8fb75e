#include "shell/QuitKeys.h"

#include "support/gui/GuiTestKit.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

// A question of its own, its focus in a text field, with no shortcut for the Quit keys: they quit, once, from the
// event loop after the key (never inside it); other keys go on to the field.
TEST(QuitKeys, TheQuitKeysQuitFromAWindowNoShortcutServes)
{
    int quits = 0;
    QuitKeys::Install(QKeySequence(QStringLiteral("Ctrl+Q")), [&quits] { ++quits; });
    QDialog question;
    question.setModal(true);
    auto* field = new QLineEdit(&question);
    GuiTestKit::ShowAndWait(&question);
    field->setFocus();

    QTest::keyClick(field, Qt::Key_W, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Q);
    QTest::keyClick(field, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 0) << "the quit ran inside the key's handling";
    EXPECT_TRUE(GuiTestKit::WaitFor([&] { return quits > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(field->text(), QStringLiteral("q"));
    QuitKeys::Install({}, {});
}
