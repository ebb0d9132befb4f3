#pragma once

#include "engine/audio/IdAudioEngine.h"
#include "engine/audio/RecordingIdAudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/testing/TestDriver.h"
#include "game/app/AppTestSupport.h"
#include "game/scenes/retired/AudioManager.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

/// Clean services without a launch, an engine stepped at the fixed 1/60 s whose clock and id-based
/// audio move on with every pass (as the runner's pass ticks make them), and an empty running scene.
class UtilityTest : public ::testing::Test {
protected:
    static constexpr int64_t kNow = 1800000000;

    UtilityTest() {
        engine::Clock::destroyInstance();
        engine::Clock::getInstance()->setStartUnixSeconds(kNow);
        auto ids = std::make_unique<engine::RecordingIdAudioEngine>(
            [](std::function<void()> task) { engine::Director::getInstance()->postTask(std::move(task)); });
        recording = ids.get();
        engine::IdAudioEngine::setInstance(std::move(ids));
        driver.director().addPassTick([](float) { engine::Clock::getInstance()->advanceFrames(1); });
        driver.director().addPassTick([](float dt) {
            if (engine::IdAudioEngine* engineIds = engine::IdAudioEngine::getInstanceIfExists()) {
                engineIds->update(dt);
            }
        });
        scene = engine::Scene::create();
        driver.runScene(scene);
    }

    ~UtilityTest() override {
        AudioManager::deleteInstance();
        engine::IdAudioEngine::destroyInstance();
        engine::Clock::destroyInstance();
    }

    /// A plain opaque PNG of `width` × `height` pixels written to the scratch folder; its path.
    std::string writePicture(const std::string& name, int width, int height) {
        engine::Image image;
        image.width = width;
        image.height = height;
        image.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 200);
        const std::string path = services.scratch / name;
        std::string error;
        EXPECT_TRUE(engine::ImageCodec::save(image, path, 90, error)) << error;
        return path;
    }

    AppServices services;
    engine::TestDriver driver{engine::Size{640.0f, 1136.0f}};
    engine::RecordingIdAudioEngine* recording = nullptr;
    engine::Scene* scene = nullptr;
};
