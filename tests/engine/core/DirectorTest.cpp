/*
 * Drives the director one pass at a time through a test driver and checks what runs in a pass and
 * in which order: input, posted tasks, updates, timers, actions, scene switch, drawing, release of
 * dropped nodes and pass ticks. Probe nodes and scenes write their events into a log owned by the
 * fixture, and most order checks compare that log with an expected list. Further tests cover
 * pausing, a stopped loop, tasks from other threads or bound to nodes, shutdown, background
 * changes and touch logging.
 */
#include "engine/core/Director.h"

#include "engine/core/Application.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TaskQueue.h"
#include "engine/core/actions/CallFunc.h"
#include "engine/testing/TestDriver.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace engine;

namespace {

// Points at the fixture's log from SetUp to TearDown. The probes write through it without a null
// check, so none may be alive once TearDown has cleared it.
std::vector<std::string>* g_log = nullptr;

// Records its draw and its death into the shared log.
class Probe : public Node {
public:
    static Probe* create(const std::string& name) {
        auto* probe = new Probe();
        probe->setName(name);
        probe->setContentSize({640, 1136});
        return finishCreate(probe, probe->init());
    }
    void draw(Renderer&, const AffineTransform&) override { g_log->push_back("draw " + getName()); }
    void onEnter() override {
        Node::onEnter();
        g_log->push_back("enter " + getName());
    }
    void onExit() override {
        g_log->push_back("exit " + getName());
        Node::onExit();
    }

protected:
    // Logs the moment the last reference goes, which can be later than the node's removal from its
    // parent; the order tests rely on that difference.
    ~Probe() override { g_log->push_back("destroy " + getName()); }
};

class ProbeScene : public Scene {
public:
    static ProbeScene* create(const std::string& name) {
        auto* scene = new ProbeScene();
        scene->setName(name);
        return finishCreate(scene, scene->init());
    }
    // The base call enters the children first, so a child's line precedes its scene's, as in
    // "enter q" before "enter next".
    void onEnter() override {
        Scene::onEnter();
        g_log->push_back("enter " + getName());
    }
    void onExit() override {
        g_log->push_back("exit " + getName());
        Scene::onExit();
    }
};

// `log` is declared before `driver` and so outlives it.
struct DirectorFixture : ::testing::Test {
    std::vector<std::string> log;
    TestDriver driver{Size(640, 1136)};
    Scene* scene = nullptr;

    void SetUp() override {
        g_log = &log;
        scene = Scene::create();
        driver.runScene(scene);
    }
    // Probes log while the engine tears down, so tear it down before the log goes.
    void TearDown() override {
        Director::destroyInstance();
        g_log = nullptr;
    }
};

} // namespace

