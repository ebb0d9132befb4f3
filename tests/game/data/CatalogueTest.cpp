/*
 * Checks how catalogue rows from the master file become game records, and how the player's
 * inventory is merged into them. Tests change single cells with direct SQL and then read them
 * through the controllers, so they depend on the controllers seeing the file's current contents.
 * The same row can be read as a full record or as a picture book row, and the two do not convert
 * all columns alike. Missing rows and broken tables must yield default records instead of stopping
 * the game.
 */
#include "game/data/ArtsController.h"
#include "game/data/CompletionRate.h"
#include "game/data/DataTestSupport.h"
#include "game/data/InventoryArtsController.h"
#include "game/data/InventoryProtectorController.h"
#include "game/data/InventorySkillController.h"
#include "game/data/MonsterController.h"
#include "game/data/OopartsController.h"
#include "game/data/ProtectorController.h"
#include "game/data/SeriesController.h"
#include "game/data/SkillController.h"
#include "game/data/TrapController.h"

class CatalogueTest : public DataTest {
protected:
    // The base class sets the folders and drops the old helper. Launching must follow, since it
    // prepares the database files in those folders.
    void SetUp() override {
        DataTest::SetUp();
        launch();
    }
};

TEST(CompletionRateTest, SinglePrecisionTruncatedAndZeroForNoTotal) {
    struct Case {
        int owned;
        int total;
        int percent;
    };
    // The ratio is a float and the percentage is cut, not rounded. 53 of 100 gives 0.53f, which
    // times 100 lies just below 53 and becomes 52, and 106 of 200 behaves the same. 45 of 60 is
    // exactly 0.75 and gives 75. A total of 0 is answered with 0 before any division.
    for (const Case c :
         {Case{53, 100, 52}, Case{59, 100, 58}, Case{37, 150, 24}, Case{1, 3, 33}, Case{0, 0, 0},
          Case{5, 0, 0}, Case{150, 150, 100}, Case{0, 10, 0}, Case{45, 60, 75}, Case{106, 200, 52}}) {
        EXPECT_EQ(CompletionRate::percent(c.owned, c.total), c.percent) << c.owned << " of " << c.total;
    }
}

TEST_F(CatalogueTest, WeaponMergesThePlayersPlusAndLevel) {
    // Fixes the base power so that the totals below do not depend on the seed data.
    run(DBType::Master, "update arts set power = 12 where id = 3");
    ArtsData weapon = ArtsController::getArts(3);
    EXPECT_EQ(weapon.id, 3);
    EXPECT_EQ(weapon.plus, 0);
    EXPECT_EQ(weapon.powerLevel, 1);
    EXPECT_EQ(weapon.totalPower, 12) << "not owned: bare power";

    InventoryArtsController::insert(3);
    // Sets plus 2 and power level 3. The total is the base power plus the plus plus the levels
    // above the first: 12 + 2 + 2 = 16.
    InventoryArtsController::update(3, 2, 3, 1);
    weapon = ArtsController::getArts(3);
    EXPECT_EQ(weapon.totalPower, 16);
    EXPECT_FALSE(weapon.fileName.empty());

    // An unknown id gives an empty record, and callers can tell it by id 0.
    const ArtsData none = ArtsController::getArts(99999);
    EXPECT_EQ(none.id, 0);
    EXPECT_EQ(none.power, 0);
    EXPECT_TRUE(none.name.empty());
}

TEST_F(CatalogueTest, RealColumnsAreReadAsTheRecordsSay) {
    // The weapon record drops the fraction of pow_up, while the picture book row keeps it. Both
    // cut max_level from 9.9 to 9.
    run(DBType::Master, "update arts set pow_up = 1.5, max_level = 9.9 where id = 3");
    EXPECT_FLOAT_EQ(ArtsController::getArts(3).powUp, 1.0f);
    EXPECT_EQ(ArtsController::getArts(3).maxLevel, 9);
    const ItemCollectionData row = ArtsController::getItemCollection(3);
    EXPECT_FLOAT_EQ(row.powUp, 1.5f);
    EXPECT_EQ(row.maxLevel, 9);
    EXPECT_EQ(row.defUp, 0.0f);
    EXPECT_TRUE(row.isUnacquired);

    // A flag of 2 shows the difference in types: the armour record turns it into true, the picture
    // book row keeps the number. Unlike a weapon's pow_up, def_up keeps its fraction in both.
    run(DBType::Master, "update protector set ignore_water_flag = 2, def_up = 0.5, defense = 8 where id = 2");
    const ProtectorData armour = ProtectorController::getProtector(2);
    EXPECT_TRUE(armour.ignoreWaterFlag);
    EXPECT_FLOAT_EQ(armour.defUp, 0.5f);
    EXPECT_EQ(armour.totalDefense, 8);
    EXPECT_EQ(ProtectorController::getItemCollection(2).ignoreWaterFlag, 2);
    EXPECT_FLOAT_EQ(ProtectorController::getItemCollection(2).defUp, 0.5f);
    InventoryProtectorController::insert(2);
    // Plus 3 and level 2 raise the defense of 8 to 8 + 3 + 1 = 12.
    InventoryProtectorController::update(2, 3, 2);
    EXPECT_EQ(ProtectorController::getProtector(2).totalDefense, 12);
    EXPECT_EQ(ProtectorController::getItemCollection(2).expUp, 0);
}

