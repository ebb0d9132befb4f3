// The result screen played through the built game: a run that found nothing, then RETRY.

#include "PrepareRunSupport.h"

namespace {

TEST(ResultRunTest, ARunThatFoundNothingShowsOneRowAndTheGaugeAndRetryPreparesTheSameStage) {
    PreparedGameRun game;
    // Goes in before game.run(), so the row is already in the user database when the script
    // starts.
    game.userSql("insert into talk_manage (world_id, id, flag) values (0, 1, 1)");
    const std::string script =
        std::string(FENNARU_TEST_SOURCE_DIR) + "/tests/game/scenes/flow/scripts/result-retry.txt";
    ASSERT_EQ(game.run(script, 52, {"--start-scene", "result:1-2-3"}), 0) << game.errors();

    const nlohmann::json result = game.dump("result.json");
    ASSERT_EQ(dumpedScreen(result), "ResultScene") << game.errors();
    const nlohmann::json* table = dumpedAt(result, "/@ResultScene/rewardTable");
    ASSERT_NE(table, nullptr);
    int rows = 0;
    std::string rowText;
    // The predicate returns false for each node, so the search does not stop at a first match and
    // the visitor gets to count the cells of the whole table. rowText keeps the last cell's text,
    // which is the only one once rows is 1.
    findDumped(*table, [&](const nlohmann::json& n) {
        if (n.value("type", "") == "engine::TableViewCell") {
            ++rows;
            const nlohmann::json* label =
                findDumped(n, [](const nlohmann::json& m) { return m.value("type", "") == "engine::Label"; });
            rowText = label ? label->value("text", "") : "";
        }
        return false;
    });
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(rowText, japaneseText("RESULT_NO_GETTER"));
    // Without this check, a text missing on both sides would compare equal above and pass.
    EXPECT_FALSE(rowText.empty());
    const nlohmann::json* gauge = dumpedAt(result, "/@ResultScene/@CompleteBox");
    ASSERT_NE(gauge, nullptr);
    EXPECT_NE(findDumped(*gauge, [](const nlohmann::json& n) { return n.value("text", "") == "50"; }),
              nullptr)
        << "the gauge reads the rate after the run";

    const nlohmann::json retry = game.dump("retry.json");
    EXPECT_EQ(dumpedScreen(retry), "PrepareScene");
    EXPECT_EQ(dumpedStage(retry), "1-2-3");
    // The label is compared with the one dumped before RETRY, so no stage name is written into the
    // test.
    EXPECT_EQ(dumpedText(retry, "stageNameLabel"), dumpedText(result, "stageNameLabel"));
}

} // namespace
