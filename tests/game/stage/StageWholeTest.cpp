// Every content stage of world 1 played to its exit by the play loop itself, on a save set to the
// balance preset of its dungeon (the debug tools' own preset), with every talk and tutorial seen.
// One case per stage, so that the stages play side by side.
#include "StagePlaythrough.h"
#include "StageTestSupport.h"

#include <string>

namespace {

constexpr uint32_t kSeed = 7;
/// At this seed the second stage rolls a rainbow box, whose talk opens before play.
constexpr uint32_t kRainbowSeed = 3;

class WholeStageTest : public StageTest, public ::testing::WithParamInterface<StagePlaythrough::Stage> {};

} // namespace

/// Names a stage in test output.
void PrintTo(const StagePlaythrough::Stage& stage, std::ostream* out) {
    *out << stage.name();
}

namespace {

std::string testName(const ::testing::TestParamInfo<StagePlaythrough::Stage>& param) {
    return "Stage" + std::to_string(param.param.dungeon) + "_" + std::to_string(param.param.stage);
}

} // namespace

TEST_P(WholeStageTest, TheStageIsPlayedToItsExit) {
    StagePlaythrough player(driver);
    StagePlaythrough::Outcome outcome = player.play(GetParam(), kSeed);
    EXPECT_TRUE(outcome.reachedExit) << outcome.lastState;
    EXPECT_EQ(outcome.lastState, "");
}

INSTANTIATE_TEST_SUITE_P(WorldOne, WholeStageTest, ::testing::ValuesIn(StagePlaythrough::worldOneStages()),
                         testName);

TEST_F(StageTest, ATalkBeforePlayIsTappedThroughAndTheStageStillReachesItsExit) {
    StagePlaythrough player(driver);
    StagePlaythrough::Outcome outcome = player.play({1, 1, 2}, kRainbowSeed);
    EXPECT_GT(outcome.windowTaps, 0) << "the rainbow talk opened before play";
    EXPECT_TRUE(outcome.reachedExit) << outcome.lastState;
}
