/*
 * Checks the rules for storing finds in the player's save: one row per id, a plus that never drops
 * through a list insert, and tickets paid for certain relics. Inserts come in two forms, a single
 * id that creates a default row and a list as a run delivers it, and most rules concern the list.
 * Levels change only through the update methods. The last test covers the separate store for items
 * of the current run, which filters by the new flag. Every test starts from a freshly launched
 * save, which already contains one weapon.
 */
#include "game/data/DataTestSupport.h"
#include "game/data/InventoryArtsController.h"
#include "game/data/InventoryMonsterController.h"
#include "game/data/InventoryOopartsController.h"
#include "game/data/InventoryProtectorController.h"
#include "game/data/InventorySkillController.h"
#include "game/data/TemporaryItemController.h"
#include "game/data/UserDataController.h"

namespace {

// Builds a find as a list insert takes it. Fields not set here keep the defaults of the record
// type, and the same goes for the two helpers below.
InventoryArtsData arts(int id, int plus, bool isNew = false) {
    InventoryArtsData data;
    data.artsId = id;
    data.plus = plus;
    data.isNew = isNew;
    return data;
}

InventoryProtectorData protector(int id, int plus, bool isNew = false) {
    InventoryProtectorData data;
    data.protectorId = id;
    data.plus = plus;
    data.isNew = isNew;
    return data;
}

InventoryOopartsData relic(int id, bool isNew = false) {
    InventoryOopartsData data;
    data.oopartsId = id;
    data.isNew = isNew;
    return data;
}

} // namespace

class InventoryTest : public DataTest {
protected:
    // The launch needs the folders the base class sets up, so it comes second.
    void SetUp() override {
        DataTest::SetUp();
        launch();
    }
};

TEST_F(InventoryTest, NotOwnedItemsReadAsIdZeroPlusZeroLevelOne) {
    const InventoryArtsData weapon = InventoryArtsController::getInventoryArtsData(3);
    // Id 0 is the sign that the item is not owned. Levels read as 1 and not 0, because 1 is the
    // level that adds nothing to an item's total.
    EXPECT_EQ(weapon.artsId, 0);
    EXPECT_EQ(weapon.plus, 0);
    EXPECT_EQ(weapon.powerLevel, 1);
    EXPECT_EQ(weapon.attackIntervalLevel, 1);
    EXPECT_FALSE(weapon.isNew);
    const InventoryProtectorData armour = InventoryProtectorController::getInventoryProtectorData(3);
    EXPECT_EQ(armour.protectorId, 0);
    EXPECT_EQ(armour.plus, 0);
    EXPECT_EQ(armour.defenseLevel, 1);
}

TEST_F(InventoryTest, ListInsertNeverLowersAPlusNorTouchesLevels) {
    InventoryArtsController::insert(std::vector<InventoryArtsData>{arts(5, 3)});
    // A level other than the default shows whether a later insert resets the row.
    InventoryArtsController::updatePowerLevel(5, 4);
    struct Case {
        int plus;
        int expected;
    };
    // The cases work on the same row one after another. The stored plus starts at 3, stays there
    // for 2 and 3, and rises to 5 with the last case.
    for (const Case c : {Case{2, 3}, Case{3, 3}, Case{5, 5}}) {
        InventoryArtsController::insert(std::vector<InventoryArtsData>{arts(5, c.plus)});
        const InventoryArtsData stored = InventoryArtsController::getInventoryArtsData(5);
        EXPECT_EQ(stored.plus, c.expected) << "record plus " << c.plus;
        EXPECT_EQ(stored.powerLevel, 4);
        EXPECT_EQ(stored.attackIntervalLevel, 1);
    }

    // One new id twice in a list: one row with the higher plus, whatever the order.
    InventoryArtsController::insert(std::vector<InventoryArtsData>{arts(10, 1), arts(10, 2)});
    // The lower plus comes second here, so simply taking the last entry would store 1.
    InventoryArtsController::insert(std::vector<InventoryArtsData>{arts(11, 2), arts(11, 1)});
    EXPECT_EQ(InventoryArtsController::getInventoryArtsData(10).plus, 2);
    EXPECT_EQ(InventoryArtsController::getInventoryArtsData(11).plus, 2);
    // The ids 5, 10 and 11 and the weapon every new save holds.
    EXPECT_EQ(InventoryArtsController::getUseCont(), 4);

    InventoryProtectorController::insert(
        std::vector<InventoryProtectorData>{protector(20, 0), protector(20, 2)});
    const InventoryProtectorData armour = InventoryProtectorController::getInventoryProtectorData(20);
    EXPECT_EQ(armour.plus, 2);
    EXPECT_EQ(armour.defenseLevel, 1);
    // Armour follows the same rule: the insert with plus 1 must leave both level 6 and plus 2
    // alone.
    InventoryProtectorController::updateDefenseLevel(20, 6);
    InventoryProtectorController::insert(std::vector<InventoryProtectorData>{protector(20, 1)});
    EXPECT_EQ(InventoryProtectorController::getInventoryProtectorData(20).defenseLevel, 6);
    EXPECT_EQ(InventoryProtectorController::getInventoryProtectorData(20).plus, 2);
}

TEST_F(InventoryTest, UpdateSetsPlusAndLevels) {
    InventoryArtsController::insert(5);
    // Three different numbers, so that two swapped arguments would show in the checks below.
    InventoryArtsController::update(5, 2, 3, 4);
    const InventoryArtsData stored = InventoryArtsController::getInventoryArtsData(5);
    EXPECT_EQ(stored.plus, 2);
    EXPECT_EQ(stored.powerLevel, 3);
    EXPECT_EQ(stored.attackIntervalLevel, 4);
    EXPECT_EQ(stored.hitLevel, 1) << "the column default of a new row";
}

