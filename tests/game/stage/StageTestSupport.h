#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/testing/TestDriver.h"
#include "game/app/AppTestSupport.h"
#include "game/app/GameApplication.h"
#include "game/app/RandomSource.h"
#include "game/data/SqlConnectionScope.h"
#include "game/data/TalkController.h"
#include "game/data/TalkManageController.h"
#include "game/data/TutorialManageController.h"
#include "game/stage/StageMapFixture.h"
#include "game/stage/StageScene.h"
#include "game/stage/SystemLayer.h"
#include "game/stage/actors/PlayerObject.h"
#include "game/talk/TalkLayerStage.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

/// A launched game on the built asset pack with a fresh save, and fixture maps in a scratch folder
/// searched before the pack. Stages open through StageScene::createScene as the game opens them.
class StageTest : public ::testing::Test {
public:
    /// Fixture maps use this dungeon so that no story talk of the content opens on them.
    static constexpr int kDungeon = 5;
    static constexpr int kStage = 9;

    /// A corridor of `columns` x 12 tiles: road on row 9 with a wall at each end, the heroine
    /// standing on the road in column 3 facing right. Callers add what a case needs.
    static StageMapFixture corridor(int columns = 30) {
        StageMapFixture map(columns, 12);
        map.layer("Road", {"", "", "", "", "", "", "", "", "", std::string(columns, '#')});
        std::vector<std::string> walls(12, "#" + std::string(columns - 2, '.') + "#");
        map.layer("Collision", walls);
        map.layer("Foreground", {});
        return map;
    }
    /// The map point of the middle of tile (column, row) on a 12-row map.
    static engine::Vec2 tileCentre(int column, int row) {
        return {column * 32.0f + 16.0f, (12 - row) * 32.0f - 16.0f};
    }
    /// TMX pixels (y from the top) of the middle of a tile.
    static float tmxX(int column) { return column * 32.0f + 16.0f; }
    static float tmxY(int row) { return row * 32.0f + 16.0f; }

protected:
    /// `stringTable`, when given, is the whole string table the process reads (it must be the
    /// first text looked up in the process: the table is read once).
    explicit StageTest(const std::string& stringTable = "") {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        if (!stringTable.empty()) {
            std::ofstream(maps / "Localizable.strings") << stringTable;
        }
        // Fixture maps (and a fixture string table) are found before the pack's own files.
        files->setSearchPaths({maps.path()});
        app.setLanguageCode("ja");
        EXPECT_TRUE(app.launch());
        engine::Log::setFile(logFile());
    }
    ~StageTest() override {
        engine::Log::setFile("");
        RandomSource::setSource({});
    }

    std::string logFile() const { return maps / "stage.log"; }
    /// Every line logged since the test began.
    std::string logText() const {
        std::ifstream in(logFile());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    /// Writes the map with the remaining required layers and groups, and the heroine at the start.
    void writeMap(StageMapFixture map, const std::string& file = "stage5_9.tmx", bool addPlayer = true,
                  bool flipX = false) {
        map.layer("Steps", stepsRows).layer("Exit", exitRows);
        if (addPlayer) {
            map.player(tmxX(3), tmxY(9), flipX);
        }
        map.requiredGroups();
        map.write(maps / file);
    }

    /// Sets the current stage and opens the stage screen, not built yet (it is 0.1 s later).
    StageScene* openLoading(int world = 1, int dungeon = kDungeon, int stageId = kStage) {
        ChallengeStageInfo info;
        info.worldId = world;
        info.dungeonId = dungeon;
        info.dungeonName = "dungeon";
        info.stageId = stageId;
        info.stageName = "stage";
        app.setCurrentChallengeStageInfo(info);
        driver.runScene(StageScene::createScene());
        return StageScene::getRunning();
    }
    /// Sets the current stage and opens the stage screen; steps until it is built (0.1 s).
    StageScene* open(int world = 1, int dungeon = kDungeon, int stageId = kStage) {
        openLoading(world, dungeon, stageId);
        driver.step(7);
        return StageScene::getRunning();
    }
    /// Opens the stage and steps until play has started.
    StageScene* openAndPlay(int world = 1, int dungeon = kDungeon, int stageId = kStage) {
        StageScene* stage = open(world, dungeon, stageId);
        if (!stage) {
            ADD_FAILURE() << "no stage";
            return nullptr;
        }
        EXPECT_TRUE(
            driver.runUntil([stage] { return stage->getPlayState() == StageScene::kStatePlaying; }, 200));
        return stage;
    }

    /// Every talk of the content and the first hundred tutorials marked seen.
    static void markTalksSeen() {
        SqlConnectionScope connections;
        for (const auto& [id, title] : TalkController::getAllTalkId()) {
            (void)title;
            TalkManageController::insertTalkManage(1, id, true);
            TalkManageController::insertTalkManage(0, id, true);
        }
        for (int id = 1; id <= 100; ++id) {
            TutorialManageController::insertTutorialManage(id, true);
        }
    }

    /// The first talk on screen other than the HUD's own, never-shown in-stage talk overlay.
    TalkLayer* storyTalk() const {
        for (TalkLayer* talk : driver.findAllByType<TalkLayer>()) {
            if (!dynamic_cast<TalkLayerStage*>(talk)) {
                return talk;
            }
        }
        return nullptr;
    }

    static std::vector<std::string> effects() { return engine::AudioEngine::getInstance()->effectsPlayed(); }
    static int count(const std::vector<std::string>& list, const std::string& item) {
        return static_cast<int>(std::count(list.begin(), list.end(), item));
    }

    /// Feeds `value` to every draw of the random source.
    static void fixRolls(uint32_t value) {
        RandomSource::setSource([value] { return value; });
    }

    std::vector<std::string> stepsRows;
    std::vector<std::string> exitRows;
    AppServices services;
    engine::TestDriver driver;
    GameApplication app;
    ScratchFolder maps;
};
