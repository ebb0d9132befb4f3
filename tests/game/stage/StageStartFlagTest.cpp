// The test tooling around a stage: the launch that opens a given stage first, as the game's --stage
// flag asks, and the stage's block in the runner's dump.
#include "engine/core/DumpSections.h"
#include "engine/core/JsonWriter.h"
#include "engine/testing/TestDriver.h"
#include "game/app/AppConstant.h"
#include "game/app/AppTestSupport.h"
#include "game/app/GameApplication.h"
#include "game/app/LocalizedString.h"
#include "game/app/StartScenes.h"
#include "game/scenes/flow/DungeonSelectScene.h"
#include "game/stage/StageMapFixture.h"
#include "game/stage/StageScene.h"
#include "game/stage/actors/PlayerObject.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

/// A launch told to open world W, dungeon D, stage S first, with fixture maps searched before the
/// built asset pack.
class StageStartFlagTest : public ::testing::Test {
protected:
    // The body runs after all members are built, so the scratch folder already exists. The path is
    // set here, ahead of any launch, so that the game finds the fixture maps first.
    StageStartFlagTest() { engine::FileUtils::getInstance()->setSearchPaths({maps.path()}); }

    /// A walkable fixture map under `file`.
    void writeMap(const std::string& file) {
        StageMapFixture map(20, 12);
        // Nine empty rows come before the road, which puts it on row 9, the row the heroine stands
        // on.
        map.layer("Road", {"", "", "", "", "", "", "", "", "", std::string(20, '#')});
        map.layer("Collision", std::vector<std::string>(12, "#" + std::string(18, '.') + "#"));
        map.layer("Foreground", {}).layer("Steps", {}).layer("Exit", {});
        // This is the middle of column 3 on row 9: x = 3 * 32 + 16 = 112 and y = 9 * 32 + 16 =
        // 304, measured from the top.
        map.player(3 * 32 + 16, 9 * 32 + 16).requiredGroups();
        map.write(maps / file);
    }

    // The start stage has to be set before launch, since the launch decides which screen opens. A
    // failed ASSERT leaves this helper but not the test.
    void launchInto(int world, int dungeon, int stage) {
        app.setLanguageCode("ja");
        app.setStartStage(world, dungeon, stage);
        ASSERT_TRUE(app.launch());
        driver.step(); // the first screen is replaced in this pass
    }

    /// The runner's dump sections as one JSON object.
    static nlohmann::json dump() {
        engine::JsonWriter writer;
        // The sections write their keys into an object that is already open, so it must be opened
        // before them and closed before the text is parsed.
        writer.beginObject();
        engine::DumpSections::writeAll(writer);
        writer.endObject();
        return nlohmann::json::parse(writer.str());
    }

    // Members are built in this order and destroyed in reverse, so the services are there before
    // the driver and the application and outlive both.
    AppServices services;
    engine::TestDriver driver;
    GameApplication app;
    ScratchFolder maps;
};

} // namespace

TEST_F(StageStartFlagTest, TheStartStageBecomesTheCurrentStageNamedAsTheDungeonMapNamesIt) {
    // No map is written for this stage, as the test reads just the stage info that the launch has
    // set.
    launchInto(2, 7, 3);
    ChallengeStageInfo info = app.getCurrentChallengeStageInfo();
    EXPECT_EQ(info.worldId, 2);
    EXPECT_EQ(info.dungeonId, 7);
    EXPECT_EQ(info.stageId, 3);
    EXPECT_EQ(info.dungeonName, "最後の闘い");
    std::string stageWord = LocalizedString("DUNGEON_SUB_NAME", "");
    // With an empty word the expected name would shrink to " 3", and a missing text could pass
    // unnoticed.
    ASSERT_FALSE(stageWord.empty());
    EXPECT_EQ(info.stageName, stageWord + " 3");
    // Any other dungeon by its own name.
    EXPECT_EQ(StartScenes::namedStage(1, 5, 9).dungeonName,
              AppConstant::getDungeonName(static_cast<AppConstant::DungeonType>(5)));
}

