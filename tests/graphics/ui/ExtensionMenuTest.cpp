/*
 * Checks the helpers that build QMenu entries: separators, filled items and their icons. Each call
 * adds to a menu, and the tests then read the outcome from the QAction, where the index and the
 * auto-enable flag are kept as dynamic properties. A null menu raises NilObjectException, while a
 * null icon is allowed.
 */
#include "graphics/ui/ExtensionMenu.h"
#include "graphics/PictureVBK.h"
#include "platform/Exceptions.h"
#include "platform/PictureFixtures.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

using namespace ExtensionMenu;

TEST(ExtensionMenu, SeparatorIsOneDisabledItemThatDoesNotEnableItself)
{
    QMenu menu;
    QAction* item = AddSeparatorVBK(&menu);
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions().first(), item);
    EXPECT_TRUE(item->text().isEmpty()) << "a separator's text is drawn beside its line";
    EXPECT_TRUE(item->isSeparator());
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(item->property(kAutoEnableProperty).toBool());
    EXPECT_THROW(AddSeparatorVBK(nullptr), NilObjectException);
}

TEST(ExtensionMenu, AppendFillsTheItem)
{
    QMenu menu;
    QAction* plain = AppendVBK(&menu, "Open", 42, true, nullptr, false, "", true, -1);
    EXPECT_EQ(plain->text(), "Open");
    EXPECT_EQ(plain->data().toInt(), 42);
    EXPECT_TRUE(plain->isEnabled());
    EXPECT_FALSE(plain->isChecked());
    EXPECT_TRUE(plain->icon().isNull());
    EXPECT_FALSE(plain->property(kIndexProperty).isValid()); // -1 leaves the index alone
    EXPECT_TRUE(plain->property(kAutoEnableProperty).toBool());

    const PictureVBK icon(PictureFixtures::Pattern(16, 16), nullptr);
    QAction* full = AppendVBK(&menu, "Preset", "uid", false, &icon, true, "PresetItem", false, 0);
    // An index of 0 is stored like any other, so only the -1 above may be taken as no index.
    EXPECT_EQ(full->property(kIndexProperty).toInt(), 0);
    EXPECT_TRUE(full->isChecked());
    EXPECT_FALSE(full->isEnabled());
    EXPECT_EQ(full->objectName(), "PresetItem");
    EXPECT_FALSE(full->icon().isNull());
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions().last(), full);
    // The menu is the action's parent and so deletes it; the test must not.
    EXPECT_EQ(full->parent(), &menu);

    EXPECT_THROW(AppendVBK(nullptr, "x", {}, true, nullptr, false, "", true, -1), NilObjectException);
}

TEST(ExtensionMenu, IconComesFromTheOneXMemberAndNilRemovesIt)
{
    QMenu menu;
    PictureVBK pair(PictureFixtures::Pattern(8, 8), nullptr);
    QAction* item = AppendWithTypeVBK(&menu, new QAction, "Item", {}, true, &pair, false, "", true, -1);
    // The pair also holds a 2x member, made at 16 x 16, so a size of 8 x 8 shows which member was
    // used.
    EXPECT_EQ(item->icon().availableSizes().value(0), QSize(8, 8));
    IconVBK(item, nullptr);
    EXPECT_TRUE(item->icon().isNull());
    // The pair itself is still given, but without its 1x member there is no icon, and the 2x
    // member does not stand in.
    pair.Pic = nullptr;
    QAction* second = AppendVBK(&menu, "Second", {}, true, &pair, false, "", true, -1);
    EXPECT_TRUE(second->icon().isNull());
}
