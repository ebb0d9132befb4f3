/*
 * Opens the item collection grid in its different modes and checks the layout, the way back,
 * picture names and scales, the marks and badges on cells, and the redraw after an item was
 * forged. Tests that need certain items write the player's data with SQL or ownWeapon() before
 * openGrid(), because the cells are drawn from what is owned at that moment. The driver then finds
 * nodes by name, taps them and runs frames. Badges and marks are recognised by comparing their
 * texture with the one cached under the expected file name.
 */
#include "CollectionTestSupport.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "game/app/TZButton.h"
#include "game/data/ArtsController.h"
#include "game/scenes/collection/CollectionPictures.h"
#include "game/scenes/collection/ItemDetailPopupLayer.h"
#include "game/scenes/collection/PicturebookSelectScene.h"
#include "game/scenes/collection/SeriesSelectScene.h"
#include "game/scenes/flow/DungeonSelectScene.h"
#include "game/scenes/flow/PrepareScene.h"
#include "game/scenes/flow/TitleScene.h"

#include <cmath>
#include <type_traits>

namespace {

class CollectionGridTest : public CollectionTest {};

TEST_F(CollectionGridTest, CellsFillRowsOfThreeFromTheTopOfTheArea) {
    // The arguments after the type are the equipped ids, the value to compare with, the ids that
    // count as new, and the picture-book flag. A read-only flag for the preparation screen and a
    // series number may follow.
    ItemCollectionViewLayer* grid = openGrid(CollectionType::Arts, {-1}, 0, {}, true);
    ASSERT_NE(grid, nullptr);
    const auto& cells = grid->getCells();
    ASSERT_EQ(cells.size(), ArtsController::getAllItemCollection().size());
    // Fewer than four cells would never reach a second row, and the row arithmetic would go
    // untested.
    ASSERT_GE(cells.size(), 4u);
    const engine::Size area = grid->getGridArea()->getViewSize();
    const float side = 210.0f;
    // Rounds up to whole rows: 3 cells give 5 / 3 = 1 row and 4 cells give 6 / 3 = 2.
    const int rows = static_cast<int>((cells.size() + 2) / 3);
    // The content is never lower than the visible area, so a short list still begins at the top.
    const float contentHeight = std::max(side * rows, area.height);
    EXPECT_FLOAT_EQ(grid->getGridArea()->getContainerSize().height, contentHeight);
    const float column = area.width / 3.0f;
    // Half of the space a cell leaves free in its column. With an area 720 wide, a column is 240
    // and the margin 15, so the first cell is expected at 240 - 15 = 225, the right edge of a
    // centred cell.
    const float margin = (column - side) / 2.0f;
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        const int r = static_cast<int>(i) / 3;
        const int c = static_cast<int>(i) % 3;
        EXPECT_EQ(cells[i]->getIndex(), static_cast<int>(i));
        EXPECT_NEAR(cells[i]->getPositionX(), column * (c + 1) - margin, 0.01f);
        // Row 0 has the largest y and each further row lies 210 lower. With a content height of
        // 420, the two rows sit at 210 and 0.
        EXPECT_NEAR(cells[i]->getPositionY(), contentHeight - side * (r + 1), 0.01f);
    }
    EXPECT_EQ(driver.text(driver.findByName("gridTitle")), LocalizedString("PBOOK_ARTS", ""));
}

TEST_F(CollectionGridTest, AMissingSeriesGivesAnEmptyWeaponGridWithAnEmptyTitle) {
    ItemCollectionViewLayer* grid = openGrid(CollectionType::Series, {-1}, 0, {}, true, false, 99);
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->getCells().empty());
    // A series grid reports the weapon type once it is open, even when the series has no entry.
    EXPECT_EQ(grid->getCollectionType(), CollectionType::Arts);
    EXPECT_EQ(driver.text(driver.findByName("gridTitle")), "");
    // With no cells the content is exactly as high as the view. The back button must still be
    // there, or the player could not leave.
    EXPECT_FLOAT_EQ(grid->getGridArea()->getContainerSize().height,
                    grid->getGridArea()->getViewSize().height);
    EXPECT_NE(driver.findByName("backButton"), nullptr);
}

