#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Scene.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/render/HeadlessPlatform.h"
#include "engine/render/Label.h"
#include "engine/testing/TestDriver.h"
#include "game/app/AppTestSupport.h"
#include "game/app/ComPopupLayer.h"
#include "game/app/GameApplication.h"
#include "game/data/StageClearController.h"
#include "game/data/TalkManageController.h"
#include "game/data/UserDataController.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

/// While it lives, the director draws with the software renderer, which can read its pixels back,
/// so screen captures succeed (the test driver's recording renderer reads none).
class PixelCapture {
public:
    explicit PixelCapture(engine::TestDriver& driver)
        : driver_(driver), platform_(engine::HeadlessPlatform::create(
                               640, 1136, engine::HeadlessPlatform::Backend::Software)) {
        if (platform_) {
            engine::Director::getInstance()->setRenderer(platform_->renderer());
        }
    }
    ~PixelCapture() { engine::Director::getInstance()->setRenderer(&driver_.renderer()); }
    PixelCapture(const PixelCapture&) = delete;
    PixelCapture& operator=(const PixelCapture&) = delete;
    bool ready() const { return platform_ != nullptr; }

private:
    engine::TestDriver& driver_;
    std::unique_ptr<engine::HeadlessPlatform> platform_;
};

/// True when two one-line labels can be read apart: their centres at least a font size apart in
/// height (a line box may be taller than its glyphs), or their boxes side by side.
inline bool textLinesApart(const engine::Label* a, const engine::Label* b) {
    const engine::Rect boxA = a->getBoundingBox();
    const engine::Rect boxB = b->getBoundingBox();
    const bool sideBySide = boxA.maxX() <= boxB.minX() || boxB.maxX() <= boxA.minX();
    const float lineHeight = std::max(a->getFontSize(), b->getFontSize());
    return sideBySide || std::fabs(boxA.midY() - boxB.midY()) >= lineHeight;
}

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
