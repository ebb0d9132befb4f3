/*
 * Drives the debug menu by tapping its buttons and checks the save tables behind it. openMenu puts
 * the menu on an empty screen and keeps it in a member that dialog() and runAction() read, so it
 * has to run first. runAction covers the entries that ask for confirmation, the unlocks and the
 * deletion: it taps, answers and waits until the dialog has gone. Stage jump, level and gold open
 * popups of their own, so their tests tap the buttons directly. Results are read back through
 * owned() and the user data controller.
 */
#include "game/scenes/retired/DebugPopupLayer.h"

#include "RetiredTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "game/data/InventoryArtsController.h"
#include "game/scenes/retired/StageUnlockLayer.h"
#include "game/scenes/side/TextEditPopupLayer.h"

#include <algorithm>
#include <set>

namespace {

// Positions in getMenuButtons(), whose order the first test pins by title. Moving a button in the
// menu means changing this list too, or the tests press the wrong action.
enum MenuButton {
    kDeleteAll = 0,
    kStageJump = 1,
    kLevel = 2,
    kGold = 3,
    kUnlockItems = 4,
    kUnlockSkills = 5
};

class DebugPopupLayerTest : public RetiredTest {
protected:
    DebugPopupLayer* openMenu() {
        engine::Scene* scene = emptyScreen();
        menu = DebugPopupLayer::create();
        scene->addChild(menu, 1000);
        driver.step();
        return menu;
    }

    // Gives null both when no such child exists and when it is of another type, so it also serves
    // to check that no confirmation is open.
    ComPopupLayer* dialog() { return dynamic_cast<ComPopupLayer*>(menu->getChildByName("confirmDialog")); }

    /// Presses a menu button and answers its confirmation.
    void runAction(MenuButton button, bool ok) {
        // The ASSERT macros return from this helper only. After a failure here the calling test
        // still runs on with its own checks.
        ASSERT_TRUE(driver.tapNode(menu->getMenuButtons()[button]));
        ComPopupLayer* confirmation = dialog();
        ASSERT_NE(confirmation, nullptr);
        ASSERT_TRUE(driver.tapNode(ok ? confirmation->getOkButton() : confirmation->getCloseButton()));
        // The closing takes some frames. The dialog must be gone before the next action, since it
        // is looked up by name and an old one could be answered instead.
        driver.step(10);
        ASSERT_EQ(dialog(), nullptr);
    }

    // Sorting lets the rows be compared with the id lists one by one. Repeated rows are kept, so
    // an id stored twice makes the comparison fail. The names are joined into the SQL as they are.
    static std::vector<int> owned(const char* table, const char* column) {
        return ids(std::string("select ") + column + " from " + table + " order by " + column);
    }

    // Also drops duplicates by going through a set: {61, 60, 60} becomes {60, 61}.
    static std::vector<int> sorted(std::vector<int> values) {
        std::set<int> unique(values.begin(), values.end());
        return {unique.begin(), unique.end()};
    }

    DebugPopupLayer* menu = nullptr;
};

TEST_F(DebugPopupLayerTest, TheMenuShowsItsSixActionsInOrder) {
    openMenu();
    std::vector<std::string> titles;
    for (engine::Button* button : menu->getMenuButtons()) {
        titles.push_back(button->getTitleText());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"データを全削除", "ステージ解禁の調整", "レベルの調整",
                                                "金額の調整", "アイテム全解禁", "スキル全解禁"}));
    EXPECT_TRUE(hasLabel(menu, "Debug dialog"));
}

TEST_F(DebugPopupLayerTest, UnlockAllItemsGivesEveryListedIdAndCanRunTwice) {
    EXPECT_EQ(DebugPopupLayer::allItemWeaponIds().size(), 114u);
    EXPECT_EQ(DebugPopupLayer::allItemArmourIds().size(), 108u);
    EXPECT_EQ(DebugPopupLayer::allItemSkillIds().size(), 12u);
    openMenu();
    // The second run meets a save that already holds every id and must leave exactly one row for
    // each.
    for (int run = 0; run < 2; ++run) {
        runAction(kUnlockItems, true);
        EXPECT_EQ(owned("inventory_arts", "arts_id"), DebugPopupLayer::allItemWeaponIds());
        // Armour without a catalogue row (153, 176, ...) is stored all the same.
        EXPECT_EQ(owned("inventory_protector", "protector_id"), DebugPopupLayer::allItemArmourIds());
        EXPECT_EQ(owned("inventory_skill", "skill_id"), DebugPopupLayer::allItemSkillIds());
    }
    // The pending action is not cleared once it has been carried out.
    EXPECT_EQ(menu->getPendingAction(), DebugPopupLayer::kUnlockAllItems);
}

