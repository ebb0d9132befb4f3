/*
 * Checks an item draw from the random rolls to the result screen. The tests script the rolls,
 * which are used up in a fixed order: the list, for event kinds an event roll, the row in the
 * list, and the plus. The draw then stores the item and prepares its title, picture and rarity for
 * the animation. The tests compare these with the master data and the inventory, then tap the box
 * through its growth steps until the result screen opens.
 */
#include "ShopTestSupport.h"
#include "engine/render/Sprite.h"
#include "game/app/GameApplication.h"
#include "game/data/ArtsController.h"
#include "game/data/InventoryArtsController.h"
#include "game/data/InventoryProtectorController.h"
#include "game/data/ProtectorController.h"
#include "game/data/SqlOperation.h"
#include "game/scenes/shop/GachaAnimeScene.h"
#include "game/scenes/shop/GachaResultScene.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using GachaList = std::map<int, GameApplication::GachaData>;

// Adds helpers that turn a wanted item into the rolls that produce it, so tests can ask for a
// rarity instead of depending on chance.
class GachaDrawTest : public ShopTest {
protected:
    GameApplication::GachaData rowOf(const GachaList& list, int index) { return list.at(index); }

    /// A draw screen shown after the rolls were scripted.
    GachaAnimeScene* showDraw(int kind, int drawType) {
        show(GachaAnimeScene::createScene(kind, 0, drawType));
        driver.step();
        return screen<GachaAnimeScene>();
    }

    /// Lottery rows of the first weapon and the first armour of the normal lists.
    int firstIndexOfKind(const GachaList& list, int itemKind) {
        // The map is ordered by index, so this finds the lowest matching row; -1 means that the
        // list has no item of that kind.
        for (const auto& [index, row] : list) {
            if (row.itemKind == itemKind) {
                return index;
            }
        }
        return -1;
    }

    /// A draw screen of a scripted draw whose item has master rarity `rarity` (and id `itemId`
    /// when not 0): the rolls pick the list, the row and a plus of 0. Null when no row fits.
    GachaAnimeScene* showScriptedDraw(int rarity, int itemId) {
        GameApplication& a = *GameApplication::getInstance();
        // Rolls r of a gold draw that land in each list; the event list needs an event kind.
        struct Source {
            const GachaList* list;
            int kind;
            std::vector<uint32_t> lead;
        };
        // Each lead holds the rolls that choose the list, before the row and the plus. Only the
        // special list needs two: 30 gets past the rarer lists and 85 wins the event roll, which
        // is made because its kind is 3.
        const Source sources[] = {{&a.ultraRareGachaList, 0, {0}},
                                  {&a.superRareGachaList, 0, {2}},
                                  {&a.highRareGachaList, 0, {8}},
                                  {&a.rareGachaList, 0, {30}},
                                  {&a.specialGachaList, 3, {30, 85}}};
        for (const Source& source : sources) {
            for (const auto& [index, row] : *source.list) {
                // Weapons and armour keep their rarity in different master tables, so the item
                // kind decides where to look.
                const int rowRarity = row.itemKind == 1
                                          ? ArtsController::getArts(row.itemId).rarity
                                          : ProtectorController::getProtector(row.itemId).rarity;
                if (rowRarity != rarity || (itemId != 0 && row.itemId != itemId)) {
                    continue;
                }
                // For row 12 of the rare list the script becomes 30, 12, 500. The order must match
                // the order of the draw, or the row number would be taken for another roll.
                std::vector<uint32_t> rolls = source.lead;
                rolls.push_back(static_cast<uint32_t>(index));
                rolls.push_back(500);
                scriptRollList(rolls);
                return showDraw(source.kind, 0);
            }
        }
        return nullptr;
    }

    // Gives null if the tagged child is absent or is not a sprite, so callers should check it
    // before tapping.
    engine::Sprite* box(GachaAnimeScene* draw) {
        return dynamic_cast<engine::Sprite*>(draw->getChildByTag(GachaAnimeScene::kBoxTag));
    }
};

} // namespace

