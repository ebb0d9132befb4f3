/*
 * Checks the node tree: child order, drawing, coordinate conversion, lookup and removal, and the
 * enter, exit and pause rules. Trees that need drawing or running hang from a scene given to the
 * TestDriver, and driver.step() then produces draw calls or timer ticks. Pure geometry and lookup
 * tests use a detached node held by a RefPtr instead. Expected positions assume that y grows
 * upwards and that a child is placed from its parent's lower-left corner.
 */
#include "engine/core/Layer.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestDriver.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Turns the child list into plain names, so order can be compared without rendering.
std::vector<std::string> namesInOrder(const Node* parent) {
    std::vector<std::string> names;
    for (const Node* child : parent->getChildren()) {
        names.push_back(child->getName());
    }
    return names;
}

// The node is returned unretained; the caller must add it to a parent before the pass ends.
Node* named(const std::string& name) {
    Node* node = Node::create();
    node->setName(name);
    return node;
}

// Logs entering after the base call and leaving before it. Since the base calls carry the event to
// the children, this placement gives children-first on entry and parent-first on exit. The log is
// borrowed and must outlive the node.
class LifeRecorder : public Node {
public:
    static LifeRecorder* create(std::vector<std::string>* log, std::string name) {
        auto* node = new LifeRecorder();
        node->log_ = log;
        node->setName(std::move(name));
        return finishCreate(node, node->init());
    }
    void onEnter() override {
        Node::onEnter();
        log_->push_back("enter " + getName());
    }
    void onExit() override {
        log_->push_back("exit " + getName());
        Node::onExit();
    }

private:
    std::vector<std::string>* log_ = nullptr;
};

} // namespace

