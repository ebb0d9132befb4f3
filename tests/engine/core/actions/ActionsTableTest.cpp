// What each action does to its node, its reverse and clone, and the stop guarantees.

#include "ActionTestFixture.h"
#include "engine/core/Log.h"
#include "engine/core/actions/BezierBy.h"
#include "engine/core/actions/BezierTo.h"
#include "engine/core/actions/Blink.h"
#include "engine/core/actions/CallFunc.h"
#include "engine/core/actions/CustomAction.h"
#include "engine/core/actions/DelayTime.h"
#include "engine/core/actions/FadeIn.h"
#include "engine/core/actions/FadeOut.h"
#include "engine/core/actions/FadeTo.h"
#include "engine/core/actions/Hide.h"
#include "engine/core/actions/JumpBy.h"
#include "engine/core/actions/JumpTo.h"
#include "engine/core/actions/MoveBy.h"
#include "engine/core/actions/MoveTo.h"
#include "engine/core/actions/Repeat.h"
#include "engine/core/actions/RepeatForever.h"
#include "engine/core/actions/RotateBy.h"
#include "engine/core/actions/RotateTo.h"
#include "engine/core/actions/ScaleBy.h"
#include "engine/core/actions/ScaleTo.h"
#include "engine/core/actions/Sequence.h"
#include "engine/core/actions/Show.h"
#include "engine/core/actions/Spawn.h"
#include "engine/core/actions/TintBy.h"
#include "engine/core/actions/TintTo.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::testing_actions {
namespace {

// The second fade must start from the opacity it finds, 255, and not from 0. Checking after every
// pass catches a flash to transparent that a check at the end would miss.
TEST_F(ActionTest, SecondFadeInOnAnOpaqueNodeHolds255) {
    Node* node = addNode();
    node->setOpacity(0);
    node->runAction(FadeIn::create(0.5f));
    tick(1 + 30);
    ASSERT_EQ(node->getOpacity(), 255);
    node->runAction(FadeIn::create(0.5f));
    for (int i = 0; i < 31; ++i) {
        tick(1);
        ASSERT_EQ(node->getOpacity(), 255) << "tick " << i;
    }
}

// Half of a fade-out from 200 gives 100; a fade assuming a full start would read about 128 here.
// The last fade likewise rises from the 0 left by the one before.
TEST_F(ActionTest, FadesStartFromTheCurrentOpacity) {
    Node* node = addNode();
    node->setOpacity(200);
    node->runAction(FadeOut::create(1.0f));
    tick(1 + 30);
    EXPECT_EQ(node->getOpacity(), 100);
    tick(30);
    EXPECT_EQ(node->getOpacity(), 0);
    node->runAction(FadeTo::create(1.0f, 50));
    tick(1 + 60);
    EXPECT_EQ(node->getOpacity(), 50);
}

TEST_F(ActionTest, BlinkHidesInTheFirstHalfOfEachSliceAndRestoresWhenStopped) {
    // 1 s, 2 blinks: slices of 30 ticks, hidden for 15, shown for 15.
    for (bool startVisible : {true, false}) {
        SCOPED_TRACE(startVisible ? "starts visible" : "starts hidden");
        Node* node = addNode();
        node->setVisible(startVisible);
        node->runAction(Blink::create(1.0f, 2));
        std::string seen;
        for (int i = 0; i < 60; ++i) {
            tick(1);
            // Sample i is taken at i / 60 s, because the first pass steps with elapsed 0. Samples
            // 0 to 14 fall in the hidden half of the first slice and 15 to 29 in the shown half;
            // the action only ends on the 61st pass.
            seen += node->isVisible() ? '1' : '0';
        }
        EXPECT_EQ(seen,
                  std::string(15, '0') + std::string(15, '1') + std::string(15, '0') + std::string(15, '1'));
        tick(1);
        // The blink puts back the visibility it found at its start, so a node that was hidden
        // before ends hidden even though the last slice half showed it.
        EXPECT_EQ(node->isVisible(), startVisible) << "restored at the end";

        node->runAction(Blink::create(1.0f, 2));
        // Elapsed time is 4 / 60 s, well inside the first 0.25 s hidden half. Only the case that
        // starts visible can tell a restore from no change.
        tick(5); // hidden now
        ASSERT_FALSE(node->isVisible());
        node->stopAllActions();
        EXPECT_EQ(node->isVisible(), startVisible) << "restored when stopped mid-way";
    }
}

// Uneven decimals are used so that rounding error from summed steps would show in the equality
// check. By-actions are expected at start plus their offset, to-actions at the given point
// whatever the start. The longest case takes 42 ticks after its first step, so 60 are enough for
// all.
TEST_F(ActionTest, JumpsAndCurvesEndExactlyOnTarget) {
    struct Case {
        const char* name;
        std::function<Action*()> make;
        Vec2 end;
    };
    const Vec2 start(13.3f, -7.7f);
    const std::vector<Case> cases = {
        {"jump by", [] { return JumpBy::create(0.7f, Vec2(101.1f, 33.3f), 40.0f, 3); },
         start + Vec2(101.1f, 33.3f)},
        {"jump to", [] { return JumpTo::create(0.7f, Vec2(-55.5f, 12.25f), 40.0f, 2); },
         Vec2(-55.5f, 12.25f)},
        {"bezier by",
         [] {
             // The third point is where the curve ends, as the expected value shows; the first two
             // only bend the path.
             return BezierBy::create(0.5f, {Vec2(40.3f, 30.1f), Vec2(70.7f, -20.9f), Vec2(60.6f, -30.3f)});
         },
         start + Vec2(60.6f, -30.3f)},
        {"bezier to",
         [] {
             return BezierTo::create(0.5f, {Vec2(40.3f, 30.1f), Vec2(70.7f, -20.9f), Vec2(-60.6f, 30.3f)});
         },
         Vec2(-60.6f, 30.3f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode(start);
        node->runAction(c.make());
        tick(1 + 60);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(node->getPosition(), c.end);
    }
}

TEST_F(ActionTest, JumpHopsAboveTheLine) {
    // Arguments are progress, height and number of hops. The values fit a parabola over each hop,
    // 4 * height * f * (1 - f), with f the fraction of the current hop: at progress 0.25 one hop
    // gives 4 * 40 * 0.25 * 0.75 = 30, while two hops are then at f = 0.5 and give the full 40. At
    // 0.5 two hops are between hops, on the line.
    EXPECT_FLOAT_EQ(JumpBy::hopHeight(0.5f, 40.0f, 1), 40.0f);
    EXPECT_FLOAT_EQ(JumpBy::hopHeight(0.25f, 40.0f, 2), 40.0f);
    EXPECT_FLOAT_EQ(JumpBy::hopHeight(0.5f, 40.0f, 2), 0.0f);
    EXPECT_FLOAT_EQ(JumpBy::hopHeight(0.25f, 40.0f, 1), 30.0f);

    // A hop in place (jump by zero) comes back to the start.
    Node* pet = addNode(Vec2(5.0f, 5.0f));
    pet->runAction(JumpBy::create(0.25f, Vec2(), 10.0f, 1));
    tick(1 + 7); // 7/15 of the way: near the top
    // At 7/15 the hop adds 4 * 10 * 7/15 * 8/15, about 9.96, to the starting y of 5.
    EXPECT_GT(pet->getPositionY(), 14.0f);
    tick(8);
    EXPECT_EQ(pet->getPosition(), Vec2(5.0f, 5.0f));
}

// Two moves on one node must each add their own share of the way. If either wrote a position
// worked out from its start alone, it would wipe out the other's progress. The small tolerance
// allows for the summed steps.
TEST_F(ActionTest, MovesStackWithOtherMoves) {
    Node* node = addNode();
    node->runAction(MoveBy::create(1.0f, Vec2(60.0f, 0.0f)));
    node->runAction(MoveBy::create(1.0f, Vec2(0.0f, 30.0f)));
    tick(1 + 60);
    EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 30.0f, 1e-3f);
}

TEST_F(ActionTest, TintByAndItsReverseGiveTheStartColour) {
    struct Case {
        Color3B start;
        // Deltas run from -255 to 255, which needs a signed type wider than a colour channel.
        int16_t dr, dg, db;
        Color3B middle;
    };
    const std::vector<Case> cases = {
        {Color3B(255, 255, 255), 0, -255, -255, Color3B(255, 0, 0)}, // white to red and back
        {Color3B(100, 150, 200), 50, -100, 55, Color3B(150, 50, 255)},
        {Color3B(0, 0, 0), 64, 64, 64, Color3B(64, 64, 64)},
    };
    for (const Case& c : cases) {
        Node* node = addNode();
        node->setColor(c.start);
        // The reverse is built before the forward tint has run, so it can carry only the negated
        // deltas and must read its start colour when its turn comes. The call-back between them
        // checks the turning point: in the second case 100 + 50, 150 - 100 and 200 + 55 give (150,
        // 50, 255). Both tints together take 12 ticks.
        TintBy* there = TintBy::create(0.1f, c.dr, c.dg, c.db);
        node->runAction(
            Sequence::create({there, CallFunc::create([&, node] { EXPECT_EQ(node->getColor(), c.middle); }),
                              there->reverse()}));
        tick(1 + 12);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(node->getColor(), c.start);
    }
    // Out-of-range deltas clamp instead of wrapping round.
    EXPECT_EQ(TintBy::channelAt(200, 100, 1.0f), 255);
    // The amount is the start channel plus delta times progress, held to the range of a channel:
    // 20 - 100 becomes 0, where plain 8-bit arithmetic would wrap to 176.
    EXPECT_EQ(TintBy::channelAt(20, -100, 1.0f), 0);
}

TEST_F(ActionTest, ScaleRotateAndTintReachTheirEnds) {
    Node* node = addNode();
    node->runAction(Spawn::create({ScaleTo::create(0.05f, 1.0f, 0.0f), RotateTo::create(0.3f, 340.0f),
                                   TintTo::create(0.2f, 64, 64, 64)}));
    tick(1 + 9); // 0.15 s: the squash is over, the turn half-way the short way (towards -20)
    EXPECT_EQ(node->getScaleY(), 0.0f);
    EXPECT_NEAR(node->getRotation(), -10.0f, 1e-3f);
    tick(9);
    // The turn runs through negative angles towards -20 but must finish on the angle that was
    // asked for, not on its equivalent.
    EXPECT_EQ(node->getRotation(), 340.0f);
    EXPECT_EQ(node->getColor(), Color3B(64, 64, 64));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    node->setScale(0.5f, 0.25f);
    node->runAction(Sequence::create({ScaleBy::create(0.1f, 2.0f, 4.0f), RotateBy::create(0.1f, 400.0f)}));
    tick(1 + 12);
    EXPECT_EQ(node->getScaleX(), 1.0f);
    // A by-rotation adds its full angle without wrapping: 340 + 400. Scales multiply instead, so
    // 0.5 * 2 gives exactly 1.
    EXPECT_EQ(node->getRotation(), 740.0f);
    // The plain difference 85 - 340 = -255 is longer than half a circle, so a full turn is added:
    // -255 + 360 = 105. An exact half turn keeps its positive sign.
    EXPECT_EQ(RotateTo::shortestTurn(340.0f, 85.0f), 105.0f);
    EXPECT_EQ(RotateTo::shortestTurn(0.0f, 180.0f), 180.0f);
}

// A to-action knows its target but not where it will start, so it has nothing to go back to.
// Scaling by 0 belongs in the same table because no factor can undo it. Callers must expect null
// from reverse, together with a logged problem.
TEST_F(ActionTest, ToActionsHaveNoReverse) {
    const std::vector<std::function<Action*()>> toActions = {
        [] { return MoveTo::create(1.0f, Vec2()); },
        [] { return JumpTo::create(1.0f, Vec2(), 1.0f, 1); },
        [] { return BezierTo::create(1.0f, {}); },
        [] { return ScaleTo::create(1.0f, 2.0f); },
        [] { return RotateTo::create(1.0f, 2.0f); },
        [] { return FadeTo::create(1.0f, 2); },
        [] { return TintTo::create(1.0f, Color3B(1, 2, 3)); },
        [] { return ScaleBy::create(1.0f, 0.0f); },
    };
    for (size_t i = 0; i < toActions.size(); ++i) {
        long before = Log::problemCount();
        EXPECT_EQ(toActions[i]()->reverse(), nullptr) << i;
        EXPECT_GT(Log::problemCount(), before) << i;
    }
    // One child without a reverse makes the whole sequence irreversible; a partial reverse would
    // leave the node somewhere else.
    EXPECT_EQ(Sequence::create({MoveBy::create(1.0f, Vec2()), MoveTo::create(1.0f, Vec2())})->reverse(),
              nullptr);
    // Fades, by-actions, sequences and repeats do reverse.
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1.0f)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<FadeIn*>(FadeOut::create(1.0f)->reverse()), nullptr);
    // The reverse passes down through the repeat and the sequence to each child, so this also
    // shows that hiding can be reversed.
    EXPECT_NE(Repeat::create(Sequence::create({MoveBy::create(1.0f, Vec2(1.0f, 0.0f)), Hide::create()}), 3)
                  ->reverse(),
              nullptr);
}

