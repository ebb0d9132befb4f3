// Benchmarks of the engine core's hot paths. Each prints its time per iteration; the figures to
// compare against are in the names (upper bounds per pass, event or run).
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"
#include "engine/core/actions/MoveBy.h"
#include "engine/core/actions/RepeatForever.h"
#include "engine/core/actions/Sequence.h"
#include "engine/core/actions/TintBy.h"
#include "engine/testing/TestDriver.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace engine;

namespace {

// A scene of `groups` layers holding `perGroup` small nodes each.
Scene* makeScene(int groups, int perGroup, std::vector<Node*>* leaves = nullptr) {
    Scene* scene = Scene::create();
    for (int g = 0; g < groups; ++g) {
        Node* group = Node::create();
        group->setPosition(static_cast<float>(g * 3), static_cast<float>(g * 5));
        scene->addChild(group, g % 3);
        for (int i = 0; i < perGroup; ++i) {
            Node* leaf = Node::create();
            leaf->setContentSize({16, 16});
            leaf->setPosition(static_cast<float>(i * 7 % 640), static_cast<float>(i * 13 % 1136));
            group->addChild(leaf, i % 5);
            if (leaves) {
                leaves->push_back(leaf);
            }
        }
    }
    return scene;
}

void addMover(Node* node, float seconds) {
    node->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(seconds, {10, 0}), MoveBy::create(seconds, {-10, 0})})));
}

EventListenerTouchOneByOne* addListener(Node* node, int* calls) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [calls](Touch*, Event*) {
        ++*calls;
        return false;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
}

// Target: <= 1 ms per pass (Release) with 2,000 nodes, 500 actions, 100 timers, 50 listeners.
void BM_NullPlatformPass_2000Nodes_500Actions_100Timers_50Listeners(benchmark::State& state) {
    TestDriver driver;
    driver.platform().setRenderer(nullptr);
    std::vector<Node*> leaves;
    Scene* scene = makeScene(20, 100, &leaves);
    driver.runScene(scene);
    int calls = 0;
    for (size_t i = 0; i < leaves.size(); ++i) {
        if (i < 500) {
            addMover(leaves[i], 0.5f + static_cast<float>(i % 7) * 0.1f);
        }
        if (i % 20 == 0) {
            leaves[i]->schedule([&calls](float) { ++calls; }, 0.05f, "tick");
        }
        if (i % 40 == 0) {
            addListener(leaves[i], &calls);
        }
    }
    driver.step();
    for (auto _ : state) {
        driver.director().touchesBegan({{0, {100, 100}}});
        driver.director().touchesEnded({{0, {100, 100}}});
        driver.step();
    }
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_NullPlatformPass_2000Nodes_500Actions_100Timers_50Listeners)->Unit(benchmark::kMicrosecond);

// Same pass, drawing through the recording renderer (a colour quad per leaf).
void BM_PassWithDraw_2000ColourLayers(benchmark::State& state) {
    TestDriver driver;
    Scene* scene = Scene::create();
    for (int i = 0; i < 2000; ++i) {
        scene->addChild(LayerColor::create({255, 0, 0, 128}, 8, 8), i % 4);
    }
    driver.runScene(scene);
    for (auto _ : state) {
        driver.step();
    }
}
BENCHMARK(BM_PassWithDraw_2000ColourLayers)->Unit(benchmark::kMicrosecond);

/// A running scene of 200 leaves, each with a touch listener, and one touch to dispatch.
struct ListenedScene {
    ListenedScene() {
        driver.runScene(makeScene(10, 20, &leaves));
        for (Node* leaf : leaves) {
            addListener(leaf, &calls);
        }
        touches.push_back(touch.get());
    }
    void dispatchBegan() {
        driver.director().getEventDispatcher()->dispatchTouches(EventTouch::EventCode::Began, touches);
    }

