/*
 * Drives a scene with simulated input and checks which listeners hear it, in what order and in
 * which phase. The fixture starts a new scene before each test, hangs nodes on it and attaches
 * listeners whose callbacks append lines to a shared log. A test then sends touches through the
 * driver and compares the log with the expected sequence. Listeners have to be registered before
 * the touch begins, and a log used for a second gesture has to be cleared in between. Tests for
 * pinches, locations and custom events record into local variables instead.
 */
#include "engine/core/EventDispatcher.h"

#include "engine/core/Director.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouchAllAtOnce.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/testing/TestDriver.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct DispatchFixture : ::testing::Test {
    TestDriver driver;
    Scene* scene = nullptr;
    std::vector<std::string> log;

    void SetUp() override {
        scene = Scene::create();
        driver.runScene(scene);
    }
    EventDispatcher& dispatcher() { return *driver.director().getEventDispatcher(); }

    // Without a parent the node goes directly under the scene. z is the order among siblings,
    // which is what the ordering tests vary. Every node gets the same size, and the callbacks made
    // by listen() ignore the touch position, so order and claims alone decide the outcome.
    Node* addNode(const std::string& name, int z = 0, Node* parent = nullptr) {
        Node* node = Node::create();
        node->setName(name);
        node->setContentSize({640, 1136});
        (parent ? parent : scene)->addChild(node, z);
        return node;
    }

    // A one-by-one listener that logs "<name> <phase>" and claims when `claim` is set.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim, bool swallow) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // The return value is the claim: true makes the dispatcher send this listener the later
        // phases of the same touch, false ends its part after began. name and claim are captured
        // by copy because the callback outlives this call.
        listener->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + " began");
            return claim;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + " moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + " ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + " cancelled"); };
        // With a null node the listener is returned unregistered, so that the caller can give it a
        // fixed priority instead.
        if (node) {
            dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
        }
        return listener;
    }

    // One complete gesture. A claiming listener logs began, moved and ended for it, while one that
    // does not claim logs began alone.
    void touchAndRelease() {
        driver.touchDown({10, 10});
        driver.touchMove({12, 12});
        driver.touchUp({12, 12});
        driver.step();
    }
};

} // namespace