TEST_F(GachaDrawTest, TheRollPicksTheListByDrawTypeAndTheEventRollOnlyForEventKinds) {
    launch();
    GameApplication& a = *GameApplication::getInstance();
    struct Case {
        int kind;
        int drawType;
        uint32_t r;
        int e; ///< -1: no event roll scripted
        const GachaList* list;
    };
    // The pairs sit on both sides of each limit. For draw type 0 a roll of 1 is ultra rare and 2
    // super rare, 7 is still super rare and 8 high rare, 29 is high rare and 30 rare. An event
    // kind reaches its special list from an event roll of 85, not 84.
    const Case cases[] = {
        {0, 0, 1, -1, &a.ultraRareGachaList},  {0, 0, 2, -1, &a.superRareGachaList},
        {0, 0, 7, -1, &a.superRareGachaList},  {0, 0, 8, -1, &a.highRareGachaList},
        {0, 0, 29, -1, &a.highRareGachaList},  {0, 0, 30, -1, &a.rareGachaList},
        {0, 1, 79, -1, &a.superRareGachaList}, {0, 1, 80, -1, &a.highRareGachaList},
        {0, 2, 949, -1, &a.highRareGachaList}, {0, 2, 950, -1, &a.rareGachaList},
        {3, 0, 30, 84, &a.rareGachaList},      {3, 0, 30, 85, &a.specialGachaList},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << c.kind << " type " << c.drawType << " r " << c.r << " e " << c.e);
        ASSERT_FALSE(c.list->empty());
        // The highest index is used, so the case also shows that the last row of the list can be
        // drawn.
        const int index = c.list->rbegin()->first;
        if (c.e >= 0) {
            scriptRolls({c.r, static_cast<uint32_t>(c.e), static_cast<uint32_t>(index), 500});
        } else {
            // Kind 0 makes no event roll: the second value is the index.
            scriptRolls({c.r, static_cast<uint32_t>(index), 500});
        }
        const GachaAnimeScene::Draw draw = GachaAnimeScene::drawItem(c.kind, c.drawType);
        EXPECT_EQ(draw.itemId, rowOf(*c.list, index).itemId);
        EXPECT_EQ(draw.itemKind, rowOf(*c.list, index).itemKind);
        EXPECT_EQ(draw.plus, 0);
    }
}

TEST_F(GachaDrawTest, PlusTableAndTheResultScreenShareIt) {
    // Low rolls give the high pluses: 0 gives +10, 99 still gives +1, and 100 gives none.
    const std::pair<int, int> cases[] = {{0, 10}, {2, 9},  {5, 8},  {7, 7},  {11, 6},  {19, 5},
                                         {29, 4}, {49, 3}, {69, 2}, {99, 1}, {100, 0}, {999, 0}};
    for (const auto& [v, plus] : cases) {
        SCOPED_TRACE(v);
        EXPECT_EQ(GachaAnimeScene::plusForRoll(v), plus);
        scriptRolls({static_cast<uint32_t>(v)});
        EXPECT_EQ(GachaAnimeScene::getPlus(), plus);
        // The first getPlus() used up the scripted roll, so the same value is scripted again for
        // the result screen.
        scriptRolls({static_cast<uint32_t>(v)});
        EXPECT_EQ(GachaResultScene::getPlus(), plus);
    }
}

