/*
 * Runs scenes, nodes, timers and listeners under a TestDriver and checks when reference-counted
 * objects die and whether leftover work can still reach them. A fresh object is held by the pool
 * until the pass ends, so step() is the moment at which anything unretained disappears. The tests
 * therefore watch objects through WeakPtr, which does not keep them alive, and compare
 * Ref::liveObjectCount() with a baseline. Most of that bookkeeping depends on order: baseline
 * first, then creation, then the step, then the checks.
 */
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Scene.h"
#include "engine/core/actions/CallFunc.h"
#include "engine/core/actions/DelayTime.h"
#include "engine/core/actions/Sequence.h"
#include "engine/testing/TestDriver.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Its init() refuses, which sends finishCreate down the failure path with a fully allocated object
// in hand.
class FailingNode : public Node {
public:
    static FailingNode* create() {
        auto* node = new FailingNode();
        return finishCreate(node, node->init());
    }
    bool init() override { return false; }
};

// Writes its enter and exit into a log it does not own, so the vector must outlive the scene,
// including the exit made during driver teardown. The log and label are set before init(), hence
// before the scene can enter and use them.
class EnterRecordingScene : public Scene {
public:
    static EnterRecordingScene* create(std::vector<std::string>* log, std::string name) {
        auto* scene = new EnterRecordingScene();
        scene->log_ = log;
        scene->label_ = std::move(name);
        return finishCreate(scene, scene->init());
    }
    void onEnter() override {
        Scene::onEnter();
        log_->push_back("enter " + label_);
    }
    void onExit() override {
        log_->push_back("exit " + label_);
        Scene::onExit();
    }

private:
    std::vector<std::string>* log_ = nullptr;
    std::string label_;
};

// Registers a listener whose began handler accepts whatever touch it is offered, so later phases
// of that touch come to it. The returned pointer lets a test attach onTouchEnded or onTouchMoved
// after registration.
EventListenerTouchOneByOne* claimAll(Node* node) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
}

} // namespace

TEST(Lifetime, CreatedObjectsDieAtTheEndOfThePassUnlessRetained) {
    TestDriver driver;
    // Taken after the driver is built, so objects the driver itself owns are part of the baseline.
    long baseline = Ref::liveObjectCount();
    WeakPtr<Node> loose(Node::create());
    RefPtr<Node> kept(Node::create());
    WeakPtr<Node> keptWeak(kept.get());
    // No pass has ended yet, so the pool still holds both nodes, even the one that has just a weak
    // pointer.
    EXPECT_EQ(Ref::liveObjectCount(), baseline + 2);
    driver.step();
    EXPECT_FALSE(loose);
    EXPECT_TRUE(keptWeak);
    // The pool has dropped its reference and the RefPtr holds the remaining one. That is why
    // reset() below destroys the node at once, with no further step.
    EXPECT_EQ(kept->referenceCount(), 1u);
    kept.reset();
    EXPECT_FALSE(keptWeak);
    EXPECT_EQ(Ref::liveObjectCount(), baseline);
}

TEST(Lifetime, FailedInitReturnsNullAndDestroysTheHalfBuiltObject) {
    TestDriver driver;
    long baseline = Ref::liveObjectCount();
    EXPECT_EQ(FailingNode::create(), nullptr);
    // Checked without a step: the failed object must be destroyed inside create(), not left for
    // the pool drain.
    EXPECT_EQ(Ref::liveObjectCount(), baseline);
}

TEST(Lifetime, AddingAChildRetainsAndRemovalDefersDestructionToThePoolDrain) {
    TestDriver driver;
    Scene* scene = Scene::create();
    driver.runScene(scene);
    Node* child = Node::create();
    scene->addChild(child);
    // Lets the pool drop its creation reference, leaving the parent's as the last one. Without
    // this step the node would survive removal because of its creation, and the test would say
    // nothing about removal.
    driver.step();
    ASSERT_EQ(child->referenceCount(), 1u);
    WeakPtr<Node> weak(child);
    child->removeFromParent();
    EXPECT_TRUE(weak) << "a removed node lives until the pass ends";
    driver.step();
    EXPECT_FALSE(weak);
}