TEST_F(InventoryTest, SeriesCompletenessFollowsTheFixedGroups) {
    // A series without a weapon group counts as complete, as nothing is left to collect.
    EXPECT_TRUE(InventoryArtsController::isSeriesComplite(3)) << "no weapon group";
    EXPECT_FALSE(InventoryArtsController::isSeriesComplite(7));
    // The whole weapon group of series 7. The series turns complete once all five are owned.
    for (int id : {42, 107, 108, 109, 110}) {
        InventoryArtsController::insert(id);
    }
    EXPECT_TRUE(InventoryArtsController::isSeriesComplite(7));

    for (int id : {40, 104, 105}) {
        InventoryProtectorController::insert(id);
    }
    // Three of the four armour pieces are not enough, and 106 completes the group.
    EXPECT_FALSE(InventoryProtectorController::isSeriesComplite(2));
    InventoryProtectorController::insert(106);
    EXPECT_TRUE(InventoryProtectorController::isSeriesComplite(2));
    // Weapons and armour have separate groups. Series 7 has one for weapons, but for armour it is
    // complete though none of its pieces were inserted here.
    EXPECT_TRUE(InventoryProtectorController::isSeriesComplite(7));
    EXPECT_TRUE(InventoryProtectorController::isSeriesComplite(0));
}

TEST_F(InventoryTest, RelicTicketRule) {
    struct Case {
        const char* name;
        std::vector<int> owned;
        std::vector<int> found;
        int rows;
        int tickets;
    };
    const Case cases[] = {
        {"5, 5, 900, 900 on an empty save", {}, {111, 111, 900, 900}, 2, 3},
        {"900 already owned still pays", {900}, {900}, 1, 1},
        {"an owned ordinary relic pays nothing", {111}, {111}, 1, 0},
        {"empty list", {}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one save, so both the relics and the tickets have to be cleared each
        // time.
        InventoryOopartsController::deleteAll();
        // There is no setter in use here, so the current number is subtracted from itself to reach
        // 0. It happens before the owned relics go in, so a ticket paid by a single insert would
        // also show in the final count.
        UserDataController::addGachaTicket(-UserDataController::getGachaTicket());
        for (int id : c.owned) {
            InventoryOopartsController::insert(id);
        }
        std::vector<InventoryOopartsData> list;
        for (int id : c.found) {
            // Even ids are marked as new and odd ones are not, so both values of the flag occur.
            list.push_back(relic(id, id % 2 == 0));
        }
        InventoryOopartsController::insert(list);
        // Repeated finds share a row: four finds of two ids leave two rows.
        EXPECT_EQ(InventoryOopartsController::getUseCont(), c.rows);
        EXPECT_EQ(UserDataController::getGachaTicket(), c.tickets);
    }
    InventoryOopartsController::insert(111);
    // The answer is true when the relic is still missing, so an owned one gives false. The skill
    // and monster versions below work the same way.
    EXPECT_FALSE(InventoryOopartsController::selectInventoryCollection(111));
    EXPECT_TRUE(InventoryOopartsController::selectInventoryCollection(112));
}

TEST_F(InventoryTest, SkillAndMonsterListsKeepOneRowPerId) {
    InventoryMonsterController::insert(3);
    // 3 is already stored and also appears twice in the list, so only 7 adds a row.
    InventoryMonsterController::insert(std::vector<int>{3, 3, 7});
    EXPECT_EQ(InventoryMonsterController::getUseCont(), 2);
    EXPECT_FALSE(InventoryMonsterController::selectInventoryCollection(7));
    EXPECT_TRUE(InventoryMonsterController::selectInventoryCollection(8));
    // Written directly to the file to show that the list reads this column for the right row.
    run(DBType::User, "update inventory_monster set max_damage = 12 where monster_id = 7");
    const std::vector<InventoryMonsterData> all = InventoryMonsterController::getAlls();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].monsterId, 3);
    EXPECT_EQ(all[1].monsterId, 7);
    EXPECT_EQ(all[1].maxDamage, 12);

    InventorySkillController::insert(std::vector<int>{1, 1, 4});
    EXPECT_EQ(InventorySkillController::getUseCont(), 2);
    EXPECT_FALSE(InventorySkillController::selectInventoryCollection(4));
    EXPECT_TRUE(InventorySkillController::selectInventoryCollection(2));
    InventorySkillController::deleteAll();
    EXPECT_EQ(InventorySkillController::getUseCont(), 0);
}

TEST_F(InventoryTest, RunItemsKeepOnlyNewFindsInTheirOrder) {
    // 13 is not marked as new and is dropped, while 12 and 30 stay in the order they were given.
    TemporaryItemController::insertArts({arts(12, 0, true), arts(13, 0, false), arts(30, 0, true)});
    TemporaryItemController::insertProtector({protector(2, 0, false)});
    // Skills come as bare ids without a new flag, so nothing is filtered out.
    TemporaryItemController::insertSkill({4});
    TemporaryItemController::insertOoparts({relic(900, true)});
    EXPECT_EQ(TemporaryItemController::getTargetTemp(TemporaryItemType::Arts), (std::vector<int>{12, 30}));
    EXPECT_TRUE(TemporaryItemController::getTargetTemp(TemporaryItemType::Protector).empty());
    EXPECT_EQ(TemporaryItemController::getTargetTemp(TemporaryItemType::Skill), (std::vector<int>{4}));
    EXPECT_EQ(TemporaryItemController::getTargetTemp(TemporaryItemType::Ooparts), (std::vector<int>{900}));
    TemporaryItemController::deleteAll();
    EXPECT_TRUE(TemporaryItemController::getTargetTemp(TemporaryItemType::Arts).empty());
}
