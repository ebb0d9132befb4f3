#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestDriver.h"
#include "game/app/AppTestSupport.h"
#include "game/app/GameApplication.h"
#include "game/app/RandomSource.h"
#include "game/data/SqlConnection.h"
#include "game/data/SqlHelper.h"
#include "game/stage/actors/PlayerObject.h"
#include "game/stage/actors/PlayerObjectDelegate.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

/// Counts the ends of death sequences.
struct RecordingPlayerDelegate : PlayerObjectDelegate {
    void showGameOver() override {
        ++gameOvers;
        toldAt = driver ? driver->frame() : 0;
    }
    int gameOvers = 0;
    engine::TestDriver* driver = nullptr;
    uint64_t toldAt = 0; ///< the driver's frame during the pass that told
};

/// A stage-like test scene: a layer (the stage layer that follows her) holding a map node that holds
/// the heroine at the stage's depth, on the fixture catalogue and save, with the built asset pack's
/// pictures, sheets and sounds. A per-frame hook stands in for the stage's play loop.
class HeroineTest : public ::testing::Test {
protected:
    static constexpr int kPlayerDepth = 45;

    explicit HeroineTest(engine::Size frame = {640.0f, 1136.0f}) : driver(frame, contentScaleFor(frame)) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        std::vector<std::string> paths = {FENNARU_HEROINE_DB};
        for (const std::string& folder : GameApplication::assetFolders()) {
            paths.push_back(folder);
        }
        files->setSearchPaths(paths);
        GameApplication::Layout layout = GameApplication::layoutFor(frame);
        app.setPosAdjust(layout.posAdjust);
        app.setIsJapanese(true);
        SqlHelper::getInstance();

        scene = engine::Scene::create();
        driver.runScene(scene);
        layer = engine::Layer::create();
        scene->addChild(layer);
        map = engine::Node::create();
        layer->addChild(map);
        delegate.driver = &driver;
    }

    ~HeroineTest() override { RandomSource::setSource({}); }

    static float contentScaleFor(engine::Size frame) {
        return GameApplication::layoutFor(frame).contentScale;
    }

    /// Changes the player record before a heroine is made ("level = 10, world_id = 3").
    static void setRecord(const std::string& assignments) { runUser("update user_data set " + assignments); }

    static void runUser(const std::string& sql) {
        SqlConnection connection(DBType::User);
        ASSERT_TRUE(connection.execute(sql)) << sql;
    }

    static int userInt(const std::string& sql) {
        SqlConnection connection(DBType::User);
        return connection.firstInt(sql, -1);
    }

    /// A heroine on the map at `position`, kept by the fixture.
    PlayerObject* makeHeroine(bool flipX = false, engine::Vec2 position = {100.0f, 100.0f},
                              AppConstant::DisplaySceneType type = AppConstant::DISPLAY_SCENE_STAGE) {
        engine::RefPtr<PlayerObject> made(PlayerObject::create(type, 0, 0, flipX, position));
        if (made) {
            map->addChild(made.get(), kPlayerDepth);
            made->setDelegate(&delegate);
        }
        heroines.push_back(made);
        return made.get();
    }

    /// Every effect started so far, in order.
    static const std::vector<std::string>& effects() {
        return engine::AudioEngine::getInstance()->effectsPlayed();
    }
    static int countOf(const std::string& effect) {
        int n = 0;
        for (const std::string& played : effects()) {
            n += played == effect ? 1 : 0;
        }
        return n;
    }

    /// The next rolls of the random source, then zeros.
    static void scriptRolls(std::vector<uint32_t> rolls) {
        auto shared = std::make_shared<std::vector<uint32_t>>(std::move(rolls));
        auto index = std::make_shared<size_t>(0);
        RandomSource::setSource(
            [shared, index]() { return *index < shared->size() ? (*shared)[(*index)++] : 0u; });
    }

    AppServices services;
    GameApplication app;
    engine::TestDriver driver;
    engine::Scene* scene = nullptr;
    engine::Layer* layer = nullptr;
    engine::Node* map = nullptr;
    RecordingPlayerDelegate delegate;
    std::vector<engine::RefPtr<PlayerObject>> heroines;
};
