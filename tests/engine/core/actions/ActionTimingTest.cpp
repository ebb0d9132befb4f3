// When actions take their steps: first step at the next action phase, whole ticks of 1/60 s, the
// 1e-6 s slack, zero durations, and work added during the action phase waiting one pass.

#include "ActionTestFixture.h"
#include "engine/core/Log.h"
#include "engine/core/actions/CallFunc.h"
#include "engine/core/actions/DelayTime.h"
#include "engine/core/actions/FadeOut.h"
#include "engine/core/actions/MoveBy.h"
#include "engine/core/actions/MoveTo.h"
#include "engine/core/actions/RotateTo.h"
#include "engine/core/actions/ScaleTo.h"
#include "engine/core/actions/Sequence.h"
#include "engine/core/actions/TintTo.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::testing_actions {
namespace {

// The move covers 90 units in 90 ticks, so the x position reads directly as ticks elapsed since
// the first step. The first step itself only sets elapsed time to 0, which is why 91 passes are
// needed in total.
TEST_F(ActionTest, OnePointFiveSecondsEndNinetyTicksAfterTheFirstStep) {
    Node* node = addNode();
    node->runAction(MoveBy::create(1.5f, Vec2(90.0f, 0.0f)));
    EXPECT_EQ(node->getPositionX(), 0.0f);

    tick(1); // first step: elapsed 0
    EXPECT_EQ(node->getPositionX(), 0.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    tick(89);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "89 ticks after the first step is 1.4833 s";
    EXPECT_NEAR(node->getPositionX(), 89.0f, 1e-3f);

    tick(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "tick 90 after the first step is exactly 1.5 s";
    // Compared exactly, unlike the value on the way: the last step must land on the end value
    // without leftover rounding error.
    EXPECT_EQ(node->getPositionX(), 90.0f);
}

TEST_F(ActionTest, LongPanEndsOnItsTickAndItsCallbackFiresOnce) {
    // 85 s move, 1.5 s delay, then a call-back: 86.5 s = 5190 ticks after the first step.
    Node* column = addNode();
    int calls = 0;
    column->runAction(Sequence::create({MoveBy::create(85.0f, Vec2(0.0f, 5000.0f)), DelayTime::create(1.5f),
                                        CallFunc::create([&] { ++calls; })}));
    tick(1 + 5100);
    EXPECT_EQ(column->getPositionY(), 5000.0f) << "the move ends exactly at 85 s";
    // This reaches tick 5189 after the first step, one short of the end of the delay, so an early
    // call-back would show here. The next tick is the one that must fire it.
    tick(89);
    EXPECT_EQ(calls, 0);
    tick(1);
    EXPECT_EQ(calls, 1);
    // Further passes would expose a finished sequence that is still being stepped and calls back
    // again.
    tick(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(column->getNumberOfRunningActions(), 0u);
}

// Each case gets a fresh node and must fail its end check before the tick and pass it after, so a
// new target value has to differ from the node's default. Scaling to (1, 0), for example, is told
// apart by y alone.
TEST_F(ActionTest, ZeroDurationActionsCompleteOnTheirFirstStep) {
    struct Case {
        const char* name;
        std::function<Action*()> make;
        std::function<bool(const Node&)> atEnd;
    };
    const std::vector<Case> cases = {
        {"move to", [] { return MoveTo::create(0.0f, Vec2(5.0f, 6.0f)); },
         [](const Node& n) { return n.getPosition() == Vec2(5.0f, 6.0f); }},
        {"scale to (1, 0)", [] { return ScaleTo::create(0.0f, 1.0f, 0.0f); },
         [](const Node& n) { return n.getScaleX() == 1.0f && n.getScaleY() == 0.0f; }},
        {"fade out", [] { return FadeOut::create(0.0f); }, [](const Node& n) { return n.getOpacity() == 0; }},
        {"rotate to", [] { return RotateTo::create(0.0f, 90.0f); },
         [](const Node& n) { return n.getRotation() == 90.0f; }},
        {"tint to", [] { return TintTo::create(0.0f, 1, 2, 3); },
         [](const Node& n) { return n.getColor() == Color3B(1, 2, 3); }},
        {"negative duration counts as 0", [] { return MoveTo::create(-2.0f, Vec2(5.0f, 6.0f)); },
         [](const Node& n) { return n.getPosition() == Vec2(5.0f, 6.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        node->runAction(c.make());
        EXPECT_FALSE(c.atEnd(*node)) << "nothing happens before the action phase";
        tick(1);
        EXPECT_TRUE(c.atEnd(*node));
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, NegativeDurationIsLogged) {
    long before = Log::problemCount();
    Action* move = MoveBy::create(-1.0f, Vec2(1.0f, 1.0f));
    // The duration is clamped when the action is created, so it already reads 0 before any node
    // runs it.
    EXPECT_EQ(static_cast<FiniteTimeAction*>(move)->getDuration(), 0.0f);
    EXPECT_GT(Log::problemCount(), before);
}

// Work added during the action phase is held back for one pass. Without that, a call-back that
// keeps starting new instant actions could keep a single pass from ending.
TEST_F(ActionTest, ActionRunFromAnActionWaitsForTheNextPass) {
    Node* node = addNode();
    std::vector<std::string> log;
    node->runAction(CallFunc::create([&, node] {
        log.push_back("outer");
        node->runAction(CallFunc::create([&] { log.push_back("inner"); }));
    }));
    tick(1);
    EXPECT_EQ(log, (std::vector<std::string>{"outer"}));
    tick(1);
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(ActionTest, ActionRunFromAnEarlierPhaseStepsInTheSamePass) {
    Node* node = addNode();
    int calls = 0;
    // A delay of 0 makes the timer fire in the very next pass. The action it starts is then added
    // before the action phase begins, so the one-pass wait of actions started from actions does
    // not apply.
    node->scheduleOnce([&, node](float) { node->runAction(CallFunc::create([&] { ++calls; })); }, 0.0f,
                       "start");
    tick(1);
    EXPECT_EQ(calls, 1) << "a timer runs before the action phase of its pass";
}

TEST_F(ActionTest, ActionsOfANodeNotYetRunningStartWhenItEnters) {
    Node* node = Node::create();
    node->runAction(MoveBy::create(0.0f, Vec2(3.0f, 0.0f)));
    tick(3);
    // A zero-length move would have finished on the first of these passes, so an unchanged x shows
    // that the action was held, not merely slow.
    EXPECT_EQ(node->getPositionX(), 0.0f);
    scene->addChild(node);
    tick(1);
    EXPECT_EQ(node->getPositionX(), 3.0f);
}

TEST_F(ActionTest, NodePauseHoldsActionsAndResumeContinues) {
    Node* node = addNode();
    node->runAction(MoveBy::create(1.0f, Vec2(60.0f, 0.0f)));
    // At 60 units per second each tick after the first step adds one unit, giving 10 here. The 30
    // paused passes must add nothing, and the 50 after resuming complete the 60 ticks. A move that
    // started over on resume would spend one pass on a new first step and end short of 60.
    tick(11); // first step plus 10 ticks
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3f);
    node->pause();
    tick(30);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3f);
    node->resume();
    tick(50);
    EXPECT_EQ(node->getPositionX(), 60.0f);
}

} // namespace
} // namespace engine::testing_actions