TEST_F(ActionTest, ReversedSequenceAndSpawnUndoTheOriginal) {
    Node* node = addNode(Vec2(10.0f, 10.0f));
    auto* there =
        Spawn::create({MoveBy::create(0.5f, Vec2(30.0f, 0.0f)),
                       Sequence::create({DelayTime::create(0.1f), MoveBy::create(0.2f, Vec2(0.0f, 12.0f))}),
                       RotateBy::create(0.25f, 90.0f)});
    // A spawn lasts as long as its longest child: 0.5 s here, against 0.1 + 0.2 = 0.3 s for the
    // sequence and 0.25 s for the turn. Forward and back therefore take 60 ticks after the first
    // step.
    EXPECT_FLOAT_EQ(there->getDuration(), 0.5f);
    node->runAction(Sequence::create({there, there->reverse()}));
    tick(1 + 60);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-4f);
    EXPECT_NEAR(node->getPositionY(), 10.0f, 1e-4f);
    EXPECT_NEAR(node->getRotation(), 0.0f, 1e-4f);
}

// The numbers pushed are the ticks after the first step at which each call-back is due. The
// shorter child must fire at its own end, tick 6, and not wait for the spawn to end at tick 30.
TEST_F(ActionTest, SpawnChildrenEndAtTheirOwnEnd) {
    Node* node = addNode();
    std::vector<int> ends;
    node->runAction(Spawn::create(
        {Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ends.push_back(6); })}),
         Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { ends.push_back(30); })})}));
    tick(1 + 6);
    EXPECT_EQ(ends, (std::vector<int>{6}));
    tick(23);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    tick(1);
    EXPECT_EQ(ends, (std::vector<int>{6, 30}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, CloneSharesNoState) {
    Node* a = addNode();
    Node* b = addNode();
    MoveBy* original = MoveBy::create(1.0f, Vec2(60.0f, 0.0f));
    a->runAction(original);
    tick(1 + 30);
    // The original is half-way when it is cloned. On the next pass it moves on to 31 while the
    // clone takes its first step at 0, so no elapsed time or start position was copied.
    b->runAction(original->clone());
    tick(1);
    EXPECT_NEAR(a->getPositionX(), 31.0f, 1e-3f);
    EXPECT_EQ(b->getPositionX(), 0.0f) << "the clone starts afresh";
    tick(60);
    EXPECT_EQ(a->getPositionX(), 60.0f);
    EXPECT_EQ(b->getPositionX(), 60.0f);

    // A sequence clone carries its own children: stopping one leaves the other's call-back intact.
    int calls = 0;
    // Both copies count into the same variable, so the total tells how many call-backs fired.
    // After the first is stopped at 1/60 s, only the copy can reach its end at 0.1 s, giving 1;
    // shared children would break this.
    Sequence* seq = Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })});
    Sequence* copy = seq->clone();
    a->runAction(seq);
    b->runAction(copy);
    tick(2);
    a->stopAllActions();
    tick(10);
    EXPECT_EQ(calls, 1);
}

