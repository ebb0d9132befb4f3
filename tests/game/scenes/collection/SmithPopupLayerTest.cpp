/*
 * Checks the forge window, which raises a weapon or a protector one level at a time for gold.
 * Tests that need the window store the player's gold, hang the window on a preparation screen,
 * open it with showPopup() and then touch its button. The outcome is read from places that have to
 * agree: the window's labels, the stored gold and the last report kept by the preparation screen.
 * The limits covered are the exact price, the maximum level, rates of zero or less and a touch
 * that ends off the button.
 */
#include "game/scenes/collection/SmithPopupLayer.h"

#include "CollectionTestSupport.h"
#include "engine/core/Scene.h"
#include "game/app/LocalizedString.h"
#include "game/scenes/flow/PrepareScene.h"
#include "game/scenes/shop/PurchaseSelectPopupLayer.h"

namespace {

class SmithPopupLayerTest : public CollectionTest {
protected:
    /// A forge opened by a preparation screen, which stores nothing but keeps the last report.
    SmithPopupLayer* forgeOnPrepare(int gold) {
        // The gold is stored before the screen and the window are built, so both start from this
        // amount.
        userSql("update user_data set money = " + std::to_string(gold));
        show(PrepareScene::createScene());
        driver.step();
        prepare = screen<PrepareScene>();
        SmithPopupLayer* forge = SmithPopupLayer::create();
        // The flag and the parent are set before the caller's showPopup(), so a paid step already
        // has a preparation screen to report to.
        forge->setPrepareFlg();
        prepare->addChild(forge, 99);
        return forge;
    }
    // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
    void step(SmithPopupLayer* forge) {
        engine::Node* button = driver.findByName("smithForgeButton", forge);
        ASSERT_TRUE(driver.tapNode(button));
        driver.step();
    }
    std::string forgeTitle(SmithPopupLayer* forge) {
        return driver.text(driver.findByName("smithForgeButton", forge));
    }
    PrepareScene* prepare = nullptr;
};

TEST_F(SmithPopupLayerTest, APaidStepStoresTheGoldRaisesTheNumbersAndReports) {
    SmithPopupLayer* forge = forgeOnPrepare(10000);
    // Level 4, value 35, rate 3, maximum 10. The prices in these tests fit rate * level * 50: 3 *
    // 4 * 50 = 600 now and 3 * 5 * 50 = 750 after the step.
    forge->showPopup(SmithType::Arts, "blade", 4, 35, 3, 10);
    driver.step(8);
    const std::string forgeText = LocalizedString("ITEM_DETAIL_FORGE", "");
    EXPECT_EQ(forgeTitle(forge), forgeText + "\nG 600");
    EXPECT_EQ(labelText(forge, "smithLevel"), "Lv 4");
    EXPECT_EQ(labelText(forge, "smithNextLevel"), "Lv 5");
    EXPECT_EQ(labelText(forge, "smithNextValue"), "36");
    EXPECT_EQ(labelText(forge, "smithGold"), "10000");
    step(forge);
    EXPECT_EQ(effects().back(), "level_up.mp3");
    // 10000 - 600 = 9400: the step costs the price of the level it starts from, not the 750 shown
    // afterwards.
    EXPECT_EQ(UserDataController::getMoney(), 9400);
    EXPECT_EQ(labelText(forge, "smithGold"), "9400");
    EXPECT_EQ(forgeTitle(forge), forgeText + "\nG 750");
    EXPECT_EQ(labelText(forge, "smithLevel"), "Lv 5");
    EXPECT_EQ(labelText(forge, "smithNextLevel"), "Lv 6");
    EXPECT_EQ(prepare->getLastForgeLevel(), 5);
    EXPECT_EQ(prepare->getLastForgeType(), SmithType::Arts);
}

TEST_F(SmithPopupLayerTest, TheWindowsTextsCanBeReadApart) {
    SmithPopupLayer* forge = forgeOnPrepare(10000);
    forge->showPopup(SmithType::Arts, "blade", 4, 35, 3, 10);
    driver.step(8);
    std::vector<engine::Label*> labels;
    for (const char* name : {"smithName", "smithType", "smithLevel", "smithValue", "smithArrow",
                             "smithNextLevel", "smithNextValue"}) {
        auto* label = dynamic_cast<engine::Label*>(driver.findByName(name, forge));
        ASSERT_NE(label, nullptr) << name;
        labels.push_back(label);
    }
    // Starting j after i compares each pair once and no label with itself: 7 labels give 21 pairs.
    for (size_t i = 0; i < labels.size(); ++i) {
        for (size_t j = i + 1; j < labels.size(); ++j) {
            EXPECT_TRUE(textLinesApart(labels[i], labels[j]))
                << labels[i]->getName() << " and " << labels[j]->getName();
        }
    }
}

TEST_F(SmithPopupLayerTest, GoldAtThePriceIsEnoughOneBelowShowsTheNotice) {
    // The price is again 3 * 4 * 50 = 600, so the two amounts lie on either side of the
    // comparison: 600 leaves 0, and 599 must stay untouched.
    for (int gold : {600, 599}) {
        SCOPED_TRACE(gold);
        SmithPopupLayer* forge = forgeOnPrepare(gold);
        forge->showPopup(SmithType::Protector, "mail", 4, 20, 3, 10);
        driver.step(8);
        step(forge);
        const bool paid = gold >= 600;
        EXPECT_EQ(UserDataController::getMoney(), paid ? 0 : 599);
        EXPECT_EQ(forge->getLevel(), paid ? 5 : 4);
        EXPECT_EQ(labelText(forge, "smithLevel"), paid ? "Lv 5" : "Lv 4");
        EXPECT_EQ(driver.findByName("purchaseSelectPopup", forge) != nullptr, !paid);
        EXPECT_EQ(effects().back(), paid ? "level_up.mp3" : "click.mp3");
        // Each pass builds a new preparation screen, so 0 means that the refused step reported
        // nothing.
        EXPECT_EQ(prepare->getLastForgeLevel(), paid ? 5 : 0);
        if (paid) {
            EXPECT_EQ(prepare->getLastForgeType(), SmithType::Protector);
        }
    }
}

TEST_F(SmithPopupLayerTest, PricesNeverGoBelowZero) {
    EXPECT_EQ(SmithPopupLayer::stepCost(3, 4), 600);
    EXPECT_EQ(SmithPopupLayer::stepCost(0, 4), 0);
    // A plain product would be negative here, and taking a negative price from the gold would add
    // to it.
    EXPECT_EQ(SmithPopupLayer::stepCost(-1, 4), 0);
}

TEST_F(SmithPopupLayerTest, TheMaximumHidesTheButtonAndShowsOneNotice) {
    SmithPopupLayer* forge = forgeOnPrepare(100000);
    // One step below the maximum of 10, at 1 * 9 * 50 = 450 gold, so a single tap reaches the
    // limit.
    forge->showPopup(SmithType::Arts, "blade", 9, 20, 1, 10);
    driver.step(8);
    step(forge);
    EXPECT_EQ(UserDataController::getMoney(), 100000 - 450);
    EXPECT_EQ(labelText(forge, "smithLevel"), "Lv 10");
    EXPECT_EQ(labelText(forge, "smithNextLevel"), "Lv 10");
    EXPECT_EQ(labelText(forge, "smithNextValue"), "21");
    EXPECT_FALSE(driver.isShown(driver.findByName("smithForgeButton", forge)));
    // Counts over the whole tree, because a search for one node by name could not tell one notice
    // from two.
    const auto notices = [&] {
        int n = 0;
        for (engine::Node* node : driver.findAllByType<engine::Node>(forge)) {
            n += node->getName() == "smithLimit" ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(notices(), 1);
    // A step forced at the maximum does nothing.
    forge->forgeStep();
    // The button is hidden by now, so the direct call shows that the limit holds in forgeStep()
    // itself.
    EXPECT_EQ(forge->getLevel(), 10);
    EXPECT_EQ(UserDataController::getMoney(), 100000 - 450);

    // Opening the same window again at the maximum must not stack a second notice on the first.
    for (int showing = 0; showing < 2; ++showing) {
        forge->showPopup(SmithType::Arts, "blade", 10, 21, 1, 10);
        EXPECT_EQ(notices(), 1);
    }
    forge->showPopup(SmithType::Arts, "blade", 3, 21, 1, 0);
    EXPECT_EQ(notices(), 1) << "a maximum of 0 shows the notice at once";
}

TEST_F(SmithPopupLayerTest, ATouchReleasedOutsideTheButtonDoesNothing) {
    SmithPopupLayer* forge = forgeOnPrepare(10000);
    forge->showPopup(SmithType::Arts, "blade", 4, 35, 3, 10);
    driver.step(8);
    const engine::Rect rect = driver.worldRect(driver.findByName("smithForgeButton", forge));
    const engine::Vec2 inside(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
    driver.touchDown(inside);
    // The touch starts in the middle of the button and ends 40 points above its top edge with x
    // unchanged, so only the place of release can make the difference.
    driver.touchUp({inside.x, rect.origin.y + rect.size.height + 40.0f});
    driver.step();
    EXPECT_EQ(UserDataController::getMoney(), 10000);
    EXPECT_EQ(forge->getLevel(), 4);
}

} // namespace
