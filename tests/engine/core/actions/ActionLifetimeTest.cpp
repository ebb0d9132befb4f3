// Actions against node lifetime: stop-all drops pending call-backs, cleanup silences a node's
// actions, a node removed inside its own call-back stays valid, and nothing leaks.

#include "ActionTestFixture.h"
#include "engine/core/Layer.h"
#include "engine/core/Log.h"
#include "engine/core/actions/CallFunc.h"
#include "engine/core/actions/DelayTime.h"
#include "engine/core/actions/Follow.h"
#include "engine/core/actions/MoveBy.h"
#include "engine/core/actions/OrbitFlip.h"
#include "engine/core/actions/RemoveSelf.h"
#include "engine/core/actions/RepeatForever.h"
#include "engine/core/actions/Sequence.h"
#include "engine/core/actions/Spawn.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::testing_actions {
namespace {

TEST_F(ActionTest, StopAllDropsThePendingCallbackOfASequence) {
    // A skip button: the pan's sequence ends in finish; a skip stops the column's actions
    // and calls finish itself, which must then run exactly once.
    Node* column = addNode();
    int finish = 0;
    column->runAction(Sequence::create({MoveBy::create(85.0f, Vec2(0.0f, 5000.0f)), DelayTime::create(1.5f),
                                        CallFunc::create([&] { ++finish; })}));
    tick(600);
    column->stopAllActions();
    ++finish;
    tick(6000);
    EXPECT_EQ(finish, 1);
    EXPECT_EQ(column->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, NothingOfANodeRunsAfterItsCleanup) {
    // Each way a node can be cleaned up from inside an action of its own, then what must not follow.
    struct Case {
        const char* name;
        bool removeSelfAction; // RemoveSelf rather than a call-back calling removeFromParentAndCleanup
        bool inSpawn;
    };
    const std::vector<Case> cases = {
        {"call-back removes its node", false, false},
        {"remove-self action", true, false},
        {"call-back inside a spawn", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long baseline = Ref::liveObjectCount();
        std::vector<std::string> log;
        {
            Node* node = addNode();
            FiniteTimeAction* remove = c.removeSelfAction
                                           ? static_cast<FiniteTimeAction*>(RemoveSelf::create())
                                           : CallFunc::create([&log](Node* self) {
                                                 self->removeFromParentAndCleanup(true);
                                                 // Still valid until the call returns: read it.
                                                 log.push_back(self->getParent() ? "parent" : "removed");
                                             });
            FiniteTimeAction* afterwards = CallFunc::create([&log] { log.push_back("after"); });
            Action* body =
                c.inSpawn ? static_cast<Action*>(Spawn::create(
                                {Sequence::create({DelayTime::create(0.05f), remove, afterwards}),
                                 Sequence::create({DelayTime::create(0.05f),
                                                   CallFunc::create([&log] { log.push_back("sibling"); })})}))
                          : Sequence::create({DelayTime::create(0.05f), remove, afterwards});
            node->runAction(body);
            // A second action of the same node, later in its list, must not step either.
            node->runAction(RepeatForever::create(CallFunc::create([&log] { log.push_back("tick"); })));
            tick(1 + 3);
        }
        std::vector<std::string> expected(4, "tick");
        expected.erase(expected.end() - 1);
        if (!c.removeSelfAction) {
            expected.push_back("removed");
        }
        EXPECT_EQ(log, expected);
        tick(5);
        EXPECT_EQ(log, expected);
        EXPECT_EQ(Ref::liveObjectCount(), baseline) << "the node and its actions are freed";
    }
}

TEST_F(ActionTest, CleanupFromAnotherNodesCallbackStopsThatNodeAtOnce) {
    Node* first = addNode();
    Node* second = addNode();
    int secondSteps = 0;
    first->runAction(CallFunc::create([second] { second->removeFromParentAndCleanup(true); }));
    second->runAction(RepeatForever::create(CallFunc::create([&] { ++secondSteps; })));
    tick(3);
    EXPECT_EQ(secondSteps, 0) << "removed earlier in the same action phase";
}

TEST_F(ActionTest, SceneReplacementLeavesNoPendingCallbackAndNoLeak) {
    long baseline = Ref::liveObjectCount();
    int fired = 0;
    Node* node = addNode();
    node->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { ++fired; })}));
    node->runAction(RepeatForever::create(MoveBy::create(0.1f, Vec2(1.0f, 0.0f))));
    director->replaceScene(Scene::create());
    tick(60);
    EXPECT_EQ(fired, 0);
    scene = director->getRunningScene();
    EXPECT_EQ(actions().getNumberOfRunningActions(), 0u);
    EXPECT_EQ(Ref::liveObjectCount(), baseline) << "old scene, node and actions gone; one new scene in";
}