TEST_F(CatalogueTest, LanguageFlagPicksTheColumnOfEachPair) {
    // Gives this monster two names that differ, so the check can tell which column was read.
    run(DBType::Master, "update monster set name = 'ジャ', name_en = 'En' where id = 101");
    app.setIsJapanese(false);
    const ArtsData weapon = ArtsController::getArts(1);
    EXPECT_EQ(weapon.name, "Wooden Sword");
    // The Japanese name has its own field, which is filled whatever the flag says.
    EXPECT_EQ(weapon.nameJp, "木の剣");
    EXPECT_EQ(MonsterController::getMonster(101).name, "En");
    EXPECT_EQ(SeriesController::getSeries(1).seriesName, "Knight Set");
    EXPECT_EQ(SkillController::getSkill(2).name, "About Face");
    EXPECT_EQ(SkillController::getSkill(2).nameJp, "まわれ右");
    // Only the flag changes here, and the same lookups must then give the other names, so names
    // may not be cached across a change of language.
    app.setIsJapanese(true);
    EXPECT_EQ(ArtsController::getArts(1).name, "木の剣");
    EXPECT_EQ(MonsterController::getMonster(101).name, "ジャ");
    EXPECT_EQ(SeriesController::getSeries(1).seriesName, "騎士シリーズ");
}

TEST_F(CatalogueTest, PictureBookRowsByKind) {
    const std::vector<ItemCollectionData> skills = SkillController::getAllItemCollection();
    ASSERT_EQ(skills.size(), 14u);
    for (const ItemCollectionData& skill : skills) {
        // -1 marks a value that skills do not have, which keeps it apart from a real 0.
        EXPECT_EQ(skill.plus, -1);
        EXPECT_EQ(skill.rarity, -1);
        EXPECT_FLOAT_EQ(skill.powUp, -1.0f);
        EXPECT_EQ(skill.ignoreWaterFlag, -1);
        EXPECT_EQ(skill.flavorTextJpUni, skill.flavorText);
        EXPECT_TRUE(skill.isUnacquired);
    }

    const std::vector<ItemCollectionData> monsters = MonsterController::getAllItemCollection();
    ASSERT_FALSE(monsters.empty());
    const MonsterData first = MonsterController::getMonster(monsters.front().id);
    // Monster rows build the picture's file name from the record's bare name plus a suffix.
    EXPECT_EQ(monsters.front().fileName, first.fileName + "_stand.png");
    EXPECT_TRUE(monsters.front().illustFile.empty());

    const std::vector<ItemCollectionData> relics = OopartsController::getAllItemCollection();
    ASSERT_EQ(relics.size(), 25u);
    EXPECT_EQ(relics.front().plus, -1);
    // Relics have no plus but do have a rarity, so only the first is -1.
    EXPECT_GT(relics.front().rarity, 0);

    // Series rows come by order_id, not by id.
    run(DBType::Master, "update arts set order_id = -1 where id = 110");
    // With order_id -1 the row of id 110 moves to the front, which sorting by id would not do.
    const std::vector<ItemCollectionData> series = ArtsController::getSeriesItemCollection(7);
    ASSERT_EQ(series.size(), 5u);
    EXPECT_EQ(series.front().id, 110);
    EXPECT_TRUE(ArtsController::getSeriesItemCollection(1).empty());

    EXPECT_EQ(ArtsController::getItemCollection(99999).id, 0) << "no row gives the defaults";
    EXPECT_EQ(SkillController::getItemCollection(99999).name, "");
}

TEST_F(CatalogueTest, CompletionRatesCountTheInventories) {
    EXPECT_EQ(SkillController::getCompleteRate(), 0);
    // 7 of the 14 skills make 50 percent.
    InventorySkillController::insert(std::vector<int>{1, 2, 3, 4, 10, 11, 12});
    EXPECT_EQ(SkillController::getCompleteRate(), 50);
    const int weapons = count(DBType::Master, "select count(*) from arts");
    // The save made by the launch already holds one weapon, so the rate starts from 1 owned.
    EXPECT_EQ(ArtsController::getCompleteRate(), CompletionRate::percent(1, weapons));
    run(DBType::Master, "delete from ooparts");
    EXPECT_EQ(OopartsController::getCompleteRate(), 0) << "an empty catalogue gives 0";
}

TEST_F(CatalogueTest, BrokenTablesGiveDefaultsAndTheGameGoesOn) {
    // The monster query names this column, so it fails as a whole and the lookup gives a default
    // record. The damage stays within this test because each test works on its own copies.
    run(DBType::Master, "alter table monster drop column anime_frame");
    EXPECT_EQ(MonsterController::getMonster(101).id, 0);
    run(DBType::Master, "drop table skill");
    EXPECT_TRUE(SkillController::getAllSkill().empty());
    EXPECT_EQ(SkillController::getCompleteRate(), 0);
    // Another table still reads normally after the two failures above, and a negative value keeps
    // its sign.
    run(DBType::Master, "update trap set add_hp = -5, max_invoke_fps = 30 where id = 1");
    const TrapParamData trap = TrapController::getTrapData(1);
    EXPECT_EQ(trap.addHp, -5);
    EXPECT_EQ(trap.maxInvokeFps, 30);
    EXPECT_EQ(TrapController::getTrapData(42).maxInvokeFps, 0);
}