TEST_F(DirectorFixture, APassRunsItsPhasesInTheDocumentedOrder) {
    Director& director = driver.director();
    Probe* probe = Probe::create("old");
    scene->addChild(probe);
    Node* node = Node::create();
    scene->addChild(node);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("input");
        // Work added in an earlier phase runs in this pass...
        director.postTask([&] { log.push_back("task posted by input"); });
        // The touch is not claimed, so this listener gets no later phases of it.
        return false;
    };
    director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    director.postTask([&] {
        log.push_back("task");
        // ...but work posted while the tasks run waits for the next pass.
        director.postTask([&] { log.push_back("task posted by task"); });
    });
    // Only the addresses matter: they identify the two scheduler targets.
    int keys[2] = {};
    // Priority 1 is registered before priority -1, so the expected "update -1" first can only come
    // from the priorities, not from the order of registration.
    director.getScheduler()->scheduleUpdate(
        &keys[0], 1, [&](float) { log.push_back("update 1"); }, false);
    director.getScheduler()->scheduleUpdate(
        &keys[1], -1,
        [&](float) {
            log.push_back("update -1");
            // Added while updates are running, with no interval, repeat or delay, this timer still
            // fires in the same pass, after the node's own timer, and does not fire again.
            director.getScheduler()->schedule([&](float) { log.push_back("timer added by update"); },
                                              &keys[1], 0, 0, 0, false, "k2");
        },
        false);
    node->schedule([&](float) { log.push_back("timer"); }, 0, 0, 0, "k");
    // Removing the probe logs "exit old" at once, inside the action. The new scene enters only at
    // the switch, and the probe is destroyed after that, so "enter new" stands between "exit old"
    // and "destroy old".
    node->runAction(CallFunc::create([&] {
        log.push_back("action");
        probe->removeFromParent();
        director.replaceScene(ProbeScene::create("new"));
    }));
    director.addPassTick([&](float) { log.push_back("pass tick 1"); });
    director.addPassTick([&](float) { log.push_back("pass tick 2"); });
    driver.touchDown({1, 1});
    // Drops the lines logged during setup, so the list holds one pass only. The touch sent just
    // before is still waiting and is handled by the step.
    log.clear();
    driver.step();
    // The updates would otherwise repeat in the next step and, since their keys are locals, stay
    // registered after this function returns.
    director.getScheduler()->unscheduleUpdate(&keys[0]);
    director.getScheduler()->unscheduleAllForTarget(&keys[1]);
    const std::vector<std::string> expected = {
        "input",       "task",      "task posted by input",  "update -1",
        "update 1",    "timer",     "timer added by update", "action",
        "exit old",    "enter new", "destroy old",           "pass tick 1",
        "pass tick 2",
    };
    EXPECT_EQ(log, expected);
    log.clear();
    driver.step();
    EXPECT_EQ(log, (std::vector<std::string>{"task posted by task", "pass tick 1", "pass tick 2"}));
    // A stopped loop runs its pass ticks only.
    director.postTask([&] { log.push_back("task"); });
    director.stopAnimation();
    log.clear();
    driver.step();
    EXPECT_EQ(log, (std::vector<std::string>{"pass tick 1", "pass tick 2"}));
    director.startAnimation();
}

TEST_F(DirectorFixture, DrawComesAfterTheSceneSwitchAndBeforeThePoolDrain) {
    Probe* probe = Probe::create("p");
    scene->addChild(probe);
    // A first pass gets the entry and first drawing of "p" out of the way before the log is
    // cleared.
    driver.step();
    log.clear();
    driver.director().postTask([&] { probe->removeFromParent(); });
    ProbeScene* next = ProbeScene::create("next");
    next->addChild(Probe::create("q"));
    driver.director().replaceScene(next);
    driver.step();
    // "p" is removed by a task and its scene is replaced in the same pass, so it is never drawn
    // again, yet it is destroyed only after the new scene has drawn "q".
    EXPECT_EQ(log, (std::vector<std::string>{"exit p", "enter q", "enter next", "draw q", "destroy p"}));
}

TEST_F(DirectorFixture, GlobalPauseFreezesUpdatesTimersAndActionsButNotInputTasksOrDrawing) {
    Director& director = driver.director();
    Node* node = Node::create();
    node->setContentSize({640, 1136});
    scene->addChild(node);
    std::map<std::string, int> counts;
    int key = 0;
    director.getScheduler()->scheduleUpdate(
        &key, 0, [&](float) { ++counts["update"]; }, false);
    director.getScheduler()->scheduleInternalTick(
        &key, [&](float) { ++counts["internal"]; }, false);
    node->schedule([&](float) { ++counts["timer"]; }, 0, "t");
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++counts["touch"];
        return true;
    };
    director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    director.pause();
    // The action is started after the pause and must still wait for the resume.
    node->runAction(CallFunc::create([&] { ++counts["action"]; }));
    director.postTask([&] { ++counts["task"]; });
    long framesBefore = driver.renderer().framesDrawn();
    driver.tap({5, 5});
    driver.step(4);
    EXPECT_EQ(counts["update"], 0);
    EXPECT_EQ(counts["timer"], 0);
    EXPECT_EQ(counts["action"], 0);
    EXPECT_EQ(counts["touch"], 1);
    EXPECT_EQ(counts["task"], 1);
    // The tap takes one pass and step(4) takes four, which makes five. The internal tick and the
    // drawing keep that pace while paused; the ordinary update, the timer and the action stay at
    // zero.
    EXPECT_EQ(counts["internal"], 5);
    EXPECT_EQ(driver.renderer().framesDrawn() - framesBefore, 5);
    director.resume();
    driver.step();
    EXPECT_EQ(counts["update"], 1);
    EXPECT_EQ(counts["timer"], 1);
    EXPECT_EQ(counts["action"], 1);
    // The callbacks refer to `key` and `counts`, which are locals, so they are removed before the
    // function returns.
    director.getScheduler()->unscheduleAllForTarget(&key);
}