// An action instance can serve only one node at a time. Running it on a second node logs a problem
// and runs a clone there, leaving the first node as its target. Callers who want to stop or
// inspect the second run must therefore use the returned pointer.
TEST_F(ActionTest, OneInstanceRunOnTwoNodesRunsAClone) {
    Node* a = addNode();
    Node* b = addNode();
    MoveBy* move = MoveBy::create(0.5f, Vec2(0.0f, 9.0f));
    long before = Log::problemCount();
    EXPECT_EQ(a->runAction(move), move);
    Action* second = b->runAction(move);
    EXPECT_NE(second, move);
    EXPECT_NE(second, nullptr);
    EXPECT_GT(Log::problemCount(), before);
    EXPECT_EQ(move->getTarget(), a);
    tick(1 + 30);
    EXPECT_EQ(a->getPositionY(), 9.0f);
    EXPECT_EQ(b->getPositionY(), 9.0f);
}

/// Records what the engine calls on it.
class RecordingAction : public CustomAction {
public:
    static RecordingAction* create(float duration, std::vector<std::string>* log) {
        return autoreleased(new RecordingAction(duration, log));
    }
    // Clones and reverses write to the same log through a pointer the action does not own, so the
    // vector must outlive every action created from it.
    RecordingAction* clone() const override { return create(duration_, log_); }
    RecordingAction* reverse() const override { return create(duration_, log_); }

protected:
    RecordingAction(float duration, std::vector<std::string>* log) : CustomAction(duration), log_(log) {}
    // The -null variants record a call made without a target. No expected list contains them, so a
    // target that is set too late or cleared too early fails the comparison.
    void onStart(Node* target) override { log_->push_back(target ? "start" : "start-null"); }
    // The final update gets its own word, which tells an action that reached its end from one that
    // was cut short.
    void onUpdate(float t) override { log_->push_back(t >= 1.0f ? "update-1" : "update"); }
    void onStop() override { log_->push_back(getTarget() ? "stop" : "stop-null"); }

private:
    std::vector<std::string>* log_;
};

