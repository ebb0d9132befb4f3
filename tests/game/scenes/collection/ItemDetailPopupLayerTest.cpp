/*
 * Checks what the item detail popup shows for each kind of item, and what its share, equip and
 * forge buttons lead to. Display tests put a popup on a bare scene, hand it an item made up on the
 * spot and read its labels after a few passes. The equip and forge tests go through a real grid
 * instead, because there the result must reach the save and, for forging, the grid's own list. The
 * share crop rectangle outlives a single popup, so the fixture resets it before each test.
 */
#include "game/scenes/collection/ItemDetailPopupLayer.h"

#include "CollectionTestSupport.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/app/AppConstant.h"
#include "game/app/LocalizedString.h"
#include "game/app/TZButton.h"
#include "game/data/ArtsController.h"
#include "game/data/SkillController.h"
#include "game/scenes/collection/SmithPopupLayer.h"
#include "game/scenes/flow/PrepareScene.h"

namespace {

class ItemDetailPopupLayerTest : public CollectionTest {
protected:
    void SetUp() override {
        // The base set-up launches the game and has to come first.
        CollectionTest::SetUp();
        ItemDetailPopupLayer::resetShareCropRect();
    }

    /// A popup on a plain screen, as the result screen uses it.
    ItemDetailPopupLayer* popupOnScreen() {
        // Each call shows a new scene with a new popup, so a popup from an earlier call should no
        // longer be used.
        engine::Scene* scene = engine::Scene::create();
        show(scene);
        ItemDetailPopupLayer* popup = ItemDetailPopupLayer::create();
        scene->addChild(popup);
        return popup;
    }

    // Starts from catalogue weapon 1 and overrides only these four fields. The rest, such as name,
    // texts and totalPower, keep the catalogue's values.
    static ItemCollectionData weapon(int power, int plus, int level, bool owned = true) {
        ItemCollectionData item = ArtsController::getItemCollection(1);
        item.power = power;
        item.plus = plus;
        item.powerLevel = level;
        item.isUnacquired = !owned;
        return item;
    }

