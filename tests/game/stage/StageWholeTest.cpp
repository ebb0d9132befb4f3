// Every content stage of world 1 played to its exit by the play loop itself, on a save set to the
// balance preset of its dungeon (the debug tools' own preset), with every talk and tutorial seen.
// One case per stage, so that the stages play side by side.
#include "StageTestSupport.h"
#include "game/scenes/retired/StageUnlockPopupLayer.h"
#include "game/stage/actors/MonsterObject.h"

#include <utility>
#include <vector>

namespace {

/// Ten minutes of play is far more than any stage needs.
constexpr int kMaxFrames = 60 * 60 * 10;
constexpr int kStagesPerDungeon = 5;
/// The rare dungeon holds one stage, 7-7.
constexpr int kRareDungeon = 7;
constexpr int kRareStage = 7;

/// (dungeon, stage)
using StageId = std::pair<int, int>;

std::vector<StageId> contentStages() {
    std::vector<StageId> stages;
    for (int dungeon = 1; dungeon < kRareDungeon; ++dungeon) {
        for (int stageId = 1; stageId <= kStagesPerDungeon; ++stageId) {
            stages.emplace_back(dungeon, stageId);
        }
    }
    stages.emplace_back(kRareDungeon, kRareStage);
    return stages;
}

class WholeStageTest : public StageTest, public ::testing::WithParamInterface<StageId> {
protected:
    /// The save a player of this dungeon has: the preset of its last stage (the game-clear preset
    /// for the rare dungeon), then every talk and tutorial marked seen.
    void applyDungeonPreset(int dungeon) {
        const int presetStage = dungeon == kRareDungeon ? kRareStage : kStagesPerDungeon;
        engine::RefPtr<StageUnlockPopupLayer> popup(
            StageUnlockPopupLayer::create(1, dungeon, presetStage, 1, 1));
        ASSERT_TRUE(popup);
        popup->balanceAdjusting(dungeon, presetStage);
        markTalksSeen();
    }

    /// Plays one stage; an empty text when she reached the exit, else where she was left.
    std::string play(int dungeon, int stageId) {
        applyDungeonPreset(dungeon);
        RandomSource::seed(7);
        StageScene* stage = openAndPlay(1, dungeon, stageId);
        if (!stage) {
            return "no stage";
        }
        driver.runUntil([stage] { return stage->getPlayState() != StageScene::kStatePlaying; }, kMaxFrames);
        if (stage->getPlayState() == StageScene::kStateGoal) {
            return "";
        }
        return lastState(stage);
    }

    static std::string lastState(StageScene* stage) {
        PlayerObject* heroine = stage->getPlayer();
        std::string battle = "no battle";
        int index = stage->getBattleMonsterIndex();
        if (index >= 0) {
            MonsterObject* monster = stage->getMonsters()[static_cast<size_t>(index)].get();
            battle = engine::formatString("battle with monster %d #%d hp %d attack state %d at (%.1f, %.1f)",
                                          index, monster->getMonsterId(), monster->getCurrentHp(),
                                          monster->getAttackState(), monster->movePos.x, monster->movePos.y);
        }
        return engine::formatString(
            "play state %d, heroine status %d at (%.1f, %.1f), level %d, hp %d/%d, %.0f s, %s, water %d",
            stage->getPlayState(), heroine->getStatus(), heroine->getPositionX(), heroine->getPositionY(),
            heroine->getLevel(), heroine->getHp(), heroine->getMaxHp(), stage->getElapsedPlayTime(),
            battle.c_str(), heroine->getIsWater());
    }
};

} // namespace

TEST_P(WholeStageTest, TheStageIsPlayedToItsExit) {
    const auto [dungeon, stageId] = GetParam();
    EXPECT_EQ(play(dungeon, stageId), "");
}

INSTANTIATE_TEST_SUITE_P(WorldOne, WholeStageTest, ::testing::ValuesIn(contentStages()),
                         [](const ::testing::TestParamInfo<StageId>& param) {
                             return "Stage" + std::to_string(param.param.first) + "_" +
                                    std::to_string(param.param.second);
                         });
