#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Scene.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Label.h"
#include "engine/testing/TestDriver.h"
#include "game/app/AppTestSupport.h"
#include "game/app/ComPopupLayer.h"
#include "game/app/GameApplication.h"
#include "game/data/StageClearController.h"
#include "game/data/TalkManageController.h"
#include "game/data/UserDataController.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

/// A launched game on a fresh save: the built asset pack, the recording host and audio, a fake web
/// server and a clock that stands at kNow until a test moves it.
class FlowTest : public ::testing::Test {
protected:
    static constexpr int64_t kNow = 1800000000;
    static constexpr const char* kEventUrl = "https://example.invalid/quimbelevent.html";

    explicit FlowTest(engine::Size frame = {640.0f, 1136.0f},
                      DeploymentSettings settings = AppServices::testSettings())
        : services(settings), driver(frame) {
        engine::Clock::destroyInstance();
        engine::Clock::getInstance()->setStartUnixSeconds(kNow);
        auto transport = std::make_unique<engine::FakeHttpTransport>();
        http = transport.get();
        engine::HttpClient::setInstance(
            std::make_unique<engine::HttpClient>(std::move(transport), [](std::function<void()> task) {
                engine::Director::getInstance()->postTask(std::move(task));
            }));
    }

    ~FlowTest() override {
        engine::HttpClient::destroyInstance();
        engine::Clock::destroyInstance();
    }

    /// The game launched in `language` (a fresh save opens the opening), and one pass.
    void launch(const std::string& language = "ja") {
        app.setLanguageCode(language);
        ASSERT_TRUE(app.launch());
        driver.step();
    }

    void show(engine::Scene* scene) { driver.runScene(scene); }

    void setNow(int64_t seconds) {
        engine::Clock::destroyInstance();
        engine::Clock::getInstance()->setStartUnixSeconds(seconds);
    }

    static engine::KeyValueStore& store() { return *engine::KeyValueStore::getInstance(); }
    static engine::AudioEngine& audio() { return *engine::AudioEngine::getInstance(); }
    static const std::vector<std::string>& effects() { return audio().effectsPlayed(); }

    /// Every stage of `dungeon` up to `stages` cleared in `world`.
    static void clearStages(int world, int dungeon, int stages) {
        for (int stage = 1; stage <= stages; ++stage) {
            StageClearController::insert(StageClearData{world, dungeon, stage});
        }
    }

    /// The first layer of type T in the running scene, or null.
    template <class T> T* screen() { return driver.findByType<T>(); }

    /// True when a label under `root` shows exactly `text`.
    bool hasLabel(engine::Node* root, const std::string& text) {
        for (engine::Label* label : driver.findAllByType<engine::Label>(root)) {
            if (label->getString() == text) {
                return true;
            }
        }
        return false;
    }

    AppServices services;
    engine::TestDriver driver;
    GameApplication app;
    engine::FakeHttpTransport* http = nullptr;
};
