// Equipping and forging played through the built game: the weapon grid from the preparation
// screen, an equip, a paid forge step there and another from the grid's detail popup, checked
// against the dumps and the save the run left.

#include "game/app/TZMathUtils.h"
#include "game/scenes/flow/PrepareRunSupport.h"

namespace {

const std::string kScript =
    std::string(FENNARU_TEST_SOURCE_DIR) + "/tests/game/scenes/collection/scripts/equip-and-forge.txt";

TEST(EquipAndForgeRunTest, AnEquippedWeaponForgedOnThePreparationScreenAndInTheGridIsStored) {
    PreparedGameRun game;
    // The script taps the fifth cell: the fifth weapon in catalogue order, owned at level 2.
    const int weapon = game.masterInt("select id from arts order by order_id limit 1 offset 4");
    ASSERT_GT(weapon, 1);
    const std::string id = std::to_string(weapon);
    const int rarity = game.masterInt("select rarity from arts where id = " + id);
    const int power = game.masterInt("select power from arts where id = " + id);
    game.userSql("insert into talk_manage (world_id, id, flag) values (0, 1, 1)");
    game.userSql("update user_data set money = 10000");
    game.userSql("insert into inventory_arts (arts_id, plus, power_level, attack_interval_level, hit_level, "
                 "damage_max_level, criticalhit_level) values (" +
                 id + ", 1, 2, 1, 1, 1, 1)");
    const int level = game.userInt("select level from user_data");
    ASSERT_EQ(game.run(kScript, 230, {"--start-scene", "prepare:1-1-1"}), 0) << game.errors();

    // Equipped: the preparation screen names it.
    const nlohmann::json equipped = game.dump("equipped.json");
    ASSERT_EQ(dumpedScreen(equipped), "PrepareScene") << game.errors();
    const std::string name = game.masterText("select name_jp from arts where id = " + id);
    EXPECT_TRUE(dumpShowsText(equipped, "E " + name)) << name;
    EXPECT_EQ(dumpedText(equipped, "powerText"),
              std::to_string(TZMathUtils::getTotalParameter(power, 2, 1) + level / 10));

    // One step on the preparation screen: level 2 to 3 for rarity × 2 × 50.
    const int goldAfterFirst = 10000 - rarity * 2 * 50;
    const nlohmann::json forged = game.dump("forged.json");
    EXPECT_EQ(dumpedText(forged, "moneyText"), std::to_string(goldAfterFirst));
    EXPECT_EQ(dumpedText(forged, "powerText"),
              std::to_string(TZMathUtils::getTotalParameter(power, 3, 1) + level / 10));

    // One more in the detail popup: level 3 to 4 for rarity × 3 × 50; the popup shows the new numbers.
    const nlohmann::json final = game.dump("final.json");
    ASSERT_EQ(dumpedScreen(final), "ItemCollectionViewLayer");
    EXPECT_EQ(dumpedText(final, "levelLabel"), "Lv 4");
    EXPECT_EQ(dumpedText(final, "statValueLabel"),
              ": " + std::to_string(TZMathUtils::getTotalParameter(power, 4, 1)));

    EXPECT_EQ(game.userInt("select outfit_arts_id from user_data"), weapon);
    EXPECT_EQ(game.userInt("select money from user_data"), goldAfterFirst - rarity * 3 * 50);
    EXPECT_EQ(game.userInt("select power_level from inventory_arts where arts_id = " + id), 4);
}

} // namespace