TEST(NodeTree, DrawOrderFollowsZThenAddingOrderAndAChangedZGoesLast) {
    TestDriver driver;
    // The steps are cumulative: each acts on the tree left by the previous one, so reordering or
    // removing a row changes the expectations after it.
    struct Step {
        const char* what;
        std::function<void(Node*)> apply;
        std::vector<std::string> expected;
    };
    RefPtr<Node> parent(Node::create());
    const std::vector<Step> steps = {
        {"equal z keeps adding order",
         [](Node* p) {
             p->addChild(named("a"));
             p->addChild(named("b"));
             p->addChild(named("c"));
         },
         {"a", "b", "c"}},
        {"negative z goes first", [](Node* p) { p->addChild(named("sky"), -2); }, {"sky", "a", "b", "c"}},
        {"higher z goes after",
         [](Node* p) { p->addChild(named("top"), 51); },
         {"sky", "a", "b", "c", "top"}},
        {"changed z goes last among equals",
         [](Node* p) {
             // Moving to 1 and back leaves "a" with the same z as "b" and "c", but it now counts
             // as the latest arrival: a, b, c becomes b, c, a.
             p->getChildByName("a")->setLocalZOrder(1);
             p->getChildByName("a")->setLocalZOrder(0);
         },
         {"sky", "b", "c", "a", "top"}},
        {"z change re-sorts",
         [](Node* p) { p->getChildByName("sky")->setLocalZOrder(60); },
         {"b", "c", "a", "top", "sky"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.apply(parent.get());
        EXPECT_EQ(namesInOrder(parent.get()), step.expected);
    }
}

TEST(NodeTree, VisitDrawsNegativeZChildrenBehindTheParentAndSkipsInvisibleSubtrees) {
    TestDriver driver;
    Scene* scene = Scene::create();
    driver.runScene(scene);
    // Each colour layer draws one quad; tell them apart by colour.
    LayerColor* parent = LayerColor::create({1, 0, 0, 255}, 10, 10);
    // A negative z puts this child before its own parent in the draw list; z 0 and above come
    // after the parent.
    parent->addChild(LayerColor::create({2, 0, 0, 255}, 10, 10), -1);
    parent->addChild(LayerColor::create({3, 0, 0, 255}, 10, 10), 0);
    LayerColor* hidden = LayerColor::create({4, 0, 0, 255}, 10, 10);
    hidden->setVisible(false);
    // This child is itself visible and must still be missing from the output, because its parent
    // is hidden.
    hidden->addChild(LayerColor::create({5, 0, 0, 255}, 10, 10));
    parent->addChild(hidden, 1);
    scene->addChild(parent);
    driver.step();
    std::vector<int> drawn;
    for (const auto& call : driver.renderer().drawCalls()) {
        // The red value of the first vertex identifies the layer, so the list reads as the order
        // of drawing: 2 behind, 1 the parent, 3 in front.
        drawn.push_back(call.vertices.at(0).color.r);
    }
    EXPECT_EQ(drawn, (std::vector<int>{2, 1, 3}));
}

TEST(NodeTree, ColourLayerEmitsTwoTrianglesAndOpacityOverridesAlphaWithoutCascade) {
    TestDriver driver(Size(640, 1136));
    Scene* scene = Scene::create();
    driver.runScene(scene);
    // Created without a size, it takes the driver's 640 by 1136, as checked below.
    LayerColor* dim = LayerColor::create({0, 0, 0, 0});
    // Replaces the alpha of 0 given at creation; the vertices later carry 230.
    dim->setOpacity(230);
    LayerColor* child = LayerColor::create({255, 255, 255, 255}, 20, 30);
    child->setPosition(5, 6);
    dim->addChild(child);
    scene->addChild(dim);
    EXPECT_EQ(dim->getContentSize(), Size(640, 1136));
    EXPECT_EQ(child->getDisplayedOpacity(), 255) << "opacity does not cascade by default";
    dim->setColor({10, 20, 30});
    EXPECT_EQ(dim->getOpacity(), 230) << "setting the colour keeps the opacity";
    driver.step();
    const auto& calls = driver.renderer().drawCalls();
    ASSERT_EQ(calls.size(), 2u);
    // Six vertices are two triangles of three, with no index list to share corners.
    ASSERT_EQ(calls[0].vertices.size(), 6u);
    EXPECT_EQ(calls[0].vertices[0].color, Color4B(10, 20, 30, 230));
    EXPECT_EQ(calls[1].vertices[0].color, Color4B(255, 255, 255, 255));
    Rect box = driver.worldRect(child);
    EXPECT_EQ(box, Rect(5, 6, 20, 30));
    // Vertex 2 is the corner opposite the origin: 5 + 20 = 25 across and 6 + 30 = 36 up.
    EXPECT_EQ(calls[1].vertices[2].position, Vec2(25, 36));

    dim->setCascadeOpacityEnabled(true);
    // With cascading on, the child's own 255 is scaled by 230/255, giving 230. The value is right
    // at once, without a step.
    EXPECT_EQ(child->getDisplayedOpacity(), 230);
}

TEST(NodeTree, HitTestsThroughTransformsCountEdgesAsInside) {
    TestDriver driver;
    // Each row places a node at (100, 100). With scale 2, a width of 50 reaches x = 200, so 199
    // hits and 201 misses. With a centred anchor, 50 by 40 covers x 75 to 125 and y 80 to 120, so
    // (76, 81) hits. Rotated by 90, the offset (20, -30) becomes (30, 20) in node space, which is
    // inside; (20, 30) becomes x = -30, which is outside.
    struct Case {
        const char* what;
        Vec2 anchor;
        Size size;
        float scale;
        float rotation;
        Vec2 world;
        bool hit;
    };
    // The node sits at (100, 100); hit = its content rectangle contains the point in node space.
    const std::vector<Case> cases = {
        {"inside", {0, 0}, {50, 40}, 1, 0, {110, 110}, true},
        {"right edge", {0, 0}, {50, 40}, 1, 0, {150, 120}, true},
        {"top edge", {0, 0}, {50, 40}, 1, 0, {120, 140}, true},
        {"a fraction outside", {0, 0}, {50, 40}, 1, 0, {150.01f, 120}, false},
        {"scale 2 reaches twice as far", {0, 0}, {50, 40}, 2, 0, {199, 179}, true},
        {"scale 2 not beyond", {0, 0}, {50, 40}, 2, 0, {201, 150}, false},
        {"centred anchor", {0.5f, 0.5f}, {50, 40}, 1, 0, {76, 81}, true},
        {"rotation 90 clockwise turns +x to -y", {0, 0}, {50, 40}, 1, 90, {120, 70}, true},
        {"rotation 90 leaves +x empty", {0, 0}, {50, 40}, 1, 90, {120, 130}, false},
        {"zero size only at its origin", {0, 0}, {0, 0}, 1, 0, {100, 100}, true},
        {"zero size misses beside", {0, 0}, {0, 0}, 1, 0, {100.5f, 100}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Node> node(Node::create());
        node->setPosition(100, 100);
        node->setAnchorPoint(c.anchor);
        node->setContentSize(c.size);
        node->setScale(c.scale);
        node->setRotation(c.rotation);
        // The point is brought into node space and tested against an untransformed rectangle, so
        // anchor, scale and rotation take effect through this conversion alone.
        Vec2 local = node->convertToNodeSpace(c.world);
        Rect content(0, 0, c.size.width, c.size.height);
        EXPECT_EQ(content.containsPoint(local), c.hit) << local.x << "," << local.y;
    }
}

TEST(NodeTree, WorldAndNodeSpaceRoundTripThroughNestedTransforms) {
    TestDriver driver;
    RefPtr<Node> root(Node::create());
    root->setPosition(30, 40);
    root->setContentSize({200, 100});
    root->setAnchorPoint({0.5f, 0.5f});
    root->setRotation(30);
    // Unequal scales on a rotated parent, combined with the child's own rotation, produce a
    // sheared matrix. A conversion that merely added angles and multiplied scales would fail the
    // round trip.
    root->setScale(2, 0.5f);
    Node* mid = Node::create();
    mid->setPosition(10, 20);
    mid->setContentSize({40, 40});
    mid->setAnchorPoint({0.25f, 1});
    mid->setRotation(-75);
    mid->setScale(1.5f);
    root->addChild(mid);
    Node* leaf = Node::create();
    leaf->setPosition(3, 4);
    leaf->setScale(1, 0); // a squash may not break the way up
    mid->addChild(leaf);
    for (Vec2 p : {Vec2(0, 0), Vec2(12.5f, -7), Vec2(100, 300)}) {
        Vec2 back = mid->convertToNodeSpace(mid->convertToWorldSpace(p));
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
        // The AR pair measures from the anchor point instead of the lower-left corner; for `mid`
        // that is (0.25 * 40, 1 * 40) = (10, 40).
        Vec2 backAR = mid->convertToNodeSpaceAR(mid->convertToWorldSpaceAR(p));
        EXPECT_NEAR(backAR.x, p.x, 1e-3);
        EXPECT_NEAR(backAR.y, p.y, 1e-3);
    }
    // With a y scale of 0 the leaf's transform has no inverse, so only the way up to world space
    // is tested. The leaf has no size and hence no anchor offset, so its origin must land on its
    // position (3, 4) within `mid`.
    Vec2 leafOrigin = leaf->convertToWorldSpace({0, 0});
    Vec2 viaParent = mid->convertToWorldSpace({3, 4});
    EXPECT_NEAR(leafOrigin.x, viaParent.x, 1e-3);
    EXPECT_NEAR(leafOrigin.y, viaParent.y, 1e-3);
    // A child is placed from the parent's lower-left corner, not its anchor.
    RefPtr<Node> plain(Node::create());
    plain->setContentSize({100, 100});
    plain->setAnchorPoint({0.5f, 0.5f});
    // Half of 100 is subtracted for the anchor, putting the lower-left corner at (0, 0). The
    // child, left at its default position, must be there and not at (50, 50).
    plain->setPosition(50, 50);
    Node* child = Node::create();
    plain->addChild(child);
    EXPECT_EQ(child->convertToWorldSpace({0, 0}), Vec2(0, 0));
}

TEST(NodeTree, BoundingBoxIsTheAxisAlignedBoxOfTheTransformedContent) {
    TestDriver driver;
    RefPtr<Node> a(Node::create());
    a->setContentSize({10, 20});
    a->setAnchorPoint({0.5f, 0.5f});
    a->setPosition(100, 100);
    a->setRotation(90);
    // A quarter turn swaps 10 by 20 into 20 by 10. Centred on (100, 100), that spans x 90 to 110
    // and y 95 to 105.
    EXPECT_EQ(a->getBoundingBox(), Rect(90, 95, 20, 10));
    RefPtr<Node> b(Node::create());
    b->setContentSize({10, 10});
    b->setPosition(110, 95); // touches the right edge of a
    EXPECT_TRUE(a->getBoundingBox().intersectsRect(b->getBoundingBox()));
    // Half a unit of gap ends the intersection; sharing the edge at x = 110 counted as one.
    b->setPositionX(110.5f);
    EXPECT_FALSE(a->getBoundingBox().intersectsRect(b->getBoundingBox()));
}

TEST(NodeTree, ChildLookupRemovalAndRefusals) {
    TestDriver driver;
    RefPtr<Node> parent(Node::create());
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Layer::create();
    parent->addChild(a, 0, 7);
    // Shares tag 7 with `a` on purpose: lookup returns the child added first, while
    // removeChildrenByTag takes both.
    parent->addChild(b, 0, 7);
    parent->addChild(c, 0, "layer");
    EXPECT_EQ(parent->getChildByTag(7), a);
    EXPECT_EQ(parent->getChildByName("layer"), c);
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
    EXPECT_EQ(parent->getChildByName("none"), nullptr);
    EXPECT_EQ(parent->getChildrenOfType<Layer>(), std::vector<Layer*>{static_cast<Layer*>(c)});

    RefPtr<Node> other(Node::create());
    other->addChild(a); // already has a parent: refused
    EXPECT_EQ(a->getParent(), parent.get());
    parent->addChild(nullptr);
    parent->addChild(parent.get());
    // Null and the parent itself were refused, so the count stays at the three real children.
    EXPECT_EQ(parent->getChildrenCount(), 3u);

    parent->removeChildrenByTag(7);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    RefPtr<Node> orphan(Node::create());
    orphan->removeFromParent(); // no parent: no-op
    // An unknown tag removes nothing and is not an error.
    parent->removeChildByTag(12345);
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST(NodeTree, EnteredHookRunsAfterDescendantsAndExitRunsParentFirst) {
    std::vector<std::string> log; // outlives the driver: scenes log while it tears down
    TestDriver driver;
    Scene* scene = Scene::create();
    driver.runScene(scene);
    LifeRecorder* parent = LifeRecorder::create(&log, "parent");
    LifeRecorder* child = LifeRecorder::create(&log, "child");
    // The chain is assembled while detached, so nothing enters yet. Adding `parent` to the running
    // scene makes all three enter in one go.
    child->addChild(LifeRecorder::create(&log, "grandchild"));
    parent->addChild(child);
    scene->addChild(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"enter grandchild", "enter child", "enter parent"}));
    log.clear();
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"exit parent", "exit child", "exit grandchild"}));
    // Reading `child` is still valid because no pass has ended since the removal.
    EXPECT_FALSE(child->isRunning());
}

TEST(NodeTree, WorkStartedBeforeEnteringWaitsAndNodePauseStopsOnlyThatNode) {
    TestDriver driver;
    Scene* scene = Scene::create();
    driver.runScene(scene);
    // Retained because the node has no parent during the first three passes and would otherwise
    // die with the pool drain.
    RefPtr<Node> parent(Node::create());
    Node* child = Node::create();
    parent->addChild(child);
    int parentTicks = 0, childTicks = 0;
    parent->schedule([&](float) { ++parentTicks; }, 0, "p");
    child->schedule([&](float) { ++childTicks; }, 0, "c");
    driver.step(3);
    EXPECT_EQ(parentTicks, 0) << "not running yet";
    scene->addChild(parent.get());
    driver.step(3);
    // Three ticks and not six: passes that went by before entering are not made up.
    EXPECT_EQ(parentTicks, 3);
    EXPECT_EQ(childTicks, 3);
    parent->pause();
    driver.step(3);
    EXPECT_EQ(parentTicks, 3);
    EXPECT_EQ(childTicks, 6) << "children are not paused";
    parent->resume();
    driver.step();
    // Resuming continues from 3 to 4, so the paused passes are not made up either.
    EXPECT_EQ(parentTicks, 4);
}
