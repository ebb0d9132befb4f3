#pragma once

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Widget.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace uitest {

/// A fresh Director on its null platform with one running scene, and helpers that feed touches
/// through the same InputSink path the platforms use, one pass per phase. Pictures come from the
/// fixture folder.
class UiTest : public ::testing::Test {
public:
    void SetUp() override {
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setAssetRoot(std::string(FENNARU_TEST_SOURCE_DIR) +
                                                       "/tests/engine/ui/fixtures");
        engine::Director::destroyInstance();
        director = engine::Director::getInstance();
        scene = engine::Scene::create();
        director->runWithScene(scene);
        pass();
    }
    void TearDown() override {
        engine::Director::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    void pass(int count = 1) {
        for (int i = 0; i < count; ++i) {
            director->mainLoopPass(engine::Director::kFrameSeconds);
        }
    }
    void down(engine::Vec2 at, int id = 1) {
        director->touchesBegan({{id, at}});
        pass();
    }
    void move(engine::Vec2 at, int id = 1) {
        director->touchesMoved({{id, at}});
        pass();
    }
    void up(engine::Vec2 at, int id = 1) {
        director->touchesEnded({{id, at}});
        pass();
    }
    void cancel(engine::Vec2 at, int id = 1) {
        director->touchesCancelled({{id, at}});
        pass();
    }
    void tap(engine::Vec2 at, int id = 1) {
        down(at, id);
        up(at, id);
    }

    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
};

/// Records a widget's touch events as text ("BEGAN", "MOVED", "ENDED", "CANCELED").
inline void recordEvents(engine::Widget* widget, std::vector<std::string>& log) {
    widget->addTouchEventListener([&log](engine::Ref*, engine::Widget::TouchEventType type) {
        static const char* names[] = {"BEGAN", "MOVED", "ENDED", "CANCELED"};
        log.push_back(names[static_cast<int>(type)]);
    });
}

} // namespace uitest