TEST_F(GachaDrawTest, InventoryRowAndTitleAgreeForNewAndOwnedItems) {
    launch();
    const GachaList& list = GameApplication::getInstance()->rareGachaList;
    const int weaponIndex = firstIndexOfKind(list, 1);
    ASSERT_GE(weaponIndex, 0);
    const int id = list.at(weaponIndex).itemId;
    const ArtsData arts = ArtsController::getArts(id);
    struct Row {
        int ownedPlus;
        uint32_t v;
        int p;
        int storedPlus;
        bool duplicate;
    };
    // A duplicate adds the drawn plus and one more to the owned plus: 4 + 0 + 1 = 5 and 2 + 3 + 1
    // = 6. A new item stores just the drawn plus, 3. An owned plus of -1 means that the weapon is
    // not owned.
    const Row rows[] = {{4, 500, 0, 5, true}, {2, 49, 3, 6, true}, {-1, 49, 3, 3, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ownedPlus);
        // Each row draws the same weapon, so the copy stored by the previous row must be deleted
        // first.
        SqlOperation::execute(inventoryArtsDbType, "delete from inventory_arts");
        if (row.ownedPlus >= 0) {
            InventoryArtsData owned;
            owned.artsId = id;
            owned.plus = row.ownedPlus;
            InventoryArtsController::insert(std::vector<InventoryArtsData>{owned});
            // Level 2 differs from the level of a new item, so the check below can show that a
            // duplicate keeps the levels already earned.
            InventoryArtsController::updatePowerLevel(id, 2);
        }
        scriptRolls({500, static_cast<uint32_t>(weaponIndex), row.v});
        GachaAnimeScene* draw = GachaAnimeScene::create();
        draw->setup(0, 0);
        const InventoryArtsData stored = InventoryArtsController::getInventoryArtsData(id);
        EXPECT_EQ(stored.artsId, id);
        EXPECT_EQ(stored.plus, row.storedPlus);
        EXPECT_EQ(draw->getDraw().duplicate, row.duplicate);
        // The title shows the plus that was drawn, not the stored total: the second row reads +3
        // while the inventory holds 6.
        const std::string plusText = row.p >= 1 ? " +" + std::to_string(row.p) : "";
        EXPECT_EQ(draw->getDraw().plusText, plusText);
        EXPECT_EQ(draw->getDraw().title, "【" + arts.nameJp + plusText + "】\n" + arts.flavorText);
        if (row.ownedPlus < 0) {
            EXPECT_EQ(stored.powerLevel, 1);
            EXPECT_EQ(stored.attackIntervalLevel, 1);
        } else {
            EXPECT_EQ(stored.powerLevel, 2);
        }
    }
}

TEST_F(GachaDrawTest, TheFlavourFollowsTheHeroineAndTheLanguage) {
    struct Case {
        const char* language;
        int character;
    };
    const Case cases[] = {{"en", 0}, {"en", 2}, {"ja", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << " " << c.character);
        launch(c.language);
        // The heroine must be set before the draw, because the title is put together during it.
        UserDataController::updateCharacter(c.character);
        const GachaList& list = GameApplication::getInstance()->rareGachaList;
        const int index = firstIndexOfKind(list, 2);
        ASSERT_GE(index, 0);
        const ProtectorData protector = ProtectorController::getProtector(list.at(index).itemId);
        scriptRolls({500, static_cast<uint32_t>(index), 500});
        const GachaAnimeScene::Draw draw = GachaAnimeScene::drawItem(0, 0);
        // Heroine 0 gets the first flavour text in both languages and heroine 2 gets the other
        // one. The name is the Japanese one in every case.
        const std::string flavour = c.character == 0 ? protector.flavorText : protector.flavorTextJpUni;
        EXPECT_EQ(draw.title, "【" + protector.nameJp + "】\n" + flavour);
        EXPECT_EQ(draw.picture, protector.fileName);
        EXPECT_EQ(draw.rarity, protector.rarity);
        // Armour goes through the same draw, and a newly stored piece starts at defence level 1.
        EXPECT_EQ(InventoryProtectorController::getInventoryProtectorData(draw.itemId).defenseLevel, 1);
    }
}

