#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/ScratchFolder.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/TestDriver.h"
#include "game/app/AssetFolders.h"
#include "game/app/GameApplication.h"
#include "game/app/RandomSource.h"
#include "game/data/SqlHelper.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

/// Forgets every process-wide service the actor tests touch.
inline void resetActorServices() {
    SqlHelper::destroyInstance();
    engine::AudioEngine::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::FileUtils::destroyInstance();
}

/// The asset pack with the fixture catalogue in front of the shipped one, and a fresh save in `data`.
inline void useActorFiles(const std::string& data) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setAssetRoot(FENNARU_TEST_ASSET_DIR);
    files->addSearchPath(FENNARU_ACTOR_FIXTURE_DB);
    for (const char* folder : kAssetFolders) {
        files->addSearchPath(folder);
    }
    files->addSearchPath(FENNARU_ACTOR_FIXTURES);
    files->setWritablePath(data);
}

/// A stage-like world for the actor tests: the test driver with a running scene and a layer standing
/// in for the stage map, the shipped asset pack with the fixture catalogue (fixtures/actor_rows.sql)
/// in front of the shipped one, a fresh save, the common stage sheet, the fixture monster sheet, a
/// recording audio backend and the application object at layout factor 1.
class ActorTest : public ::testing::Test {
protected:
    ActorTest() {
        resetActorServices();
        useActorFiles(scratch.path());
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        audio = backend.get();
        engine::AudioEngine::getInstance()->setBackend(std::move(backend));
        SqlHelper::getInstance();
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
        frames->addSpriteFramesWithFile(GameApplication::kCommonSheet);
        frames->addSpriteFramesWithFile("actor_fixture.plist");

        scene = engine::Scene::create();
        map = engine::Layer::create();
        scene->addChild(map);
        driver.runScene(scene);
    }

    ~ActorTest() override {
        RandomSource::setSource({});
        resetActorServices();
    }

    /// Loads the sheets of a dungeon as the stage building does.
    static void loadStageSheets(int dungeon) {
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
        frames->addSpriteFramesWithFile("texture_stage_" + std::to_string(dungeon) + ".plist");
        frames->addSpriteFramesWithFile("monster_stage_" + std::to_string(dungeon) + ".plist");
    }

    /// Every following raw draw of the random seam returns the next of `rolls` (the last one repeats).
    static void forceRolls(std::vector<uint32_t> rolls) {
        auto next = std::make_shared<size_t>(0);
        RandomSource::setSource([rolls, next]() {
            uint32_t roll = rolls[std::min(*next, rolls.size() - 1)];
            ++*next;
            return roll;
        });
    }

    /// The effects played so far, by file name.
    std::vector<std::string> effects() const {
        std::vector<std::string> names;
        for (const auto& play : audio->effectsPlayed()) {
            names.push_back(play.file);
        }
        return names;
    }

    ScratchFolder scratch;
    GameApplication app;
    engine::TestDriver driver;
    engine::RecordingAudioBackend* audio = nullptr;
    engine::Scene* scene = nullptr;
    engine::Layer* map = nullptr;
};