TEST(Lifetime, APopupRemovingItselfInItsTouchHandlerStaysValidUntilThePassEnds) {
    TestDriver driver;
    Scene* scene = Scene::create();
    driver.runScene(scene);
    Node* popup = Node::create();
    popup->setContentSize({100, 100});
    scene->addChild(popup);
    Node* sibling = Node::create();
    scene->addChild(sibling);
    // A RefPtr here would keep the popup alive by itself and hide whether the engine does.
    WeakPtr<Node> weakPopup(popup);
    bool aliveAfterClose = false;
    int notified = 0;
    auto* listener = claimAll(popup);
    listener->onTouchEnded = [&](Touch*, Event* event) {
        Node* self = event->getCurrentTarget();
        // Close, then notify the owner, which tidies up more of the tree.
        self->removeFromParent();
        // A write to the node after it has left the tree; it relies on the node's memory lasting
        // until the handler returns.
        self->setTag(42);
        aliveAfterClose = weakPopup.get() != nullptr;
        ++notified;
        // Removes a second node during the same dispatch, so the tree changes twice under the
        // dispatcher.
        scene->removeChild(sibling);
    };
    // The checks below run without another step, so the tap has to include the end of the pass in
    // which the handler ran.
    driver.tap({50, 50});
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(aliveAfterClose);
    EXPECT_FALSE(weakPopup) << "the popup dies in the pool drain of the same pass";
    EXPECT_EQ(driver.listenerCount(), 0u);
}