TEST_F(DirectorFixture, AStoppedLoopHoldsTasksIgnoresInputAndRestartsWithOneFrame) {
    Director& director = driver.director();
    int tasks = 0;
    float lastDt = 0;
    int key = 0;
    director.getScheduler()->scheduleUpdate(
        &key, 0, [&](float dt) { lastDt = dt; }, false);
    director.stopAnimation();
    director.postTask([&] { ++tasks; });
    uint64_t frames = driver.frame();
    director.touchesBegan({{0, {1, 1}}});
    // A pass on a stopped loop holds the task back, leaves the frame number as it was and does not
    // register the touch.
    director.mainLoopPass(0.5f);
    EXPECT_EQ(tasks, 0);
    EXPECT_EQ(driver.frame(), frames);
    EXPECT_EQ(director.activeTouchCount(), 0u);
    director.startAnimation();
    director.mainLoopPass(0.5f);
    EXPECT_EQ(tasks, 1);
    // The first pass after a restart is given 0.5 s but hands out a single frame of 1/60 s, so
    // time spent stopped does not arrive as one big jump. The pass after it uses its argument
    // again.
    EXPECT_FLOAT_EQ(lastDt, 1.0f / 60.0f);
    EXPECT_EQ(director.activeTouchCount(), 0u) << "input sent while stopped was dropped";
    director.mainLoopPass(0.5f);
    EXPECT_FLOAT_EQ(lastDt, 0.5f);
    director.getScheduler()->unscheduleUpdate(&key);
}

TEST_F(DirectorFixture, TasksPostedFromManyThreadsRunOnceOnTheMainThreadInOrderPerThread) {
    constexpr int kThreads = 8;
    constexpr int kTasks = 1000;
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> offMain{0};
    std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread> threads;
    Director* director = &driver.director();
    for (int t = 0; t < kThreads; ++t) {
        // `t` is captured by value because the loop variable moves on while the threads run.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kTasks; ++i) {
                director->postTask([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) {
                        ++offMain;
                    }
                    // The tasks run on the main thread, so the lists need no lock. A task running
                    // elsewhere is counted in `offMain`.
                    seen[t].push_back(i);
                });
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // One pass has to run all 8000 tasks. Order is checked within each thread's list only, as the
    // threads may interleave in any way.
    driver.step();
    EXPECT_EQ(offMain.load(), 0);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kTasks));
        for (int i = 0; i < kTasks; ++i) {
            ASSERT_EQ(seen[t][i], i);
        }
    }
}

TEST_F(DirectorFixture, NodeBoundTasksAreDroppedWhenTheirNodeIsCleanedUpOrDies) {
    Node* kept = Node::create();
    Node* cleaned = Node::create();
    // Never added to the scene; the RefPtr keeps it alive until the reset below, so it tests death
    // rather than cleanup.
    RefPtr<Node> dying(Node::create());
    scene->addChild(kept);
    scene->addChild(cleaned);
    driver.step();
    int ran = 0;
    // The amounts 1, 10 and 100 show which tasks ran: a total of 1 means just the one for `kept`,
    // while 11 would mean the cleaned-up node's task ran too.
    driver.director().postTask(kept, [&] { ++ran; });
    driver.director().postTask(cleaned, [&] { ran += 10; });
    driver.director().postTask(dying.get(), [&] { ran += 100; });
    cleaned->removeFromParent();
    dying.reset();
    driver.step();
    EXPECT_EQ(ran, 1);
}