TEST_F(DispatchFixture, ClaimsAndSwallowingDecideWhoSeesEachPhase) {
    struct Case {
        const char* what;
        bool frontClaims, frontSwallows, backClaims;
        std::vector<std::string> expected;
    };
    // The third case has front set to swallow but not to claim, and back still hears the touch:
    // swallowing takes effect only together with a claim.
    const std::vector<Case> cases = {
        {"a swallowing claim hides every phase from lower listeners",
         true,
         true,
         true,
         {"front began", "front moved", "front ended"}},
        {"two non-swallowing claimers both get every phase",
         true,
         false,
         true,
         {"front began", "back began", "front moved", "back moved", "front ended", "back ended"}},
        {"a non-claimer gets began only",
         false,
         true,
         true,
         {"front began", "back began", "back moved", "back ended"}},
        {"nobody claims", false, false, false, {"front began", "back began"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The two nodes are siblings, and front's higher z puts it first in line for the touch.
        // back never swallows, which would make no difference here since nothing lies below it.
        Node* back = addNode("back", 0);
        Node* front = addNode("front", 1);
        listen(front, "front", c.frontClaims, c.frontSwallows);
        listen(back, "back", c.backClaims, false);
        log.clear();
        touchAndRelease();
        EXPECT_EQ(log, c.expected);
        // Both nodes must leave the scene before the next case, or their listeners would add lines
        // to its log.
        back->removeFromParent();
        front->removeFromParent();
    }
}

// The starting draw order is behind (z -1), a, nested (a child is drawn after its parent), b. At
// equal z the node added later is drawn later, so b covers a. Read backwards this gives b, nested,
// a, behind.
TEST_F(DispatchFixture, TouchOrderIsTheReverseOfDrawOrderAndFollowsReordering) {
    Node* a = addNode("a", 0);
    Node* b = addNode("b", 0);
    Node* behind = addNode("behind", -1);
    Node* nested = addNode("nested", 0, a);
    // No listener claims or swallows, so each one hears began and a single touch reveals the whole
    // order.
    for (Node* n : {a, b, behind, nested}) {
        listen(n, n->getName(), false, false);
    }
    // Returns a copy of the log, so a result stays intact when the next call clears the log.
    auto began = [&] {
        log.clear();
        touchAndRelease();
        return log;
    };
    EXPECT_EQ(began(), (std::vector<std::string>{"b began", "nested began", "a began", "behind began"}));
    // Raising a to 5 takes its child along: nested keeps its own z of 0 and still moves ahead of b
    // together with its parent.
    a->setLocalZOrder(5);
    EXPECT_EQ(began(), (std::vector<std::string>{"nested began", "a began", "b began", "behind began"}));
    // A node in front of the scene's children beats them even though it was added to the scene late.
    Node* top = addNode("top", 100);
    listen(top, "top", false, false);
    EXPECT_EQ(began().front(), "top began");
}

// Negative priorities run before the scene-graph listeners and positive ones after them. Among the
// fixed ones the lower number goes first, so -2 precedes -1 although the listeners are registered
// in the order 1, -2, -1.
TEST_F(DispatchFixture, FixedPrioritiesBracketTheSceneGraphListeners) {
    Node* node = addNode("node");
    listen(node, "graph", false, false);
    dispatcher().addEventListenerWithFixedPriority(listen(nullptr, "plus", false, false), 1);
    dispatcher().addEventListenerWithFixedPriority(listen(nullptr, "minus2", false, false), -2);
    dispatcher().addEventListenerWithFixedPriority(listen(nullptr, "minus1", false, false), -1);
    touchAndRelease();
    EXPECT_EQ(log, (std::vector<std::string>{"minus2 began", "minus1 began", "graph began", "plus began"}));
}

TEST_F(DispatchFixture, AButtonAboveASwallowAllListenerWins) {
    Node* popup = addNode("popup", 10);
    listen(popup, "blocker", true, true);
    // As a child of popup the button is drawn over it and is asked first, even though its own z is
    // 0. Its swallowing claim then keeps the touch from both blocker and stage.
    Node* button = addNode("button", 0, popup);
    listen(button, "button", true, true);
    listen(addNode("stage", 0), "stage", true, false);
    touchAndRelease();
    EXPECT_EQ(log, (std::vector<std::string>{"button began", "button moved", "button ended"}));
}

TEST_F(DispatchFixture, RemovalTakesEffectAtOnceAndAddingWaitsForTheNextEvent) {
    Node* front = addNode("front", 1);
    Node* back = addNode("back", 0);
    // The test holds a reference of its own, so the pointer passed to removeEventListener stays
    // valid even after the dispatcher has let go of the listener.
    RefPtr<EventListenerTouchOneByOne> backListener(listen(back, "back", false, false));
    auto* frontListener = listen(front, "front", false, false);
    // Replaces the logging callback from listen() and runs in the middle of a delivery. back is
    // still to come at that moment and must be skipped at once, while late, which would stand in
    // front at z 2, must not join the touch already under way.
    frontListener->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("front began");
        dispatcher().removeEventListener(backListener.get());
        listen(addNode("late", 2), "late", false, false);
        return false;
    };
    touchAndRelease();
    EXPECT_EQ(log, (std::vector<std::string>{"front began"}));
    log.clear();
    // This time late goes first because z 2 is above front's 1. front's callback runs again and
    // adds a second late node, which again has to wait, so the log holds one late line and not
    // two.
    touchAndRelease();
    EXPECT_EQ(log, (std::vector<std::string>{"late began", "front began"}));
}

TEST_F(DispatchFixture, ListenersOfHiddenNodesStillHearButPausedOrDetachedNodesDoNot) {
    Node* hidden = addNode("hidden");
    hidden->setVisible(false);
    listen(hidden, "hidden", false, false);
    Node* paused = addNode("paused");
    paused->pause();
    listen(paused, "paused", false, false);
    // This node never gets a parent that would keep it alive, so the test has to hold the
    // reference.
    RefPtr<Node> detached(Node::create());
    listen(detached.get(), "detached", false, false);
    touchAndRelease();
    EXPECT_EQ(log, (std::vector<std::string>{"hidden began"}));
    log.clear();
    paused->resume();
    touchAndRelease();
    // paused was added after hidden at the same z, so once resumed it is the first of the two to
    // be asked. Its listener did not need to be registered again.
    EXPECT_EQ(log, (std::vector<std::string>{"paused began", "hidden began"}));
}

TEST_F(DispatchFixture, AllAtOnceGetsBothPinchTouchesUnlessSwallowed) {
    Node* node = addNode("gesture");
    auto* all = EventListenerTouchAllAtOnce::create();
    std::vector<size_t> counts;
    all->onTouchesMoved = [&](const std::vector<Touch*>& touches, Event*) {
        counts.push_back(touches.size());
    };
    dispatcher().addEventListenerWithSceneGraphPriority(all, node);
    driver.pinch({320, 500}, 100, 200, 2);
    // Each of the two moves arrives as one call carrying both touches, not as one call per finger.
    EXPECT_EQ(counts, (std::vector<size_t>{2, 2}));
    counts.clear();
    // front claims and swallows both touches. The all-at-once listener then gets no call at all: a
    // call with an empty list would have pushed a 0 into counts.
    listen(addNode("front", 1), "front", true, true);
    driver.pinch({320, 500}, 100, 200, 2);
    EXPECT_TRUE(counts.empty());
}

TEST_F(DispatchFixture, TouchLocationsAreWindowPointsAndTheEventNamesItsTarget) {
    Node* node = addNode("target");
    auto* listener = EventListenerTouchOneByOne::create();
    Vec2 start, previous, location;
    Node* target = nullptr;
    // The claim is needed here, since without it onTouchMoved would never run and the locations
    // would stay unset.
    listener->onTouchBegan = [&](Touch*, Event* e) {
        target = e->getCurrentTarget();
        return true;
    };
    // Each move overwrites the three values, so after the drag they describe the last one: the
    // start is still the first point, and the previous location is the middle point.
    listener->onTouchMoved = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        location = t->getLocation();
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    driver.drag({{10, 20}, {30, 40}, {50, 60}});
    EXPECT_EQ(target, node);
    EXPECT_EQ(start, Vec2(10, 20));
    EXPECT_EQ(previous, Vec2(30, 40));
    EXPECT_EQ(location, Vec2(50, 60));
}

TEST_F(DispatchFixture, ReplacingTheSceneCancelsClaimedTouches) {
    listen(addNode("button"), "button", true, true);
    driver.touchDown({5, 5});
    driver.step();
    // The scene goes away while the finger is still down. The claimed touch must end with
    // cancelled, and the touchUp that follows must not reach the old listener as ended.
    driver.director().replaceScene(Scene::create());
    driver.step();
    driver.touchUp({5, 5});
    driver.step();
    EXPECT_EQ(log, (std::vector<std::string>{"button began", "button cancelled"}));
}

TEST_F(DispatchFixture, BackKeyReachesEveryRunningKeyListenerInSceneGraphOrder) {
    for (auto [name, z] : {std::pair<const char*, int>{"menu", 0}, {"popup", 5}}) {
        auto* keys = EventListenerKeyboard::create();
        // The callback needs a name of its own to keep, and a C++17 lambda cannot capture a
        // structured binding such as name.
        std::string label = name;
        keys->onKeyReleased = [this, label](KeyCode key, Event*) {
            if (key == KeyCode::Back) {
                log.push_back(label);
            }
        };
        dispatcher().addEventListenerWithSceneGraphPriority(keys, addNode(name, z));
    }
    driver.pressBack();
    // popup at z 5 comes before menu, and its handling of the key does not stop menu from hearing
    // it too.
    EXPECT_EQ(log, (std::vector<std::string>{"popup", "menu"}));
}

TEST_F(DispatchFixture, CustomEventsCarryTheirPayloadAndNodeBoundListenersDieWithTheNode) {
    Node* stage = addNode("stage");
    int received = 0;
    // The payload travels as an untyped pointer, so sender and callback must agree on the type
    // behind the event name, here int. The sender's variable has to live until the dispatch
    // returns.
    auto* listener = EventListenerCustom::create(
        "EVENT_FOREGROUND_STAGE", [&](EventCustom* e) { received += *static_cast<int*>(e->getUserData()); });
    dispatcher().addEventListenerWithSceneGraphPriority(listener, stage);
    int payload = 3;
    dispatcher().dispatchCustomEvent("EVENT_FOREGROUND_STAGE", &payload);
    dispatcher().dispatchCustomEvent("SOMETHING_ELSE", &payload);
    EXPECT_EQ(received, 3);
    // Removing the node also unregisters its listener, with no frame step in between. The next
    // dispatch therefore leaves received at 3 instead of raising it to 6.
    stage->removeFromParent();
    EXPECT_EQ(dispatcher().listenerCount(), 0u);
    dispatcher().dispatchCustomEvent("EVENT_FOREGROUND_STAGE", &payload);
    EXPECT_EQ(received, 3);
}

// Only the registration inside listen() counts. The same listener again, under either kind of
// priority, a null listener and a null node each leave the count at 1.
TEST_F(DispatchFixture, RegisteringTwiceOrWithNullIsRefused) {
    Node* node = addNode("n");
    auto* listener = listen(node, "n", false, false);
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    dispatcher().addEventListenerWithFixedPriority(listener, 3);
    dispatcher().addEventListenerWithSceneGraphPriority(nullptr, node);
    dispatcher().addEventListenerWithSceneGraphPriority(EventListenerKeyboard::create(), nullptr);
    EXPECT_EQ(dispatcher().listenerCount(), 1u);
}