    TestDriver driver;
    std::vector<Node*> leaves;
    int calls = 0;
    RefPtr<Touch> touch{Touch::create(0, {50, 50})};
    std::vector<Touch*> touches;
};

// Target: <= 0.2 ms per event with 200 listeners (order cached until the tree changes).
void BM_TouchDispatch_200Listeners(benchmark::State& state) {
    ListenedScene scene;
    for (auto _ : state) {
        scene.dispatchBegan();
    }
    state.counters["listeners called per event"] =
        static_cast<double>(scene.calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TouchDispatch_200Listeners)->Unit(benchmark::kMicrosecond);

// The first event after a tree change pays for recomputing the order.
void BM_TouchDispatch_200Listeners_AfterTreeChange(benchmark::State& state) {
    ListenedScene scene;
    int z = 0;
    for (auto _ : state) {
        scene.leaves[0]->setLocalZOrder(++z);
        scene.dispatchBegan();
    }
}
BENCHMARK(BM_TouchDispatch_200Listeners_AfterTreeChange)->Unit(benchmark::kMicrosecond);

// Target: < 5 ms to replace a 1,000-node scene, teardown included (the pass of the switch).
void BM_ReplaceScene_1000Nodes(benchmark::State& state) {
    TestDriver driver;
    driver.platform().setRenderer(nullptr);
    driver.runScene(Scene::create());
    int calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Node*> leaves;
        Scene* next = makeScene(10, 100, &leaves);
        driver.director().replaceScene(next);
        driver.step(); // next enters, the old one is torn down
        for (size_t i = 0; i < leaves.size(); i += 10) {
            addMover(leaves[i], 1.0f);
            leaves[i]->schedule([&calls](float) { ++calls; }, 0.1f, "t");
            addListener(leaves[i], &calls);
        }
        driver.director().replaceScene(Scene::create());
        state.ResumeTiming();
        driver.step(); // exit, cleanup and destruction of the 1,000-node scene
    }
}
BENCHMARK(BM_ReplaceScene_1000Nodes)->Unit(benchmark::kMicrosecond);

// Target: < 2 ms for a pass that runs 10,000 posted tasks.
void BM_PostedTasks_10000InOnePass(benchmark::State& state) {
    TestDriver driver;
    driver.platform().setRenderer(nullptr);
    driver.runScene(Scene::create());
    long ran = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 10000; ++i) {
            driver.director().postTask([&ran] { ++ran; });
        }
        state.ResumeTiming();
        driver.step();
    }
    benchmark::DoNotOptimize(ran);
}
BENCHMARK(BM_PostedTasks_10000InOnePass)->Unit(benchmark::kMicrosecond);

// Target: < 2 s in Debug with sanitizers for 5,310 frames (88.5 s) of a credits-like scene: a
// scrolling column of 300 rows with a tint and a few timers, drawn every frame.
void BM_CreditsLikeRun_5310Frames(benchmark::State& state) {
    for (auto _ : state) {
        TestDriver driver;
        Scene* scene = Scene::create();
        Node* column = Node::create();
        scene->addChild(column);
        for (int i = 0; i < 300; ++i) {
            LayerColor* row = LayerColor::create({255, 255, 255, 255}, 400, 20);
            row->setPosition(120, static_cast<float>(-i * 40));
            column->addChild(row);
            if (i % 10 == 0) {
                row->runAction(RepeatForever::create(Sequence::create(
                    {TintBy::create(1.0f, -40, -40, -40), TintBy::create(1.0f, 40, 40, 40)})));
            }
        }
        column->runAction(MoveBy::create(88.5f, {0, 12000}));
        int ticks = 0;
        column->schedule([&ticks](float) { ++ticks; }, 0.5f, "beat");
        driver.runScene(scene);
        driver.step(5310);
        benchmark::DoNotOptimize(ticks);
    }
}
BENCHMARK(BM_CreditsLikeRun_5310Frames)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    Log::setMinimumLevel(LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