/// Opens world 2, dungeon 5, stage 9 with or without a map of world 2's own.
class StageStartFlagMapTest : public StageStartFlagTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StageStartFlagMapTest, AnotherWorldPlaysItsOwnMapWhenThereIsOneAndTheSharedOneOtherwise) {
    bool ownMap = GetParam();
    // The shared map is there in both runs. With world 2's own map beside it, the test shows which
    // one wins, not merely which one exists.
    writeMap("stage5_9.tmx");
    if (ownMap) {
        // The world number is added to the file name, so stage 9 of dungeon 5 in world 2 looks for
        // stage5_9_2.tmx.
        writeMap("stage5_9_2.tmx");
    }
    launchInto(2, 5, 9);
    driver.step(7); // built 0.1 s after the screen opens
    StageScene* stage = StageScene::getRunning();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->getMapFile(), ownMap ? "stage5_9_2.tmx" : "stage5_9.tmx");
}

// Bool() runs the test twice, with false for the shared map and with true for world 2's own.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutItsOwnMap, StageStartFlagMapTest, ::testing::Bool());

TEST_F(StageStartFlagTest, AStartStageWithoutAMapEndsOnTheDungeonSelection) {
    launchInto(1, 5, 9);
    // Ten frames go past the 0.1 seconds after which a stage is built, so the missing map has been
    // noticed and the screen replaced.
    driver.step(10);
    EXPECT_EQ(StageScene::getRunning(), nullptr);
    EXPECT_NE(driver.findByType<DungeonSelectScene>(), nullptr);
}

TEST_F(StageStartFlagTest, TheDumpCarriesTheRunningStageAndNullWithoutOne) {
    writeMap("stage5_9.tmx");
    app.setLanguageCode("ja");
    // No start stage is set this time, so the launch opens the game's usual first screen and no
    // stage is running.
    ASSERT_TRUE(app.launch());
    // The key is checked first because operator[] on a changeable JSON object adds a null for a
    // key that is absent. The null check below would then pass without any stage section.
    ASSERT_TRUE(dump().contains("stage"));
    EXPECT_TRUE(dump()["stage"].is_null()) << "no stage on screen";

    ChallengeStageInfo info;
    info.worldId = 1;
    info.dungeonId = 5;
    info.stageId = 9;
    // The current stage is set before the scene is created, as the scene has no other way here to
    // learn which map to play.
    app.setCurrentChallengeStageInfo(info);
    driver.runScene(StageScene::createScene());
    driver.step(7);
    nlohmann::json stage = dump()["stage"];
    ASSERT_TRUE(stage.is_object()) << stage.dump();
    EXPECT_EQ(stage["mapFile"], "stage5_9.tmx");
    // Seven frames are enough to build the stage but not to start play, so the dump is also
    // checked in the state before play.
    EXPECT_EQ(stage["playState"], StageScene::kStateBeforePlay);
    ASSERT_TRUE(driver.runUntil(
        [] { return StageScene::getRunning()->getPlayState() == StageScene::kStatePlaying; }, 200));
    driver.step(10);
    // A dump is a copy of one moment, so it is taken again after play has started.
    stage = dump()["stage"];
    EXPECT_EQ(stage["playState"], StageScene::kStatePlaying);
    // This and the lists below check that the keys are present, so that tools reading the dump can
    // rely on them; few of the values are compared.
    for (const char* key :
         {"talkPhase", "elapsedPlayTime", "touching", "waterMap", "enginePaused", "maxBoxCount",
          "openedBoxIds", "newBoxIds", "found", "metMonsterIds", "battleMonsterIndex", "heroine", "monsters",
          "flyingHeroineShots", "flyingMonsterShots", "boxes"}) {
        EXPECT_TRUE(stage.contains(key)) << key;
    }
    for (const char* key : {"skills", "weapons", "armour", "gold", "relics"}) {
        EXPECT_TRUE(stage["found"].contains(key)) << key;
    }
    // The reference points into the dump held in stage, which must not be assigned again while it
    // is in use.
    const nlohmann::json& heroine = stage["heroine"];
    for (const char* key : {"status", "x", "y", "facingLeft", "hp", "maxHp", "level", "exp", "nextExp",
                            "stageMoney", "keys", "isWater", "isStop", "warpIndex"}) {
        EXPECT_TRUE(heroine.contains(key)) << key;
    }
    // No frame passes between the dump and this line, so she has not moved. The value went through
    // text and back, hence the float comparison with its small tolerance.
    EXPECT_FLOAT_EQ(heroine["x"].get<float>(), StageScene::getRunning()->getPlayer()->getPositionX());
    EXPECT_EQ(heroine["status"], 0) << "running";
    // An index of -1 means that no battle is going on; 0 would be the first monster.
    EXPECT_EQ(stage["battleMonsterIndex"], -1);
}