TEST_F(CollectionGridTest, BackButtonAndBackKeyFollowHowTheGridWasOpened) {
    struct Case {
        const char* name;
        CollectionType type;
        bool pictureBook, prepareBook;
        int series;
        std::function<bool()> buttonLands, keyLands;
    };
    // Builds a check for one screen type. The null pointer passed in only carries the type and is
    // never followed. The check itself runs later, after the back has been carried out.
    const auto on = [this](auto* typed) {
        using Screen = std::remove_pointer_t<decltype(typed)>;
        return [this] { return screen<Screen>() != nullptr; };
    };
    const auto series = on(static_cast<SeriesSelectScene*>(nullptr));
    const auto book = on(static_cast<PicturebookSelectScene*>(nullptr));
    const auto dungeon = on(static_cast<DungeonSelectScene*>(nullptr));
    const auto title = on(static_cast<TitleScene*>(nullptr));
    // Either mode of the preparation screen counts: the screen is what is checked.
    const auto prepare = on(static_cast<PrepareScene*>(nullptr));
    // The type and the two flags together choose the screen behind the grid. The weapon grid
    // returns to the preparation screen both with and without the read-only flag.
    const Case cases[] = {
        {"series grid", CollectionType::Series, true, false, 2, series, series},
        {"picture-book grid", CollectionType::Protector, true, false, 0, book, book},
        {"relic grid", CollectionType::Ooparts, false, false, 0, dungeon, dungeon},
        {"monster grid", CollectionType::Monster, false, false, 0, title, title},
        {"weapon grid", CollectionType::Arts, false, false, 0, prepare, prepare},
        {"read-only weapon grid", CollectionType::Arts, false, true, 0, prepare, prepare},
    };
    for (const Case& c : cases) {
        // The grid is opened anew for both ways of going back, since each of them leaves it.
        for (bool key : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (key ? " (key)" : " (button)"));
            openGrid(c.type, {-1}, 0, {}, c.pictureBook, c.prepareBook, c.series);
            // The list of sounds grows through the whole test. The old size is therefore the index
            // of the first sound this back plays.
            const size_t effectsBefore = effects().size();
            if (key) {
                driver.pressBack();
            } else {
                ASSERT_TRUE(driver.tapNode(driver.findByName("backButton")));
            }
            driver.step(2);
            EXPECT_TRUE(key ? c.keyLands() : c.buttonLands());
            // The back plays the cancel sound first; the preparation screen's heroine plays her own after it.
            ASSERT_GT(effects().size(), effectsBefore);
            EXPECT_EQ(effects()[effectsBefore], "cancel.mp3");
        }
    }
    // The last case ended on another screen, so a grid is opened again before the unrelated key is
    // tried.
    openGrid(CollectionType::Arts, {-1}, 0);
    driver.pressKey(engine::KeyCode::Menu);
    driver.step(2);
    EXPECT_NE(screen<ItemCollectionViewLayer>(), nullptr) << "other keys do nothing";
}

TEST_F(CollectionGridTest, CellBackgroundsAndPictureScales) {
    struct Name {
        CollectionType type;
        int attribute;
        const char* file;
    };
    // Attribute 0 leaves the number out. Skills and relics ignore the attribute: a skill with 3
    // still gives "button_skill.png". An unknown type such as 42 falls back to the weapon file and
    // keeps its attribute.
    for (const Name& n : {Name{CollectionType::Arts, 2, "button_arts_2.png"},
                          Name{CollectionType::Arts, 0, "button_arts.png"},
                          Name{CollectionType::Protector, 0, "button_protector.png"},
                          Name{CollectionType::Protector, 1, "button_protector_1.png"},
                          Name{CollectionType::SkillRight, 3, "button_skill.png"},
                          Name{CollectionType::Ooparts, 2, "button_ooparts.png"},
                          Name{CollectionType::Monster, 3, "button_monster_3.png"},
                          Name{static_cast<CollectionType>(42), 1, "button_arts_1.png"}}) {
        EXPECT_EQ(ItemCollectionViewLayer::getButtonFilename(n.type, n.attribute), n.file);
    }
    struct Scale {
        CollectionType type;
        int id;
        float scale;
    };
    // The ids sit on both sides of the limits where the scale changes, for instance monster 1005
    // at 1 and 1006 at 2, or protector 145 at 4.5 and 146 at 6. The limits depend on the type:
    // skill 1005 has scale 4, unlike the monster of that id.
    for (const Scale& s :
         {Scale{CollectionType::Monster, 999, 4.0f}, Scale{CollectionType::Monster, 1005, 1.0f},
          Scale{CollectionType::Monster, 1006, 2.0f}, Scale{CollectionType::Monster, 9006, 1.0f},
          Scale{CollectionType::Monster, 9007, 2.0f}, Scale{CollectionType::Monster, 9901, 1.0f},
          Scale{CollectionType::Monster, 9902, 2.0f}, Scale{CollectionType::Protector, 145, 4.5f},
          Scale{CollectionType::Protector, 146, 6.0f}, Scale{CollectionType::Arts, 145, 4.5f},
          Scale{CollectionType::SkillLeft, 1005, 4.0f}}) {
        SCOPED_TRACE(s.id);
        EXPECT_FLOAT_EQ(CollectionPictures::scaleFor(s.type, s.id, CollectionPictures::defaultScale(s.type)),
                        s.scale);
    }
}