// Every way of ending an action must give one onStart, then any updates, then one onStop. In the
// full run 0.1 s is 6 ticks, so progress goes 0, 1/6 and so on to 5/6 as six plain updates,
// followed by the final one. The last case has a start without an update, which shows that onStart
// is called when the action is added and not at its first step.
TEST_F(ActionTest, CustomActionGetsStopOnceHoweverItEnds) {
    using Log_ = std::vector<std::string>;
    struct Case {
        const char* name;
        std::function<void(Node*)> end;
        Log_ expected;
    };
    const std::vector<Case> cases = {
        {"runs to its end",
         [this](Node*) { tick(1 + 6); },
         {"start", "update", "update", "update", "update", "update", "update", "update-1", "stop"}},
        {"stop all",
         [this](Node* n) {
             tick(2);
             n->stopAllActions();
         },
         {"start", "update", "update", "stop"}},
        {"stop by tag",
         [this](Node* n) {
             tick(1);
             n->stopActionByTag(7);
         },
         {"start", "update", "stop"}},
        {"cleanup",
         [this](Node* n) {
             tick(1);
             n->removeFromParentAndCleanup(true);
         },
         {"start", "update", "stop"}},
        {"removed before its first step", [](Node* n) { n->stopAllActions(); }, {"start", "stop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log_ log;
        Node* node = addNode();
        Action* action = RecordingAction::create(0.1f, &log);
        action->setTag(7);
        node->runAction(action);
        c.end(node);
        // Extra passes catch a second stop or a late update. The action must also be over by the
        // end of the loop body, as it points at this case's log.
        tick(10);
        EXPECT_EQ(log, c.expected);
    }
}

// A zero-length action repeated forever has to give up its step after one run, or the pass would
// never return. The second repeat runs beside the first, so calls goes from 5 to 8 over three
// passes, and each show-hide run leaves the node hidden.
TEST_F(ActionTest, ZeroDurationRepeatForeverRunsOncePerTick) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    tick(5);
    EXPECT_EQ(calls, 5);
    node->runAction(RepeatForever::create(Sequence::create({Show::create(), Hide::create()})));
    tick(3);
    EXPECT_EQ(calls, 8);
    EXPECT_FALSE(node->isVisible());
    node->stopAllActions();
    tick(3);
    EXPECT_EQ(calls, 8);
}

TEST_F(ActionTest, RepeatRunsItsCountAndHugeCountsWork) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(
        Repeat::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })}), 3));
    // Three runs of 6 ticks need 18; the remaining 12 leave room for two more runs, which would
    // show up as a count of 5.
    tick(1 + 30);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // A flashing tint: red, yellow, 2^30 times ("endless"), tagged 555.
    Node* picture = addNode();
    // The total length is about 107 million seconds, where neighbouring float values lie 8 s
    // apart. Progress kept as a fraction of that total could not follow ticks of 1/60 s, so the
    // repeat must time each run by itself.
    Action* blink = Repeat::create(
        Sequence::create({TintTo::create(0.05f, 255, 0, 0), TintTo::create(0.05f, 255, 255, 0)}), 1u << 30);
    blink->setTag(555);
    picture->runAction(blink);
    tick(1 + 3);
    EXPECT_EQ(picture->getColor(), Color3B(255, 0, 0));
    tick(3);
    EXPECT_EQ(picture->getColor(), Color3B(255, 255, 0));
    tick(600);
    EXPECT_EQ(picture->getColor(), Color3B(255, 255, 0)) << "606 ticks = 101 whole runs";
    // The lookup returns the very instance passed in, since its first use on a node needs no
    // clone, and the repeat is still running after 101 runs.
    EXPECT_EQ(picture->getActionByTag(555), blink);
    picture->stopActionByTag(555);
    EXPECT_EQ(picture->getActionByTag(555), nullptr);

    // A zero-length action repeated n times runs n times on one step.
    calls = 0;
    // Unlike the endless repeat, a finite one does all its zero-length runs in a single step,
    // because the count bounds the loop.
    node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 4));
    tick(1);
    EXPECT_EQ(calls, 4);
}

} // namespace
} // namespace engine::testing_actions