TEST_F(GachaDrawTest, TheItemIsStoredBeforeTheFirstFrameOfTheDrawScreen) {
    launch();
    const GachaList& list = GameApplication::getInstance()->rareGachaList;
    const int index = firstIndexOfKind(list, 1);
    scriptRolls({500, static_cast<uint32_t>(index), 500});
    // Creating the scene already makes the draw, so the rolls must be scripted before this line.
    // The row is checked before the scene is shown, which proves that the item does not depend on
    // the animation being watched.
    engine::Scene* scene = GachaAnimeScene::createScene(0, 0, 0);
    EXPECT_EQ(InventoryArtsController::getInventoryArtsData(list.at(index).itemId).artsId,
              list.at(index).itemId);
    show(scene);
    EXPECT_EQ(audio().musicFile(), "drumroll.mp3");
}

TEST_F(GachaDrawTest, TheBoxGrowsToTheItemsRarityOneStepPerTap) {
    struct Case {
        int rarity;
        int itemId; ///< 0: any item of that rarity
        std::vector<std::string> steps;
    };
    // The box starts at rarity 3, so an item of rarity 3 needs no step and one of rarity 6 needs
    // three. Item 301 has rarity 5 but ends on a picture of its own.
    const Case cases[] = {
        {3, 0, {}},
        {4, 0, {"box_4.png"}},
        {5, 0, {"box_4.png", "box_5.png"}},
        {5, 301, {"box_4.png", "box_zobb.png"}},
        {6, 0, {"box_4.png", "box_5.png", "box_6.png"}},
    };
    launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rarity << " " << c.itemId);
        GachaAnimeScene* draw = showScriptedDraw(c.rarity, c.itemId);
        ASSERT_NE(draw, nullptr);
        ASSERT_EQ(draw->getDraw().rarity, c.rarity);
        engine::Sprite* shown = box(draw);
        ASSERT_NE(shown, nullptr);
        // The effects list keeps growing across the cases, so only the entries added after this
        // point are counted.
        const size_t before = effects().size();
        for (const std::string& step : c.steps) {
            tapAt(shown);
            // The wait lets the box finish its jump, so each step is checked with the box at rest.
            runSeconds(0.6);
            ASSERT_EQ(screen<GachaAnimeScene>(), draw);
            EXPECT_EQ(baseName(shown->getPictureName()), step);
        }
        EXPECT_EQ(effects().size() - before, c.steps.size());
        // Together with the count above, this shows that each step plays one sound and that it is
        // always the same one.
        EXPECT_EQ(std::count(effects().begin() + static_cast<long>(before), effects().end(), "cancel.mp3"),
                  static_cast<long>(c.steps.size()));
        // Once the box has reached the item's rarity, the next tap opens the result screen instead
        // of growing it.
        tapAt(shown);
        driver.step();
        EXPECT_NE(screen<GachaResultScene>(), nullptr);
    }
}

TEST_F(GachaDrawTest, TapsOutsideTheBoxOrDuringItsJumpLeaveItInPlace) {
    launch();
    GachaAnimeScene* draw = showScriptedDraw(6, 0);
    ASSERT_NE(draw, nullptr);
    engine::Sprite* shown = box(draw);
    const engine::Size win = UiSupport::winSize();
    // A tap in the corner misses the box, so level and picture must stay as they were.
    driver.tap(engine::Vec2(5.0f, 5.0f));
    EXPECT_EQ(draw->getBoxLevel(), 3);
    EXPECT_EQ(baseName(shown->getPictureName()), "box_3.png");
    // No time passes between these taps, so the second and third arrive during a jump. Each still
    // counts, taking the level from 3 to 6.
    for (int i = 0; i < 3; ++i) {
        tapAt(shown);
    }
    EXPECT_EQ(draw->getBoxLevel(), 6);
    runSeconds(0.6);
    // A jump cut short by the next one must not leave the box displaced; after the last it has to
    // rest at the exact centre.
    EXPECT_FLOAT_EQ(shown->getPositionX(), win.width / 2.0f);
    EXPECT_FLOAT_EQ(shown->getPositionY(), win.height / 2.0f);
}