    std::string text(ItemDetailPopupLayer* popup, const char* name) { return labelText(popup, name); }
    bool shown(ItemDetailPopupLayer* popup, const char* name) { return shownNamed(popup, name); }
};

TEST_F(ItemDetailPopupLayerTest, AnOwnedWeaponInNormalAndPictureBookMode) {
    ItemDetailPopupLayer* popup = popupOnScreen();
    popup->showPopup(CollectionType::Arts, weapon(30, 2, 5), 0, false, false);
    driver.step(8);
    EXPECT_EQ(text(popup, "levelLabel"), "Lv 5");
    EXPECT_EQ(text(popup, "plusLabel"), " + 2");
    EXPECT_EQ(text(popup, "statNameLabel"), "ATK");
    // Base power plus the bonus plus the levels above the first: 30 + 2 + (5 - 1) = 36.
    EXPECT_EQ(text(popup, "statValueLabel"), ": 36");
    const engine::Node* level = driver.findByName("levelLabel", popup);
    const engine::Node* plus = driver.findByName("plusLabel", popup);
    // The bonus text starts where the level text ends: a level label at x 20 that is 50 wide puts
    // it at 70.
    EXPECT_NEAR(plus->getPositionX(), level->getPositionX() + level->getContentSize().width, 0.01f);
    for (const char* button : {"forgeButton", "equipButton", "closeButton", "manualButton", "shareButton"}) {
        EXPECT_TRUE(shown(popup, button)) << button;
    }
    EXPECT_FALSE(shown(popup, "cancelButton"));

    ItemDetailPopupLayer* book = popupOnScreen();
    // The same weapon in picture-book mode: the popup must ignore the 30, the bonus and the level
    // passed in and show the catalogue's own power.
    book->showPopup(CollectionType::Arts, weapon(30, 2, 5), 0, true, false);
    driver.step(8);
    const ItemCollectionData base = ArtsController::getItemCollection(1);
    EXPECT_EQ(text(book, "statValueLabel"), ": " + std::to_string(base.power)) << "base values";
    EXPECT_FALSE(shown(book, "levelLabel"));
    EXPECT_FALSE(shown(book, "plusLabel"));
    EXPECT_TRUE(shown(book, "cancelButton"));
    for (const char* button : {"forgeButton", "equipButton", "closeButton", "manualButton", "shareButton"}) {
        // These buttons must not exist at all in this mode, which is stricter than being hidden.
        EXPECT_EQ(driver.findByName(button, book), nullptr) << button;
    }
}

TEST_F(ItemDetailPopupLayerTest, ArmourSkillRelicAndMonsterTexts) {
    ItemDetailPopupLayer* armourPopup = popupOnScreen();
    ItemCollectionData armour;
    armour.id = 1;
    armour.defense = 12;
    armour.defenseLevel = 3;
    armourPopup->showPopup(CollectionType::Protector, armour, 0, false, false);
    driver.step(8);
    EXPECT_EQ(text(armourPopup, "levelLabel"), "Lv 3");
    // Without a bonus the label is there but empty; it does not read " + 0".
    EXPECT_EQ(text(armourPopup, "plusLabel"), "");
    // Armour follows the weapon's rule with defence: 12 + (3 - 1) = 14.
    EXPECT_EQ(text(armourPopup, "statValueLabel"), ": 14");
    EXPECT_EQ(text(armourPopup, "statNameLabel"), "DEF");

    // Ownership decides whether a skill can be equipped and shared; level, bonus and forging are
    // absent from skills either way.
    for (bool owned : {true, false}) {
        SCOPED_TRACE(owned);
        ItemDetailPopupLayer* popup = popupOnScreen();
        ItemCollectionData skill;
        skill.id = 3;
        skill.marginFps = 150;
        skill.isUnacquired = !owned;
        popup->showPopup(CollectionType::SkillCenter, skill, 0, false, false);
        driver.step(8);
        EXPECT_EQ(text(popup, "statNameLabel"), "DELAYTIME");
        // The delay is shown as a whole number: a marginFps of 150 reads 2.
        EXPECT_EQ(text(popup, "statValueLabel"), ": 2");
        EXPECT_FALSE(shown(popup, "levelLabel"));
        EXPECT_FALSE(shown(popup, "plusLabel"));
        EXPECT_FALSE(shown(popup, "forgeButton"));
        EXPECT_EQ(shown(popup, "equipButton"), owned);
        EXPECT_EQ(driver.findByName("shareButton", popup) != nullptr, owned);
        if (owned) {
            // With no forge button to share the row, the equip button sits in the middle.
            EXPECT_FLOAT_EQ(driver.findByName("equipButton", popup)->getPositionX(), 0.0f);
        }
    }

    ItemDetailPopupLayer* relicPopup = popupOnScreen();
    ItemCollectionData relic;
    relic.id = 1;
    relicPopup->showPopup(CollectionType::Ooparts, relic, 0, false, false);
    driver.step(8);
    // Only the id was filled in, so the expected rarity is read from the item the popup itself
    // holds.
    const ItemCollectionData stored = relicPopup->getItem();
    EXPECT_EQ(text(relicPopup, "statNameLabel"), "");
    EXPECT_EQ(text(relicPopup, "statValueLabel"), "Rarity: " + std::to_string(stored.rarity));
    EXPECT_TRUE(shown(relicPopup, "cancelButton")) << "relics are always read-only";
    EXPECT_EQ(driver.findByName("equipButton", relicPopup), nullptr);
    // Counts the effect icons that show the "none" picture. They are picked out by tag, then by
    // comparing texture pointers with the cached entry.
    int none = 0;
    for (engine::Node* icon : driver.findAllByType<engine::Sprite>(relicPopup)) {
        if (icon->getTag() == ItemDetailPopupLayer::kEffectIconTag &&
            dynamic_cast<engine::Sprite*>(icon)->getTexture() ==
                engine::TextureCache::getInstance()->getTextureForKey("none.png")) {
            ++none;
        }
    }
    EXPECT_EQ(none, 5);
}

TEST_F(ItemDetailPopupLayerTest, AnUnownedWeaponTellsWhereItIsFound) {
    struct Case {
        int place;
        std::string discovery;
    };
    const std::string dungeon3 = AppConstant::getDungeonName(AppConstant::DUNGEON_TYPE_TOWER);
    const std::string shop = AppConstant::getDungeonName(AppConstant::DUNGEON_TYPE_SHOP);
    // Place 3 fills the first template with a dungeon name, 8 fills the second with the shop's
    // name, and 9 uses a text with nothing to fill in.
    const Case cases[] = {
        {3, engine::TemplateFiller::fill(LocalizedString("ITEM_DETAIL_DISCOVERY_PLACE", ""), {dungeon3})},
        {8, engine::TemplateFiller::fill(LocalizedString("ITEM_DETAIL_DISCOVERY_PLACE2", ""), {shop})},
        {9, LocalizedString("ITEM_DETAIL_DISCOVERY_PLACE3", "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        ItemDetailPopupLayer* popup = popupOnScreen();
        ItemCollectionData item = weapon(30, 0, 1, false);
        item.discoveryPlaceId = c.place;
        popup->showPopup(CollectionType::Arts, item, 0, false, false);
        driver.step(8);
        // An empty expected text would match an empty label and prove nothing.
        EXPECT_FALSE(c.discovery.empty());
        EXPECT_EQ(text(popup, "discoveryLabel"), c.discovery);
        // An unowned item gives away neither its name nor its flavour text, and its picture is
        // tinted black.
        EXPECT_EQ(text(popup, "nameLabel"), LocalizedString("ITEM_DETAIL_UNACQUIRED_TITLE", ""));
        EXPECT_EQ(text(popup, "flavourLabel"), "");
        auto* picture = dynamic_cast<engine::Sprite*>(driver.findByName("itemPicture", popup));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getColor(), engine::Color3B(0, 0, 0));
        for (const char* hidden : {"levelLabel", "forgeButton", "equipButton"}) {
            EXPECT_FALSE(shown(popup, hidden)) << hidden;
        }
        EXPECT_EQ(driver.findByName("shareButton", popup), nullptr);
    }
}

TEST_F(ItemDetailPopupLayerTest, FlavourFollowsTheCharacterAndBreaksAtBackslashN) {
    // Any character other than 0 is expected to get flavorTextJpUni, and 0 gets flavorText. The
    // row is updated before the popup is shown, since the choice is made from the save.
    for (int character : {2, 0}) {
        SCOPED_TRACE(character);
        userSql("update user_data set character = " + std::to_string(character));
        ItemDetailPopupLayer* popup = popupOnScreen();
        ItemCollectionData item = weapon(30, 0, 1);
        // The stored text holds a backslash followed by an n, two characters, which the popup must
        // turn into one line break.
        item.flavorTextJpUni = "uni\\nline";
        item.flavorText = "plain\\ntext";
        popup->showPopup(CollectionType::Arts, item, 0, false, false);
        driver.step(8);
        EXPECT_EQ(text(popup, "flavourLabel"), character != 0 ? "uni\nline" : "plain\ntext");
    }
}

TEST_F(ItemDetailPopupLayerTest, ReshowingNeverLeavesAStaleShareButton) {
    ItemDetailPopupLayer* popup = popupOnScreen();
    // Counts by tag over the whole tree, so a leftover button is noticed wherever it hangs.
    const auto shareButtons = [&] {
        int n = 0;
        for (engine::Node* node : driver.findAllByType<engine::Node>(popup)) {
            n += node->getTag() == ItemDetailPopupLayer::shareButtonTag ? 1 : 0;
        }
        return n;
    };
    popup->showPopup(CollectionType::Arts, weapon(30, 0, 1), 0, false, false);
    EXPECT_EQ(shareButtons(), 1);
    // No pass runs between these calls, so the old button has to be gone as soon as showPopup
    // returns. A late removal would give 1 here, and an extra add would give 2 after the next
    // call.
    popup->showPopup(CollectionType::Arts, weapon(30, 0, 1, false), 0, false, false);
    EXPECT_EQ(shareButtons(), 0);
    popup->showPopup(CollectionType::Arts, weapon(30, 0, 1), 0, false, false);
    EXPECT_EQ(shareButtons(), 1);

    // Close: the veil still swallows for 0.05 s, then the popup hides and lets touches through.
    driver.step(8);
    const size_t before = effects().size();
    ASSERT_TRUE(driver.tapNode(driver.findByName("closeButton", popup)));
    EXPECT_EQ(effects().at(before), "cancel.mp3");
    driver.step(5);
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(ItemDetailPopupLayerTest, TheShareMessageCarriesTheRarityName) {
    ItemDetailPopupLayer* popup = popupOnScreen();
    ItemCollectionData item = weapon(30, 0, 1);
    item.rarity = 3;
    popup->showPopup(CollectionType::Arts, item, 0, false, false);
    const std::string name = text(popup, "nameLabel");
    // With a rarity the shared name takes the form name(rarity); rarity 3 corresponds to
    // RARITY_RARE.
    const std::string part = name + "(" + AppConstant::getRarityName(AppConstant::RARITY_RARE) + ")";
    // rfind with position 0 can only match at the very start, so a result of 0 means the message
    // begins with this text.
    EXPECT_EQ(popup->getShareMessage().rfind(
                  engine::TemplateFiller::fill(LocalizedString("SOCIALSHARE_DETAIL_MESSAGE", ""), {part}), 0),
              0u);

    ItemCollectionData skill = SkillController::getItemCollection(1);
    skill.isUnacquired = false;
    // Rarity 0 has no name to add, so the brackets must be left out too.
    skill.rarity = 0;
    ItemDetailPopupLayer* skillPopup = popupOnScreen();
    skillPopup->showPopup(CollectionType::SkillLeft, skill, 0, false, false);
    const std::string alone = engine::TemplateFiller::fill(LocalizedString("SOCIALSHARE_DETAIL_MESSAGE", ""),
                                                           {text(skillPopup, "nameLabel")});
    // The line break after the text rules out a bracketed rarity slipping in behind the name.
    EXPECT_EQ(skillPopup->getShareMessage().rfind(alone + "\n", 0), 0u);
}

TEST_F(ItemDetailPopupLayerTest, EquipWritesTheSlotAndOpensThePreparation) {
    // The save may already own skill 4, in which case the insert does nothing.
    userSql("insert or ignore into inventory_skill (skill_id) values (4)");
    ItemCollectionViewLayer* grid = openGrid(CollectionType::SkillCenter, {-1, -1, -1}, 0, {}, false, true);
    ASSERT_NE(grid, nullptr);
    tapAndSettle(cellOf(grid, 4));
    // Equipping replaces the grid with the preparation screen, so grid must not be used after this
    // tap.
    tapAndSettle(driver.findByName("equipButton", grid), 2);
    EXPECT_EQ(UserDataController::getUserData().outfitCenterSkillId, 4);
    EXPECT_NE(screen<PrepareScene>(), nullptr);
}

TEST_F(ItemDetailPopupLayerTest, AForgeStepThroughThePopupStoresTheLevelAndRefreshesTheGrid) {
    ownWeapon(1, 2, 4);
    // Enough money for the forge step, which would otherwise have to be priced here.
    userSql("update user_data set money = 100000");
    ItemCollectionViewLayer* grid = openGrid(CollectionType::Arts, {-1}, 0);
    ASSERT_NE(grid, nullptr);
    // A copy, so the expected sums still rest on the old values after the grid refreshes its list.
    const ItemCollectionData before = grid->getItemList()[0];
    ASSERT_EQ(before.id, 1);
    tapAndSettle(cellOf(grid, 1));
    ItemDetailPopupLayer* popup = grid->getDetailPopup();
    tapAndSettle(driver.findByName("forgeButton", popup));
    SmithPopupLayer* forge = popup->getForgePopup();
    ASSERT_TRUE(forge->isVisible());
    EXPECT_EQ(labelText(forge, "smithLevel"), "Lv 4");
    // The total before forging, with bonus 2 and level 4: a base power of 10 would read 15, and 16
    // after the step to level 5.
    EXPECT_EQ(labelText(forge, "smithValue"), std::to_string(before.power + 2 + 4 - 1));
    tapAndSettle(driver.findByName("smithForgeButton", forge));
    EXPECT_EQ(InventoryArtsController::getInventoryArtsData(1).powerLevel, 5);
    EXPECT_EQ(text(popup, "levelLabel"), "Lv 5");
    EXPECT_EQ(text(popup, "statValueLabel"), ": " + std::to_string(before.power + 2 + 5 - 1));
    // The grid's list must follow the save without being reopened, in both the level and the
    // computed total.
    EXPECT_EQ(grid->getItemList()[0].powerLevel, 5);
    EXPECT_EQ(grid->getItemList()[0].totalPower, before.power + 2 + 5 - 1);

    // A report of another kind stores nothing but still refreshes.
    popup->backscreenFeedback(static_cast<SmithType>(7), 9);
    EXPECT_EQ(InventoryArtsController::getInventoryArtsData(1).powerLevel, 5);
}

} // namespace

namespace {

TEST_F(ItemDetailPopupLayerTest, MonstersStandInTheirFramesAnimatedWhenTheyHaveSome) {
    ItemCollectionViewLayer* grid = openGrid(CollectionType::Monster, {}, 0, {}, true);
    ASSERT_NE(grid, nullptr);
    for (int id : {101, 102}) {
        SCOPED_TRACE(id);
        TZButton* cell = cellOf(grid, id);
        ASSERT_NE(cell, nullptr);
        auto* picture = dynamic_cast<engine::Sprite*>(driver.findByName("itemPicture", cell));
        ASSERT_NE(picture, nullptr);
        // Must stop the test when no frame was found; the texture alone would not show where the
        // picture came from.
        ASSERT_NE(picture->getSpriteFrame(), nullptr) << "the standing frame comes from the monster sheets";
        EXPECT_FALSE(engine::TextureCache::getInstance()->isPlaceholder(picture->getTexture()));
        EXPECT_FLOAT_EQ(picture->getScale(), 4.0f);
    }
    // 101 has two standing frames shown 0.1 s each; 102 has none and keeps its single frame.
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    grid->getDetailPopup()->showPopup(CollectionType::Monster, grid->getItemList()[0], 0, true, false);
    auto* picture = dynamic_cast<engine::Sprite*>(driver.findByName("itemPicture", grid->getDetailPopup()));
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(grid->getItemList()[0].id, 101);
    EXPECT_TRUE(picture->isFrameDisplayed(frames->getSpriteFrameByName("monster_101_stand_0.png")));
    // Seven passes reach past the first change, and six more reach past the second, which brings
    // the animation back to its first frame.
    driver.step(7);
    EXPECT_TRUE(picture->isFrameDisplayed(frames->getSpriteFrameByName("monster_101_stand_1.png")));
    driver.step(6);
    EXPECT_TRUE(picture->isFrameDisplayed(frames->getSpriteFrameByName("monster_101_stand_0.png")));

    grid->getDetailPopup()->showPopup(CollectionType::Monster, grid->getItemList()[1], 0, true, false);
    // Looked up again, since showing another item may have replaced the sprite.
    picture = dynamic_cast<engine::Sprite*>(driver.findByName("itemPicture", grid->getDetailPopup()));
    ASSERT_EQ(grid->getItemList()[1].id, 102);
    const engine::SpriteFrame* still = picture->getSpriteFrame();
    EXPECT_TRUE(picture->isFrameDisplayed(frames->getSpriteFrameByName(grid->getItemList()[1].fileName)));
    // Long enough for an animation to have changed frames; the same frame pointer proves that none
    // is running.
    driver.step(12);
    EXPECT_EQ(picture->getSpriteFrame(), still);
}

} // namespace
