/*
 * Checks when timers and per-frame updates fire, in what order, and what happens when they are
 * added, cancelled or throw during a pass. The fixture puts a node on a running scene, and each
 * driver.step() advances time by 1/60 s. Most tests schedule through that node under a string key;
 * the priority test talks to the Scheduler directly with addresses as keys. Callbacks count into
 * locals, which the test compares after a set number of steps.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestDriver.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Both pointers are borrowed: the driver's running scene keeps the scene alive, and the scene
// keeps the node. The node is therefore running before a test body starts, so its timers tick from
// the first step.
struct SchedulerFixture : ::testing::Test {
    TestDriver driver;
    Scene* scene = nullptr;
    Node* node = nullptr;

    void SetUp() override {
        scene = Scene::create();
        driver.runScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
};

} // namespace

TEST_F(SchedulerFixture, TimersFireOncePerWholeIntervalAndKeepTheRemainder) {
    // At 1/60 s a tick, 60 ticks last 1 s and hold 50 intervals of 0.02 s; 59 ticks hold 49.17, so
    // 49. With a delay of 1 s and an interval of 0.5 s, 90 ticks give calls at 1.0 and 1.5 s. At
    // 0.005 s, one tick holds 3.33 intervals; carrying the remainder makes 10 calls in three
    // ticks, where dropping it would give 9.
    struct Case {
        const char* what;
        float interval;
        unsigned repeat;
        float delay;
        int ticks;
        int expectedCalls;
    };
    const std::vector<Case> cases = {
        {"0.02 s in 60 ticks", 0.02f, Scheduler::kRepeatForever, 0, 60, 50},
        {"0.02 s in 59 ticks", 0.02f, Scheduler::kRepeatForever, 0, 59, 49},
        {"interval 0 every tick", 0, Scheduler::kRepeatForever, 0, 10, 10},
        {"one-shot 0.25 s", 0, 0, 0.25f, 120, 1},
        {"one-shot 0.25 s not before tick 15", 0, 0, 0.25f, 14, 0},
        {"one-shot 0.25 s on tick 15", 0, 0, 0.25f, 15, 1},
        {"repeat 2 gives three calls", 0.1f, 2, 0, 600, 3},
        {"delay then interval", 0.5f, Scheduler::kRepeatForever, 1.0f, 90, 2},
        {"1.5 s is exactly 90 ticks", 1.5f, 0, 0, 90, 1},
        {"1.5 s is not 89 ticks", 1.5f, 0, 0, 89, 0},
        {"interval shorter than a tick fires several times", 0.005f, Scheduler::kRepeatForever, 0, 3, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int calls = 0;
        node->schedule([&calls](float) { ++calls; }, c.interval, c.repeat, c.delay, "timer");
        driver.step(c.ticks);
        EXPECT_EQ(calls, c.expectedCalls);
        // The rows share one node and one key, so an endless timer must be stopped before the next
        // row, also because it captures this row's `calls`.
        node->unschedule("timer");
    }
}

TEST_F(SchedulerFixture, NegativeValuesCountAsZeroAndUnknownKeysAreNoOps) {
    int calls = 0;
    node->schedule([&calls](float) { ++calls; }, -1.0f, 0, -5.0f, "neg");
    driver.step();
    EXPECT_EQ(calls, 1);
    node->unschedule("never-scheduled");
    // A timer that has used up its repeats gives up its key without being unscheduled.
    EXPECT_FALSE(node->isScheduled("neg"));
}

TEST_F(SchedulerFixture, UnschedulingInsideItsOwnCallbackOrAddingMidTickWaitsCorrectly) {
    int selfStopping = 0;
    node->schedule(
        [&](float) {
            ++selfStopping;
            node->unschedule("textTimer");
        },
        0.005f, "textTimer"); // would fire three times in one tick
    int added = 0;
    int adder = 0;
    node->schedule(
        [&](float) {
            // Adds the late timer on the first call only, so it is not scheduled again in the
            // second pass.
            if (adder++ == 0) {
                node->schedule([&](float) { ++added; }, 0, "late");
            }
        },
        0, "adder");
    driver.step();
    EXPECT_EQ(selfStopping, 1);
    EXPECT_EQ(added, 0) << "a timer added in the timer phase waits for the next pass";
    driver.step();
    EXPECT_EQ(added, 1);
    EXPECT_EQ(selfStopping, 1);
}

TEST_F(SchedulerFixture, ATimerCancelledEarlierInThePhaseNeverRuns) {
    int second = 0;
    // Registered first and so run first. The second timer is already due in the same pass, and
    // cancelling it must still take effect.
    node->schedule([&](float) { node->unschedule("second"); }, 0, "first");
    node->schedule([&](float) { ++second; }, 0, "second");
    driver.step(3);
    EXPECT_EQ(second, 0);
}

TEST_F(SchedulerFixture, UpdatesRunByPriorityWithTiesInRegistrationOrder) {
    std::vector<std::string> order;
    Scheduler& scheduler = *driver.director().getScheduler();
    // The array values are unused; their addresses serve as four distinct keys.
    int keys[4] = {};
    scheduler.scheduleUpdate(
        &keys[0], 0, [&](float) { order.push_back("0a"); }, false);
    scheduler.scheduleUpdate(
        &keys[1], -5, [&](float) { order.push_back("-5"); }, false);
    scheduler.scheduleUpdate(
        &keys[2], 0, [&](float) { order.push_back("0b"); }, false);
    scheduler.scheduleUpdate(
        &keys[3], 10, [&](float) { order.push_back("10"); }, false);
    driver.step();
    EXPECT_EQ(order, (std::vector<std::string>{"-5", "0a", "0b", "10"}));
    // The callbacks capture `order`, a local that is gone before the fixture's driver is
    // destroyed, so they are removed here.
    for (int& key : keys) {
        scheduler.unscheduleUpdate(&key);
    }
    order.clear();
    driver.step();
    EXPECT_TRUE(order.empty());
}

TEST_F(SchedulerFixture, UpdatesGetExactlyOneFrameAndAThrowingCallbackDoesNotStopTheLoop) {
    float seen = 0;
    struct Ticker : Node {
        float* seen = nullptr;
        void update(float dt) override { *seen = dt; }
    };
    int after = 0;
    // Registered ahead of "after", so that timer can count only if the loop goes on past the
    // exception.
    node->schedule([](float) { throw std::runtime_error("boom"); }, 0, "thrower");
    node->schedule([&](float) { ++after; }, 0, "after");
    auto* ticker = new Ticker();
    ticker->seen = &seen;
    // Built with new instead of a create(), so the creation reference must be handed to the pool
    // here; addChild then holds the lasting one.
    ticker->autorelease();
    scene->addChild(ticker);
    ticker->scheduleUpdate();
    driver.step();
    EXPECT_FLOAT_EQ(seen, 1.0f / 60.0f);
    EXPECT_EQ(after, 1);
}