TEST_F(ActionTest, FollowKeepsTheFollowedNodeCentred) {
    // A camera: a layer holding a map holding a walker; the layer follows it without bounds.
    Layer* stage = Layer::create();
    scene->addChild(stage);
    Node* map = Node::create();
    map->setPosition(Vec2(0.0f, 0.0f));
    stage->addChild(map);
    Node* walker = Node::create();
    walker->setPosition(Vec2(100.0f, 700.0f));
    map->addChild(walker);

    Size window = director->getWinSize();
    Action* follow = stage->runAction(Follow::create(walker));
    tick(1);
    EXPECT_NEAR(stage->getPositionX(), window.width / 2 - 100.0f, 1e-3f);
    EXPECT_NEAR(stage->getPositionY(), window.height / 2 - 700.0f, 1e-3f);

    walker->setPosition(Vec2(5000.0f, -300.0f)); // far past any map edge
    tick(1);
    EXPECT_NEAR(stage->getPositionX(), window.width / 2 - 5000.0f, 1e-2f);
    EXPECT_NEAR(stage->getPositionY(), window.height / 2 + 300.0f, 1e-2f);

    // Stopped (say, for a jump cut), the layer stays put; a new follow picks up again.
    stage->stopAction(follow);
    walker->setPosition(Vec2(200.0f, 200.0f));
    tick(2);
    EXPECT_NEAR(stage->getPositionX(), window.width / 2 - 5000.0f, 1e-2f);
    stage->runAction(Follow::create(walker));
    tick(1);
    EXPECT_NEAR(stage->getPositionX(), window.width / 2 - 200.0f, 1e-2f);
    EXPECT_NEAR(stage->getPositionY(), window.height / 2 - 200.0f, 1e-2f);

    // Ends by itself when the followed node leaves the scene.
    walker->removeFromParentAndCleanup(true);
    tick(1);
    EXPECT_EQ(stage->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, OrbitFlipMirrorsAndSetsBack) {
    Node* picture = addNode();
    picture->setScale(1.5f);
    // A 180° turn at once shows it mirrored; 0.2 s later a 0.1 s turn with every angle 0 sets it back.
    picture->runAction(Sequence::create({OrbitFlip::create(0.0f, 1.0f, 0.0f, 0.0f, 180.0f, 0.0f, 0.0f),
                                         DelayTime::create(0.2f),
                                         OrbitFlip::create(0.1f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f)}));
    tick(1);
    EXPECT_EQ(picture->getScaleX(), -1.5f);
    EXPECT_EQ(picture->getScaleY(), 1.5f);
    tick(12);
    EXPECT_EQ(picture->getScaleX(), 1.5f);
    tick(6);
    EXPECT_EQ(picture->getScaleX(), 1.5f);
    EXPECT_EQ(picture->getNumberOfRunningActions(), 0u);

    // A turn over time narrows through 90° and ends mirrored at full width.
    picture->runAction(OrbitFlip::create(0.1f, 1.0f, 0.0f, 0.0f, 180.0f, 0.0f, 0.0f));
    tick(1 + 3);
    EXPECT_NEAR(picture->getScaleX(), 0.0f, 1e-3f);
    tick(3);
    EXPECT_EQ(picture->getScaleX(), -1.5f);
    EXPECT_FLOAT_EQ(OrbitFlip::horizontalFactor(60.0f), 0.5f);
}

} // namespace
} // namespace engine::testing_actions

namespace engine::testing_actions {
namespace {

TEST_F(ActionTest, BadInputIsRefusedAndLogged) {
    Node* node = addNode();
    struct Case {
        const char* name;
        std::function<bool()> refused;
    };
    const std::vector<Case> cases = {
        {"null action", [&] { return node->runAction(nullptr) == nullptr; }},
        {"null target",
         [&] { return actions().addAction(DelayTime::create(1.0f), nullptr, false) == nullptr; }},
        {"empty sequence", [] { return Sequence::create({}) == nullptr; }},
        {"sequence of nulls",
         [] {
             return Sequence::create({nullptr, nullptr}) == nullptr;
         }},
        {"spawn of nulls", [] { return Spawn::create({nullptr}) == nullptr; }},
        {"repeat forever of null", [] { return RepeatForever::create(nullptr) == nullptr; }},
        {"follow null", [] { return Follow::create(nullptr) == nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long before = Log::problemCount();
        EXPECT_TRUE(c.refused());
        EXPECT_GT(Log::problemCount(), before);
    }
    // A null inside a sequence is skipped; the rest runs.
    int calls = 0;
    node->runAction(Sequence::create({nullptr, CallFunc::create([&] { ++calls; })}));
    tick(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTest, AThrowingCallbackIsLoggedAndTheRestGoesOn) {
    Node* node = addNode();
    std::vector<std::string> log;
    node->runAction(Sequence::create({CallFunc::create([]() { throw std::runtime_error("boom"); }),
                                      CallFunc::create([&] { log.push_back("next"); })}));
    long before = Log::problemCount();
    tick(1);
    EXPECT_EQ(log, (std::vector<std::string>{"next"}));
    EXPECT_GT(Log::problemCount(), before);
}

} // namespace
} // namespace engine::testing_actions