TEST_F(DebugPopupLayerTest, UnlockAllSkillsAfterTheItemsAddsSixtyAndSixtyOne) {
    openMenu();
    runAction(kUnlockItems, true);
    runAction(kUnlockSkills, true);
    std::vector<int> expected = DebugPopupLayer::allItemSkillIds();
    expected.push_back(60);
    expected.push_back(61);
    EXPECT_EQ(owned("inventory_skill", "skill_id"), sorted(expected));
}

TEST_F(DebugPopupLayerTest, ClosingTheConfirmationLeavesTheSaveUntouched) {
    openMenu();
    const std::vector<int> before = owned("inventory_arts", "arts_id");
    runAction(kUnlockItems, false);
    runAction(kDeleteAll, false);
    EXPECT_EQ(owned("inventory_arts", "arts_id"), before);
    // The starting save holds no skills, so the expected list is empty rather than a copy taken
    // earlier.
    EXPECT_EQ(owned("inventory_skill", "skill_id"), std::vector<int>{});
}

TEST_F(DebugPopupLayerTest, DeleteAllDataStartsTheSaveOverAndKeepsOtherKeys) {
    // Taken before anything is changed, this is what a new save contains and what the deletion
    // must bring back.
    const std::vector<int> seedWeapons = owned("inventory_arts", "arts_id");
    store().setIntegerForKey("USER_DEFAULT_DUNGEON_INDEX", 4);
    store().setFloatForKey("OTHER_SETTING", 0.25f);
    UserDataController::updateMoney(999);
    openMenu();
    runAction(kUnlockItems, true);
    // Shows that the unlock really changed the table; otherwise the comparison after the deletion
    // would prove nothing.
    ASSERT_NE(owned("inventory_arts", "arts_id"), seedWeapons);

    runAction(kDeleteAll, true);
    EXPECT_EQ(owned("inventory_arts", "arts_id"), seedWeapons);
    EXPECT_EQ(UserDataController::getMoney(), 0);
    // The fallback of -1 tells a stored 1 from a missing key.
    EXPECT_EQ(store().getIntegerForKey("USER_DEFAULT_DUNGEON_INDEX", -1), 1);
    EXPECT_FLOAT_EQ(store().getFloatForKey("OTHER_SETTING", -1.0f), 0.25f);
    // The menu stays open after an action.
    EXPECT_NE(driver.findByType<DebugPopupLayer>(), nullptr);
}

TEST_F(DebugPopupLayerTest, ThePopupsItOpensGoWithTheMenu) {
    openMenu();
    ASSERT_TRUE(driver.tapNode(menu->getMenuButtons()[kStageJump]));
    driver.step();
    ASSERT_NE(driver.findByType<StageUnlockLayer>(), nullptr);
    // tapNode succeeds even when a node above takes the touch, so the proof is that the delete
    // entry opened no confirmation.
    ASSERT_TRUE(driver.tapNode(menu->getMenuButtons().front())); // swallowed by the grid above
    EXPECT_EQ(dialog(), nullptr);

    // The weak pointer reads null once the menu is freed. The raw menu member must not be used
    // after that.
    engine::WeakPtr<DebugPopupLayer> alive(menu);
    menu->removeFromParent();
    driver.step();
    EXPECT_EQ(alive.get(), nullptr);
    EXPECT_EQ(driver.findByType<StageUnlockLayer>(), nullptr);
}

TEST_F(DebugPopupLayerTest, TheLevelAndGoldEntriesSetTheSaveThroughTheNumberEntry) {
    openMenu();
    struct Case {
        MenuButton button;
        const char* typed;
    };
    for (const Case& c : {Case{kLevel, "9999"}, Case{kGold, "123456"}}) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(driver.tapNode(menu->getMenuButtons()[c.button]));
        auto* entry = dynamic_cast<TextEditPopupLayer*>(menu->getChildByName("entryPopup"));
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(driver.tapNode(entry->getEditBox()));
        // The box starts with the current value: clear it as a player would.
        for (size_t k = entry->getEditBox()->getText().size(); k > 0; --k) {
            // One press for each byte of the text as it was at the start, which is at least one
            // per character, so the box ends up empty.
            driver.pressKey(engine::KeyCode::Delete);
        }
        driver.typeText(c.typed);
        driver.step();
        ASSERT_TRUE(driver.tapNode(driver.findByName("confirmButton", entry)));
        driver.step(10);
        // Both entries use the same child name, so the first popup must be gone before the next
        // round looks it up.
        EXPECT_EQ(menu->getChildByName("entryPopup"), nullptr);
    }
    EXPECT_EQ(UserDataController::getLevel(), 9999);
    // Setting the level rewrites the stored exp as well. The value is 2 * 9999 * 9999 and still
    // fits in a 32-bit int.
    EXPECT_EQ(count("select exp from user_data"), 199960002);
    EXPECT_EQ(UserDataController::getMoney(), 123456);
}

} // namespace
