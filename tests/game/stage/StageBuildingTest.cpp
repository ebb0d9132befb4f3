// Building a stage from its map: world rules for boxes and monsters, the HUD's starting values, the
// sky of dungeon 6, the pre-start talk and the music, and maps that cannot be played.
#include "StageTestSupport.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/data/CompleteBoxController.h"
#include "game/data/SqlHelper.h"
#include "game/scenes/flow/DungeonSelectScene.h"
#include "game/stage/StageBackgroundLayer.h"
#include "game/stage/StageTitleLayer.h"
#include "game/stage/actors/BoxObject.h"
#include "game/stage/actors/CloudObject.h"
#include "game/stage/actors/MonsterObject.h"
#include "game/talk/TalkLayer.h"

namespace {

class StageBuildingTest : public StageTest {};

StageMapFixture& addBox(StageMapFixture& map, int boxId, int kind, const std::string& extra = "",
                        const std::string& extraValue = "") {
    std::vector<std::pair<std::string, std::string>> properties = {
        {"box_id", std::to_string(boxId)}, {"kind", std::to_string(kind)}, {"item_id", "1"}};
    if (!extra.empty()) {
        properties.emplace_back(extra, extraValue);
    }
    return map.object("set_Box", StageTest::tmxX(10 + boxId), StageTest::tmxY(9), 0, 0, properties);
}

} // namespace

TEST_F(StageBuildingTest, ARandomBoxIsPlacedUpToTheWorldsThresholdAndNeverCounted) {
    struct Case {
        int world;
        uint32_t roll;
        bool placed;
    };
    const Case cases[] = {{1, 50, true},  {1, 51, false}, {2, 75, true},
                          {2, 76, false}, {3, 100, true}, {3, 101, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "world " << c.world << " roll " << c.roll);
        StageMapFixture map = corridor();
        addBox(map, 1, 5);
        writeMap(map, c.world == 1 ? "stage5_9.tmx" : "stage5_9_" + std::to_string(c.world) + ".tmx");
        fixRolls(c.roll);
        StageScene* stage = open(c.world);
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->getBoxes().size(), c.placed ? 1u : 0u);
        EXPECT_EQ(stage->getMaxBoxCount(), 0);
        // The rainbow talk opens on the scene whenever a rainbow box was placed.
        EXPECT_EQ(storyTalk() != nullptr, c.placed);
        EXPECT_EQ(stage->getTalkPhase(), 0);
    }
}

TEST_F(StageBuildingTest, InTheRareDungeonARandomBoxIsAlwaysPlacedWithoutRollCountOrTalk) {
    StageMapFixture map = corridor();
    addBox(map, 1, 5);
    writeMap(map, "stage7_9.tmx");
    fixRolls(999);
    StageScene* stage = open(1, 7, 9);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->getBoxes().size(), 1u);
    EXPECT_EQ(stage->getMaxBoxCount(), 0);
    EXPECT_EQ(storyTalk(), nullptr);
}

TEST_F(StageBuildingTest, BoxesOpenedBeforeAndRelicsOfOtherWorldsFollowTheCountingRules) {
    StageMapFixture map = corridor();
    addBox(map, 1, 0);                   // skill box, opened before: counted, not placed
    addBox(map, 2, 1);                   // weapon box, opened before: placed again
    addBox(map, 3, 2);                   // armour box, new
    addBox(map, 4, 3, "money_to", "50"); // money box, new
    addBox(map, 5, 4, "world_id", "3");  // a relic of world 3: neither placed nor counted in world 2
    writeMap(map, "stage5_9_2.tmx");
    CompleteBoxController::insertCompleteBox(2, kDungeon, kStage, {1, 2});
    StageScene* stage = open(2);
    ASSERT_NE(stage, nullptr);

    EXPECT_EQ(stage->getMaxBoxCount(), 4);
    std::vector<int> placed;
    for (const auto& box : stage->getBoxes()) {
        placed.push_back(box->getBoxId());
    }
    EXPECT_EQ(placed, (std::vector<int>{2, 3, 4}));
    ASSERT_FALSE(stage->getSystemLayer()->getCompRates().empty());
    EXPECT_FLOAT_EQ(stage->getSystemLayer()->getCompRates().front(), 0.5f);
    std::string log = logText();
    EXPECT_NE(log.find("maxBoxCount[4]"), std::string::npos);
    EXPECT_NE(log.find("oldGetterBox[2]"), std::string::npos);
    EXPECT_NE(log.find("OOPARTS 別ワールド"), std::string::npos);
    EXPECT_NE(log.find("既にオープン済み且つアイテムの場合、設置はしない"), std::string::npos);
    EXPECT_NE(log.find("取得済item_id[1]"), std::string::npos);
}

TEST_F(StageBuildingTest, WithNothingToFindTheStartRateIsWholeNotANumberOutOfNothing) {
    writeMap(corridor());
    StageScene* stage = open();
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->getSystemLayer()->getCompRates().size(), 1u);
    EXPECT_FLOAT_EQ(stage->getSystemLayer()->getCompRates().front(), 1.0f);
}

