// The preparation screen played through the built game: title start, the preview's moves, the
// outfit share and the stage start, checked against the save, the settings and the dumps.

#include "PrepareRunSupport.h"
#include "game/app/TZMathUtils.h"
#include "game/scenes/flow/PrepareScene.h"

#include <filesystem>

namespace {

// A path from the source folder, since the game itself runs in a scratch folder where the scripts
// are not found.
const std::string kScripts = std::string(FENNARU_TEST_SOURCE_DIR) + "/tests/game/scenes/flow/scripts/";

// One run of 118 frames covers the whole path: the script leaves "preparation.json" and
// "shared.json" on its way, and the run adds "final.json" at its end. The expected values are
// worked out from the save and the catalogue after the game has exited.
TEST(PrepareRunTest, TheTitleStartOpensThePreparationWhoseShareAndGoWorkInTheRealRunner) {
    // The constructor already ran the game once, so the save and its tables exist before the
    // statements below change them.
    PreparedGameRun game;
    // The opening talk seen, nothing cleared, some gold.
    game.userSql("insert into talk_manage (world_id, id, flag) values (0, 1, 1)");
    game.userSql("update user_data set money = 4321");
    ASSERT_EQ(game.run(kScripts + "prepare-share-go.txt", 118, {}), 0) << game.errors();

    const nlohmann::json preparation = game.dump("preparation.json");
    // A missing or broken dump parses to a discarded value instead of throwing, so it has to be
    // caught before anything is looked up in it.
    ASSERT_FALSE(preparation.is_discarded());
    ASSERT_EQ(dumpedScreen(preparation), "PrepareScene");
    const int level = game.userInt("select level from user_data");
    const int arts = game.userInt("select outfit_arts_id from user_data");
    const int protector = game.userInt("select outfit_protector_id from user_data");
    // Attack is the worn weapon's total from base power, forge level and plus, and then one point
    // per ten player levels. The division drops the remainder: level 9 adds 0, level 25 adds 2.
    const int attack =
        TZMathUtils::getTotalParameter(
            game.masterInt("select power from arts where id = " + std::to_string(arts)),
            game.userInt("select power_level from inventory_arts where arts_id = " + std::to_string(arts)),
            game.userInt("select plus from inventory_arts where arts_id = " + std::to_string(arts))) +
        level / 10;
    const int defence =
        TZMathUtils::getTotalParameter(
            game.masterInt("select defense from protector where id = " + std::to_string(protector)),
            game.userInt("select defense_level from inventory_protector where protector_id = " +
                         std::to_string(protector)),
            game.userInt("select plus from inventory_protector where protector_id = " +
                         std::to_string(protector))) +
        level / 10;
    EXPECT_EQ(dumpedText(preparation, "levelText"), std::to_string(level));
    EXPECT_EQ(dumpedText(preparation, "hpText"), std::to_string(10 * level + 10));
    EXPECT_EQ(dumpedText(preparation, "powerText"), std::to_string(attack));
    EXPECT_EQ(dumpedText(preparation, "defenseText"), std::to_string(defence));
    EXPECT_EQ(dumpedText(preparation, "moneyText"), "4321");
    const nlohmann::json& audio = preparation["app"]["audio"];
    EXPECT_EQ(audio.value("musicFile", ""), "selected.mp3");
    EXPECT_TRUE(audio.value("looping", false));
    EXPECT_TRUE(audio.value("playing", false));

    // The share posts two frames after the tap, with the preview window's rectangle.
    auto shareOf = [](const nlohmann::json& dump) -> const nlohmann::json* {
        // Returns a pointer into `dump`, so the dump has to be a named value that outlives it, as
        // `shared` is below.
        for (const nlohmann::json& call : dump["app"]["host"]["calls"]) {
            if (call.value("method", "") == "postWithImageSize") {
                return &call;
            }
        }
        return nullptr;
    };
    const nlohmann::json shared = game.dump("shared.json");
    const nlohmann::json* share = shareOf(shared);
    ASSERT_NE(share, nullptr) << "no share posted";
    const std::string image = game.dataFolder() + "/" + PrepareScene::kShareFile;
    EXPECT_TRUE(std::filesystem::exists(image));
    // Argument 1 is the image path, and 2 to 5 are x, y, width and height as strings; the loop
    // below parses them.
    ASSERT_EQ((*share)["args"].size(), 6u);
    EXPECT_EQ((*share)["args"][1], image);
    const nlohmann::json* window = findDumped(
        preparation["scene"], [](const nlohmann::json& n) { return n.value("name", "") == "playerWindow"; });
    ASSERT_NE(window, nullptr);
    const float screenHeight = 1136.0f;
    const nlohmann::json& box = (*window)["box"]; // left, bottom, width, height
    // The dump measures from the bottom edge and the share from the top, so y is flipped: a box
    // with bottom 600 and height 300 gives 1136 - 600 - 300 = 236.
    const float expected[] = {box[0].get<float>(), screenHeight - box[1].get<float>() - box[3].get<float>(),
                              box[2].get<float>(), box[3].get<float>()};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(std::stof((*share)["args"][2 + k].get<std::string>()), expected[k], 0.01f) << k;
    }

    // Go: the stage of the current stage, and the selection music to start again next time.
    const nlohmann::json final = game.dump("final.json");
    EXPECT_EQ(dumpedScreen(final), "StageScene");
    EXPECT_EQ(dumpedStage(final), "1-1-1");
    // The settings file puts a tab between key and value; the 0 makes the next preparation screen
    // start its music again.
    EXPECT_NE(game.settingsText().find(std::string(PrepareScene::kSelectMusicKey) + "\t0"), std::string::npos)
        << game.settingsText();
}

} // namespace