TEST_F(DirectorFixture, PostingAfterShutdownIsDroppedAndWindowQueriesMatchTheFrame) {
    // The handle keeps the queue usable after the director is gone, so a late post gets a plain
    // false instead of reaching a destroyed object.
    auto queue = driver.director().getTaskQueueHandle();
    EXPECT_EQ(driver.director().getWinSize(), Size(640, 1136));
    EXPECT_EQ(driver.director().getVisibleOrigin(), Vec2(0, 0));
    // Pixel rows count down from the top while the engine's y counts up from the bottom: row 0 in
    // a window 1136 high becomes y = 1136, and x stays 10.
    EXPECT_EQ(driver.director().convertFromTopLeftPixels({10, 0}), Vec2(10, 1136));
    driver.director().setContentScaleFactor(0); // refused
    EXPECT_FLOAT_EQ(driver.director().getContentScaleFactor(), 1.0f);
    Director::destroyInstance();
    EXPECT_FALSE(queue->post([] {}));
    // The driver's own teardown must cope with an instance already gone.
    Director::createInstance(driver.platform());
}

namespace {
class CountingApp : public Application {
public:
    bool launch() override { return true; }
    void enterBackground() override { ++backgrounds; }
    void enterForeground() override { ++foregrounds; }
    int backgrounds = 0;
    int foregrounds = 0;
};
} // namespace

TEST_F(DirectorFixture, BackgroundCancelsClaimedTouchesAndCallsTheApplicationHooks) {
    // Constructing the application is enough for the background and foreground hooks to reach it;
    // the test registers it nowhere.
    CountingApp app;
    Node* button = Node::create();
    button->setContentSize({100, 100});
    scene->addChild(button);
    std::vector<std::string> phases;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        phases.push_back("began");
        return true;
    };
    listener->onTouchEnded = [&](Touch*, Event*) { phases.push_back("ended"); };
    listener->onTouchCancelled = [&](Touch*, Event*) { phases.push_back("cancelled"); };
    driver.director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, button);
    int stageEvents = 0;
    driver.director().getEventDispatcher()->addCustomEventListener(Director::kBackgroundEvent,
                                                                   [&](EventCustom*) { ++stageEvents; });
    driver.touchDown({10, 10});
    driver.step();
    driver.background();
    // The finger lifts after the touch has been cancelled, so it must add no "ended": a claimed
    // touch finishes once, as either ended or cancelled.
    driver.touchUp({10, 10});
    driver.step();
    driver.foreground();
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "cancelled"}));
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(app.foregrounds, 1);
    EXPECT_EQ(stageEvents, 1);
}

TEST_F(DirectorFixture, IgnoredTouchesLogOneLinePerKind) {
    // The process id in the name keeps test runs going on at the same time from writing to one
    // file.
    const std::filesystem::path logFile =
        std::filesystem::temp_directory_path() / ("director-touch-log-" + std::to_string(::getpid()));
    ASSERT_TRUE(Log::setFile(logFile.string()));
    long problems = Log::problemCount();
    // Each round repeats the same mistakes. Three rounds must still leave one line per kind, which
    // shows that the limit holds across passes and not just within one.
    for (int round = 0; round < 3; ++round) {
        driver.touchDown({10, 10}, 1);
        driver.touchDown({10, 10}, 1); // already down
        driver.touchUp({10, 10}, 1);
        driver.touchMove({10, 10}, 7); // never began
        driver.touchUp({10, 10}, 7);
        driver.step();
    }
    Log::setFile("");
    std::ifstream in(logFile);
    std::map<std::string, int> lines;
    for (std::string line; std::getline(in, line);) {
        for (const char* kind : {"began while already down", "move of touch 7", "end of touch 7"}) {
            // Adding 0 on a line without a match still creates the entry, so a kind that was never
            // logged shows up in the comparison as 0.
            lines[kind] += line.find(kind) != std::string::npos ? 1 : 0;
        }
    }
    std::filesystem::remove(logFile);
    EXPECT_EQ(lines, (std::map<std::string, int>{
                         {"began while already down", 1}, {"move of touch 7", 1}, {"end of touch 7", 1}}));
    EXPECT_EQ(Log::problemCount() - problems, 1) << "only the repeated began is a warning";
}