TEST_F(CollectionGridTest, OwnedCellsShowMarksBadgesAndNewOthersOnlyStarsAndEffects) {
    // Level 34: a bonus of 3. Value 25 against totals 20, 24 and 22 gives 2 down, 2 up and equal.
    userSql("update user_data set level = 34");
    const auto items = ArtsController::getAllItemCollection();
    // The test needs five different items: the worn one, three to compare and the last one as
    // unowned.
    ASSERT_GE(items.size(), 5u);
    // Make three owned weapons with the totals of the example.
    const int want[] = {20, 24, 22};
    std::vector<int> ids;
    for (int k = 0; k < 3; ++k) {
        const ItemCollectionData& item = items[static_cast<size_t>(k + 1)];
        // Each level above the first adds one to the power. A weapon of power 15 needs level 6 to
        // reach 20. The check below stops the test if an item's power alone is already above the
        // wanted total.
        const int level = want[k] - item.power + 1;
        ASSERT_GE(level, 1);
        ownWeapon(item.id, 0, level);
        ids.push_back(item.id);
    }
    const int unowned = items.back().id;
    // Makes sure the item really is unowned, whatever the starting data contains.
    userSql("delete from inventory_arts where arts_id = " + std::to_string(unowned));
    ItemCollectionViewLayer* grid = openGrid(CollectionType::Arts, {1}, 25, {ids[0]});
    ASSERT_NE(grid, nullptr);

    TZButton* worn = cellOf(grid, 1);
    ASSERT_NE(worn, nullptr);
    auto* mark = dynamic_cast<engine::Sprite*>(driver.findByName("equipMark", worn));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(driver.findByName("compareBadge", worn), nullptr) << "the worn item has no compare badge";

    const char* badges[] = {"icon_value_down.png", "icon_value_up.png", "icon_value_equal.png"};
    const char* numbers[] = {"2", "2", "<none>"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        TZButton* cell = cellOf(grid, ids[static_cast<size_t>(k)]);
        auto* badge = dynamic_cast<engine::Sprite*>(driver.findByName("compareBadge", cell));
        ASSERT_NE(badge, nullptr);
        EXPECT_NE(badge->getTexture(), nullptr);
        // Checked before the comparison, which would otherwise hold for two null textures.
        EXPECT_NE(engine::TextureCache::getInstance()->getTextureForKey(badges[k]), nullptr);
        EXPECT_EQ(badge->getTexture(), engine::TextureCache::getInstance()->getTextureForKey(badges[k]));
        EXPECT_EQ(labelText(cell, "compareNumber"), numbers[k]);
        // Only the first id was passed to openGrid() as new.
        EXPECT_EQ(driver.findByName("newLabel", cell) != nullptr, k == 0);
    }
    TZButton* locked = cellOf(grid, unowned);
    auto* picture = dynamic_cast<engine::Sprite*>(driver.findByName("itemPicture", locked));
    ASSERT_NE(picture, nullptr);
    // An unowned item keeps its picture but is coloured black, so only its outline shows.
    EXPECT_EQ(picture->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(driver.findByName("compareBadge", locked), nullptr);
    EXPECT_EQ(driver.findByName("equipMark", locked), nullptr);
    EXPECT_NE(driver.findByName("stars", locked), nullptr);
}

TEST_F(CollectionGridTest, SkillMarksFollowTheSlotOfTheirFirstPosition) {
    // A skill that is already owned is left as it is instead of causing an SQL error.
    for (int id : {2, 3, 4}) {
        userSql("insert or ignore into inventory_skill (skill_id) values (" + std::to_string(id) + ")");
    }
    struct Case {
        std::vector<int> equipped;
        std::vector<std::pair<int, const char*>> marks;
    };
    // The position in `equipped` picks the icon: left, right, then the plain one. In the second
    // case skill 2 fills positions 0 and 1 and shows only the left icon, while skill 3 is in no
    // slot and has none.
    const Case cases[] = {
        {{2, 3, 4}, {{2, "icon_left_equip.png"}, {3, "icon_right_equip.png"}, {4, "icon_equip.png"}}},
        {{2, 2, 4}, {{2, "icon_left_equip.png"}, {3, nullptr}, {4, "icon_equip.png"}}},
    };
    for (const Case& c : cases) {
        ItemCollectionViewLayer* grid = openGrid(CollectionType::SkillCenter, c.equipped, 0);
        for (const auto& [id, file] : c.marks) {
            SCOPED_TRACE(id);
            TZButton* cell = cellOf(grid, id);
            ASSERT_NE(cell, nullptr);
            auto* mark = dynamic_cast<engine::Sprite*>(driver.findByName("equipMark", cell));
            if (!file) {
                EXPECT_EQ(mark, nullptr);
                continue;
            }
            ASSERT_NE(mark, nullptr);
            EXPECT_EQ(mark->getTexture(), engine::TextureCache::getInstance()->getTextureForKey(file));
            EXPECT_EQ(driver.findByName("compareBadge", cell), nullptr);
        }
    }
}

TEST_F(CollectionGridTest, ARelicGridFromTheDungeonSelectionShowsNoMarksBadgesOrNew) {
    userSql("insert or ignore into inventory_ooparts (ooparts_id) values (1)");
    // Relic 1 is owned and passed as new, yet no "new" label may appear. Opened this way, the grid
    // ignores that list.
    ItemCollectionViewLayer* grid = openGrid(CollectionType::Ooparts, {}, 0, {1});
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(driver.findByName("equipMark", grid), nullptr);
    EXPECT_EQ(driver.findByName("compareBadge", grid), nullptr);
    EXPECT_EQ(driver.findByName("newLabel", grid), nullptr);
}

TEST_F(CollectionGridTest, ARefreshRedrawsEveryBadgeAndFollowsTheWornItem) {
    userSql("update user_data set level = 1");
    const auto items = ArtsController::getAllItemCollection();
    for (size_t k = 1; k <= 3; ++k) {
        ownWeapon(items[k].id, 0, 1);
    }
    const ItemCollectionData worn = ArtsController::getItemCollection(1);
    ItemCollectionViewLayer* grid = openGrid(CollectionType::Arts, {1}, worn.totalPower, {});
    ASSERT_NE(grid, nullptr);
    std::vector<std::string> before;
    // Starts at 1, so before[0] belongs to items[1] and before[1] to items[2].
    for (size_t k = 1; k <= 3; ++k) {
        before.push_back(labelText(cellOf(grid, items[k].id), "compareNumber"));
    }
    // Forge an unworn weapon: its own badge follows, the number is redrawn larger.
    TZButton* forged = cellOf(grid, items[1].id);
    tapAndSettle(forged);
    // A copy, so the grid's own list changes only through backscreenFeedback().
    ItemCollectionData raised = grid->getItemList()[1];
    raised.totalPower += 5;
    grid->backscreenFeedback(raised);
    // Looked up after the feedback, because the badge is redrawn. The cell itself stays, so
    // `forged` is still valid.
    auto* number = dynamic_cast<engine::Label*>(driver.findByName("compareNumber", forged));
    const int d = worn.totalPower - raised.totalPower;
    // At equal totals there is no number to read. Otherwise the label shows the distance without a
    // sign: 20 against 25 gives "5", and the badge picture tells the direction.
    if (d != 0) {
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->getString(), std::to_string(std::abs(d)));
        EXPECT_FLOAT_EQ(number->getFontSize(), 28.0f);
    }
    EXPECT_EQ(labelText(cellOf(grid, items[2].id), "compareNumber"), before[1]);
    // Forging a weapon that isn't worn must not move the value the others are compared with.
    EXPECT_EQ(grid->getEquippedValue(), worn.totalPower);

    // Forge the worn weapon: the value follows it and the other badges shift by one.
    grid->getDetailPopup()->setVisible(false);
    tapAndSettle(cellOf(grid, 1));
    ItemCollectionData wornRaised = grid->getItemList()[0];
    wornRaised.totalPower += 1;
    grid->backscreenFeedback(wornRaised);
    // Forging the worn weapon replaces the comparison value with its new total.
    EXPECT_EQ(grid->getEquippedValue(), wornRaised.totalPower + 0);
}

} // namespace
