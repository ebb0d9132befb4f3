/*
 * Runs a Director by hand so that tests can feed it input and look at the result. The gesture,
 * wheel, key and text methods pass input to the Director and then step it by kStep a pass, so they
 * return after the input has had a pass; the single touch methods do not step. Queries read the
 * running scene's tree, parents before children. The Director lives as long as the driver.
 */
#include "engine/testing/TestDriver.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/NodeDescription.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

#include <cmath>
#include <cstdlib>

namespace engine {

// The comma expression sets the identity before it yields the frame size, so the platform and
// renderer are built with the new identity already current.
TestDriver::TestDriver(const AppIdentity& identity, float contentScale)
    : TestDriver((AppIdentity::setCurrent(identity), identity.frameSize), contentScale) {}

TestDriver::TestDriver(Size frameSize, float contentScale) : platform_(frameSize), renderer_(frameSize) {
    if (Director::getInstanceIfExists()) {
        ENGINE_LOG_WARN("testing", "a Director was left from earlier; destroying it");
    }
    // Objects left in the pool by earlier code are let go before this driver's Director exists.
    AutoreleasePool::instance().drain();
    // Attached before the Director is created from this platform, so the renderer is already in
    // place during creation.
    platform_.setRenderer(&renderer_);
    director_ = Director::createInstance(platform_);
    director_->setContentScaleFactor(contentScale);
}

TestDriver::~TestDriver() {
    // The Director goes first, then whatever its teardown left in the pool. Both happen while
    // platform_ and renderer_ are still alive, since members are destroyed after this body.
    Director::destroyInstance();
    AutoreleasePool::instance().drain();
}

void TestDriver::runScene(Scene* scene) {
    // The first scene is started without a pass; only a replacement is followed by a step.
    if (!director_->getRunningScene()) {
        director_->runWithScene(scene);
    } else {
        director_->replaceScene(scene);
        step();
    }
}

void TestDriver::step(int passes) {
    for (int i = 0; i < passes; ++i) {
        director_->mainLoopPass(kStep);
    }
}

// The condition is tested before each pass and once after the last, so maxFrames 3 means up to 3
// passes and 4 tests, and 0 means a single test.
bool TestDriver::runUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) {
            return true;
        }
        step();
    }
    return done();
}

void TestDriver::touchDown(Vec2 point, int id) {
    director_->touchesBegan({{id, point}});
}
void TestDriver::touchMove(Vec2 point, int id) {
    director_->touchesMoved({{id, point}});
}
void TestDriver::touchUp(Vec2 point, int id) {
    director_->touchesEnded({{id, point}});
}
void TestDriver::touchCancel(Vec2 point, int id) {
    director_->touchesCancelled({{id, point}});
}

void TestDriver::tap(Vec2 point, int id) {
    // Began and ended reach the Director with no pass between them, so the node sees both within
    // one frame.
    touchDown(point, id);
    touchUp(point, id);
    step();
}

// True means that the tap was sent to the centre of the node's world rectangle, not that this node
// handled it: another node may lie on top.
bool TestDriver::tapNode(Node* node) {
    if (!node || !isShown(node)) {
        return false;
    }
    Rect box = worldRect(node);
    tap({box.midX(), box.midY()});
    return true;
}

// Each point gets its own pass, so three points take four: down, two moves, up. The touch ends at
// the last point, which adds no further movement.
void TestDriver::drag(const std::vector<Vec2>& path, int id) {
    if (path.empty()) {
        return;
    }
    touchDown(path.front(), id);
    step();
    for (size_t i = 1; i < path.size(); ++i) {
        touchMove(path[i], id);
        step();
    }
    touchUp(path.back(), id);
    step();
}

void TestDriver::pinch(Vec2 centre, float startDistance, float endDistance, int steps) {
    // Fingers 0 and 1 lie on a horizontal line, each half the distance from the centre, so the
    // midpoint stays put while they move.
    auto pair = [&](float distance) {
        return std::vector<TouchPoint>{{0, {centre.x - distance / 2, centre.y}},
                                       {1, {centre.x + distance / 2, centre.y}}};
    };
    touchesDown(pair(startDistance));
    step();
    int count = steps < 1 ? 1 : steps;
    for (int i = 1; i <= count; ++i) {
        // From 100 to 200 in 4 steps the distances are 125, 150, 175 and 200. The last move
        // reaches endDistance, so lifting the fingers causes no jump. A step count below 1 is
        // treated as 1.
        float distance = startDistance + (endDistance - startDistance) * static_cast<float>(i) / count;
        touchesMove(pair(distance));
        step();
    }
    touchesUp(pair(endDistance));
    step();
}