TEST(Lifetime, NothingPendingReachesARemovedSceneAndTheCountReturnsToBaseline) {
    // One kind of pending work per row. `arm` runs while the node is on the running scene,
    // `trigger` after that scene has been replaced, and `fired` must stay 0 throughout. Rows whose
    // work comes due through time alone have an empty trigger.
    struct Case {
        const char* kind;
        // Leaves something pending on `node` that would bump `fired`.
        std::function<void(TestDriver&, Node* node, int& fired)> arm;
        // After the replacement: whatever would deliver the pending thing.
        std::function<void(TestDriver&)> trigger;
    };
    const std::vector<Case> cases = {
        {"call-back action",
         [](TestDriver&, Node* node, int& fired) {
             node->runAction(
                 Sequence::create({DelayTime::create(0.5f), CallFunc::create([&fired] { ++fired; })}));
         },
         [](TestDriver&) {}},
        {"node timer",
         [](TestDriver&, Node* node, int& fired) {
             node->scheduleOnce([&fired](float) { ++fired; }, 0.5f, "t");
         },
         [](TestDriver&) {}},
        {"node-bound posted task",
         [](TestDriver& d, Node* node, int& fired) {
             // Posted late in the pass of the switch, so it is still queued when the node is cleaned up.
             node->scheduleOnce(
                 [&d, node, &fired](float) { d.director().postTask(node, [&fired] { ++fired; }); }, 0,
                 "post");
         },
         [](TestDriver&) {}},
        {"claimed touch",
         [](TestDriver& d, Node* node, int& fired) {
             // The touch goes down at (10, 10), inside the 640 by 1136 dialog, and is still held
             // when the scene changes. The later move and release would bump `fired` if the claim
             // outlived its node.
             auto* listener = claimAll(node);
             listener->onTouchEnded = [&fired](Touch*, Event*) { ++fired; };
             listener->onTouchMoved = [&fired](Touch*, Event*) { ++fired; };
             d.touchDown({10, 10});
         },
         [](TestDriver& d) {
             d.touchMove({20, 20});
             d.touchUp({20, 20});
         }},
        {"custom-event listener",
         [](TestDriver& d, Node* node, int& fired) {
             auto* listener =
                 EventListenerCustom::create("EVENT_FOREGROUND_STAGE", [&fired](EventCustom*) { ++fired; });
             d.director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
         },
         [](TestDriver& d) {
             d.director().getEventDispatcher()->dispatchCustomEvent("EVENT_FOREGROUND_STAGE");
         }},
        {"key listener",
         [](TestDriver& d, Node* node, int& fired) {
             auto* listener = EventListenerKeyboard::create();
             listener->onKeyReleased = [&fired](KeyCode, Event*) { ++fired; };
             d.director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
         },
         [](TestDriver& d) { d.pressBack(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TestDriver driver;
        // Created and retained before the baseline, so the next scene is counted in it. The count
        // can then return to the baseline only if the first scene, its dialog and everything armed
        // on them are gone.
        RefPtr<Scene> next(Scene::create());
        long baseline = Ref::liveObjectCount();
        int fired = 0;
        {
            // The raw pointers are confined to this block because the replacement leaves them
            // dangling.
            Scene* first = Scene::create();
            driver.runScene(first);
            Node* dialog = Node::create();
            dialog->setContentSize({640, 1136});
            first->addChild(dialog);
            c.arm(driver, dialog, fired);
        }
        driver.director().replaceScene(next.get());
        // The switch happens in this step, not in replaceScene(), so the trigger has to come after
        // it.
        driver.step();
        c.trigger(driver);
        // Sixty ticks of 1/60 s make one second, well past the 0.5 s delays armed above; a
        // surviving action or timer would have fired by now.
        driver.step(60);
        EXPECT_EQ(fired, 0);
        EXPECT_EQ(driver.runningScene(), next.get());
        EXPECT_EQ(Ref::liveObjectCount(), baseline);
        EXPECT_EQ(driver.listenerCount(), 0u);
        EXPECT_EQ(driver.timerCount(), 0u);
    }
}

TEST(Lifetime, TwoReplacementsInOnePassTheLastWinsAndTheOtherNeverEnters) {
    std::vector<std::string> log; // outlives the driver: scenes log while it tears down
    TestDriver driver;
    driver.runScene(EnterRecordingScene::create(&log, "first"));
    // Held weakly so that the test does not keep the scene alive; being replaced in turn must be
    // enough for it to die.
    WeakPtr<Scene> skipped(EnterRecordingScene::create(&log, "skipped"));
    WeakPtr<Scene> first(driver.runningScene());
    Scene* last = EnterRecordingScene::create(&log, "last");
    driver.director().replaceScene(skipped.get());
    // Overwrites the pending replacement made one line earlier, before a step could act on it.
    driver.director().replaceScene(last);
    driver.step();
    EXPECT_EQ(driver.runningScene(), last);
    // The old scene exits before the new one enters, and "skipped" appears in neither role.
    EXPECT_EQ(log, (std::vector<std::string>{"enter first", "exit first", "enter last"}));
    EXPECT_FALSE(skipped);
    EXPECT_FALSE(first) << "the old scene is destroyed after the pass";
}

TEST(Lifetime, ReplacingWithNullOrRunningASecondFirstSceneIsSafe) {
    TestDriver driver;
    Scene* first = Scene::create();
    driver.director().runWithScene(nullptr);
    EXPECT_EQ(driver.runningScene(), nullptr);
    driver.director().runWithScene(first);
    EXPECT_EQ(driver.runningScene(), first);
    // A null replacement is ignored, leaving the first scene in place.
    driver.director().replaceScene(nullptr);
    Scene* second = Scene::create();
    driver.director().runWithScene(second); // acts as a replacement
    // The replacement is queued, so the first scene keeps running until the step below.
    EXPECT_EQ(driver.runningScene(), first);
    driver.step();
    EXPECT_EQ(driver.runningScene(), second);
}

TEST(Lifetime, NoStateSurvivesTheDriver) {
    // Taken before a driver exists, so the count must drop back even past the driver's own
    // objects.
    long before = Ref::liveObjectCount();
    {
        TestDriver driver;
        Scene* scene = Scene::create();
        driver.runScene(scene);
        Node* node = Node::create();
        scene->addChild(node);
        // A timer, a per-frame update, a listener and an unfinished touch are deliberately left
        // active, so the driver's destructor has to clear all of them.
        node->schedule([](float) {}, 0.1f, "tick");
        node->scheduleUpdate();
        claimAll(node);
        driver.touchDown({1, 1});
        driver.step(3);
    }
    EXPECT_EQ(Director::getInstanceIfExists(), nullptr);
    EXPECT_EQ(Ref::liveObjectCount(), before);
#ifndef NDEBUG
    // The per-type table must be empty when nothing was alive before the test. With earlier
    // objects still alive it may rightly hold entries, so the check then passes on `before > 0`.
    EXPECT_TRUE(Ref::liveObjectCountByType().empty() || before > 0);
#endif
}