TEST_F(StageBuildingTest, MonsterNineThousandIsOneOfTheSixAfterItAndAnIdWithoutARowIsLeftOut) {
    const std::pair<uint32_t, int> cases[] = {{0, 9001}, {5, 9006}};
    for (const auto& [roll, id] : cases) {
        StageMapFixture map = corridor();
        map.object("set_Monster", tmxX(12), tmxY(9), 0, 0, {{"type", "Normal"}, {"id", "9000"}});
        map.object("set_Monster", tmxX(14), tmxY(9), 0, 0, {{"type", "Normal"}, {"id", "9007"}});
        map.object("set_Monster", tmxX(16), tmxY(9), 0, 0, {{"type", "Normal"}, {"id", "103"}});
        writeMap(map);
        fixRolls(roll);
        StageScene* stage = open();
        ASSERT_NE(stage, nullptr);
        ASSERT_EQ(stage->getMonsters().size(), 2u);
        EXPECT_EQ(stage->getMonsters()[0]->getMonsterId(), id);
        EXPECT_EQ(stage->getMonsters()[1]->getMonsterId(), 103);
    }
}

TEST_F(StageBuildingTest, DungeonSixHasASkyAndThirtyCloudsOtherDungeonsNeither) {
    for (int dungeon : {6, 5}) {
        SCOPED_TRACE(dungeon);
        writeMap(corridor(), "stage" + std::to_string(dungeon) + "_9.tmx");
        StageScene* stage = open(1, dungeon, 9);
        ASSERT_NE(stage, nullptr);
        auto skies = driver.findAllByType<StageBackgroundLayer>();
        auto clouds = driver.findAllByType<CloudObject>();
        EXPECT_EQ(skies.size(), dungeon == 6 ? 1u : 0u);
        EXPECT_EQ(clouds.size(), dungeon == 6 ? 30u : 0u);
        if (dungeon == 6) {
            EXPECT_EQ(skies[0]->getParent(), stage->getParent());
            EXPECT_EQ(driver.z(skies[0]), -2);
            EXPECT_EQ(clouds[0]->getParent(), stage);
            EXPECT_EQ(driver.z(clouds[0]), -1);
        }
    }
}

TEST_F(StageBuildingTest, WithoutATalkTheMusicStartsAtTheCountdownsEndWithOneAtOnceAtLowVolume) {
    writeMap(corridor());
    StageScene* stage = open();
    ASSERT_NE(stage, nullptr);
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(stage->getPlayState(), StageScene::kStateBeforePlay);
    ASSERT_TRUE(driver.runUntil([stage] { return stage->getPlayState() == StageScene::kStatePlaying; }, 200));
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->musicFile(), "stage_5.mp3");
    EXPECT_EQ(driver.findByType<StageTitleLayer>(), nullptr) << "the title goes when play starts";

    // A rainbow box brings the talk: the music plays under it at once, at 0.1.
    StageMapFixture map = corridor();
    addBox(map, 1, 5);
    writeMap(map);
    fixRolls(0);
    audio->stopBackgroundMusic();
    StageScene* talking = open();
    ASSERT_NE(talking, nullptr);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.1f);
    TalkLayer* talk = storyTalk();
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->getParent(), talking->getParent());
    EXPECT_EQ(driver.z(talk), 200);
    driver.step(200);
    EXPECT_EQ(talking->getPlayState(), StageScene::kStateBeforePlay) << "the heroine waits for the talk";
}

TEST_F(StageBuildingTest, AStageWithoutAPlayableMapLeavesForTheDungeonSelection) {
    struct Case {
        const char* what;
        bool writeFile;
        bool withPlayer;
    };
    const Case cases[] = {{"no file", false, true}, {"no Player object", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(maps / "stage5_9.tmx");
        if (c.writeFile) {
            writeMap(corridor(), "stage5_9.tmx", c.withPlayer);
        }
        StageScene* stage = open();
        driver.step(2);
        EXPECT_EQ(StageScene::getRunning(), nullptr);
        EXPECT_NE(driver.findByType<DungeonSelectScene>(), nullptr);
        (void)stage;
    }
    EXPECT_NE(logText().find("tried stage5_9.tmx"), std::string::npos);
}

TEST_F(StageBuildingTest, TheTitleNamesTheRecordsWorldAndTheSheetsGoUnlessARetryKeepsThem) {
    writeMap(corridor(), "stage5_9_3.tmx");
    StageScene* stage = open(3);
    ASSERT_NE(stage, nullptr);
    StageTitleLayer* title = driver.findByType<StageTitleLayer>();
    ASSERT_NE(title, nullptr);
    // The fresh record plays world 1, whatever stage is current.
    EXPECT_EQ(title->getWorldName(), AppConstant::getWorldName(AppConstant::WORLD_1));
    EXPECT_EQ(stage->getMapFile(), "stage5_9_3.tmx");

    auto* frames = engine::SpriteFrameCache::getInstance();
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded("texture_stage_5.plist"));
    stage->preRetry();
    writeMap(corridor());
    open();
    driver.step();
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded("texture_stage_5.plist")) << "kept for the retry";
    driver.runScene(DungeonSelectScene::createScene());
    driver.step();
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("texture_stage_5.plist"));
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("monster_stage_5.plist"));
}