void TestDriver::wheel(Vec2 point, float dy) {
    director_->scrolled(point, dy);
    step();
}

void TestDriver::pressKey(KeyCode key) {
    director_->keyPressed(key);
    director_->keyReleased(key);
    step();
}

void TestDriver::typeText(const std::string& utf8) {
    director_->textInput(utf8);
    step();
}

// ---- queries ------------------------------------------------------------------------------

Scene* TestDriver::runningScene() const {
    return director_->getRunningScene();
}

void TestDriver::forEach(const std::function<void(Node*)>& visit, Node* root) const {
    Node* start = root ? root : runningScene();
    if (!start) {
        return;
    }
    // A std::function is used because the lambda has to call itself by name. The visitor must not
    // add or remove children, as the list is being iterated.
    std::function<void(Node*)> walk = [&](Node* node) {
        visit(node);
        for (Node* child : node->getChildren()) {
            walk(child);
        }
    };
    walk(start);
}

Node* TestDriver::findFirst(const std::function<bool(Node*)>& match, Node* root) const {
    Node* found = nullptr;
    forEach(
        [&](Node* n) {
            // forEach cannot stop early, so the rest of the tree is still walked, but `match` is
            // not called again after the first hit.
            if (!found && match(n)) {
                found = n;
            }
        },
        root);
    return found;
}

Node* TestDriver::findByTag(int tag, Node* root) const {
    return findFirst([tag](Node* n) { return n->getTag() == tag; }, root);
}

Node* TestDriver::findByName(const std::string& name, Node* root) const {
    return findFirst([&name](Node* n) { return n->getName() == name; }, root);
}

// The path starts below the running scene and its leading slash is optional; an empty path or "/"
// gives the scene itself. Unlike TreeDumper::findByPath, it tests name, tag or type directly,
// according to the first character of each step.
Node* TestDriver::findByPath(const std::string& path) const {
    Node* node = runningScene();
    size_t pos = 0;
    while (node && pos <= path.size()) {
        size_t slash = path.find('/', pos);
        std::string step = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        pos = slash == std::string::npos ? path.size() + 1 : slash + 1;
        if (step.empty()) {
            continue;
        }
        size_t wanted = 0;
        size_t bracket = step.find('[');
        if (bracket != std::string::npos && step.back() == ']') {
            // The index counts from 0 among matching children: "#12[2]" is the third child with
            // tag 12. Without a suffix `wanted` stays 0, so "a" and "a[0]" find the same child.
            wanted = static_cast<size_t>(std::strtoul(step.c_str() + bracket + 1, nullptr, 10));
            step = step.substr(0, bracket);
        }
        Node* next = nullptr;
        size_t seen = 0;
        for (Node* child : node->getChildren()) {
            bool match = false;
            if (step[0] == '#') {
                match = child->getTag() == std::atoi(step.c_str() + 1);
            } else if (step[0] == '@') {
                match = child->getTypeName() == step.substr(1);
            } else {
                match = child->getName() == step;
            }
            // `seen` grows only on a match, because && skips the increment otherwise.
            if (match && seen++ == wanted) {
                next = child;
                break;
            }
        }
        // Without a match this becomes null, which ends the loop and is returned.
        node = next;
    }
    return node;
}

bool TestDriver::isShown(const Node* node) const {
    if (!node || !node->isRunning()) {
        return false;
    }
    // A hidden ancestor hides the node, so the whole parent chain is checked.
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

std::string TestDriver::text(const Node* node) const {
    NodeDescription description;
    // The node must not be null here or in isEnabled, unlike in isShown.
    node->describe(description);
    return description.text("text");
}

bool TestDriver::isEnabled(const Node* node) const {
    NodeDescription description;
    node->describe(description);
    const NodeDescription::Value* value = description.find("enabled");
    if (value) {
        if (const bool* b = std::get_if<bool>(value)) {
            return *b;
        }
    }
    // A node that describes no boolean "enabled" field counts as enabled.
    return true;
}

size_t TestDriver::timerCount() const {
    return director_->getScheduler()->timerCount();
}

size_t TestDriver::listenerCount() const {
    return director_->getEventDispatcher()->listenerCount();
}

long TestDriver::liveObjects() {
    return Ref::liveObjectCount();
}

} // namespace engine
