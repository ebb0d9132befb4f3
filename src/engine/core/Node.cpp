/*
 * Keeps a tree of nodes and works out where they sit, how they look and when their timers and
 * actions may run. Geometry setters mark the cached matrix stale, and getNodeToParentTransform()
 * rebuilds it on the next read; visit() multiplies these matrices down the tree, while the world
 * conversions walk up through the parents. Adding appends a child and leaves sorting until the
 * order is needed; removal runs exit, optional cleanup, then the unlink. running_ and paused_
 * together decide whether work handed to the scheduler and action manager starts paused.
 */
#include "engine/core/Node.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/NodeDescription.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scheduler.h"
#include "engine/core/actions/ActionManager.h"

#include <algorithm>
#include <cmath>
#include <cxxabi.h>

namespace engine {

uint64_t Node::s_sceneGraphVersion = 1;
// Shared by all nodes and only incremented, so of two siblings with equal z the one with the
// larger number was added or moved later.
uint64_t Node::s_nextOrderOfArrival = 0;

namespace {

// Exact sine and cosine for quarter turns, so a 90-degree node hits its edges exactly.
void sinCosDegrees(float degrees, float& sine, float& cosine) {
    float quarter = degrees / 90.0f;
    if (quarter == std::floor(quarter)) {
        static constexpr float kSin[4] = {0.0f, 1.0f, 0.0f, -1.0f};
        static constexpr float kCos[4] = {1.0f, 0.0f, -1.0f, 0.0f};
        // The inner fmod keeps the sign of its input; adding 4 and taking fmod again brings the
        // index into 0..3. For -90 degrees, quarter is -1, then 3, giving sine -1 and cosine 0.
        int index = static_cast<int>(std::fmod(std::fmod(quarter, 4.0f) + 4.0f, 4.0f));
        sine = kSin[index];
        cosine = kCos[index];
        return;
    }
    float radians = degrees * kPi / 180.0f;
    sine = std::sin(radians);
    cosine = std::cos(radians);
}
} // namespace

Node::Node() = default;

Node::~Node() {
    // Children die with their parent unless someone else holds them.
    for (Node* child : children_) {
        // Cleared before the release, so a child that someone else still holds is not left
        // pointing at a destroyed parent.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    // Asks for an existing Director only, so destroying a node during shutdown does not create a
    // new one. The scheduled update captures a raw this, which makes the unscheduling here
    // necessary.
    if (Director* director = Director::getInstanceIfExists()) {
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
}

Node* Node::create() {
    Node* node = new Node();
    return finishCreate(node, node->init());
}

bool Node::init() {
    return true;
}

Scheduler& Node::scheduler() const {
    return *Director::getInstance()->getScheduler();
}
ActionManager& Node::actionManager() const {
    return *Director::getInstance()->getActionManager();
}
EventDispatcher& Node::eventDispatcher() const {
    return *Director::getInstance()->getEventDispatcher();
}

// ---- geometry -----------------------------------------------------------------------------

void Node::setPosition(Vec2 position) {
    position_ = position;
    // The flag goes up before the hook, so an override of transformChanged() that reads the
    // transform gets the new values. The other geometry setters keep the same order.
    transformDirty_ = true;
    transformChanged();
}

void Node::setAnchorPoint(Vec2 anchor) {
    anchor_ = anchor;
    transformDirty_ = true;
    transformChanged();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    // The size affects the transform because the anchor is a fraction of it: with anchor x 0.5 and
    // scale 1, widening an unrotated node from 100 to 200 moves its left edge 50 points left.
    transformDirty_ = true;
    transformChanged();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    transformDirty_ = true;
    transformChanged();
}

void Node::setScaleX(float scaleX) {
    setScale(scaleX, scaleY_);
}
void Node::setScaleY(float scaleY) {
    setScale(scaleX_, scaleY);
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformDirty_ = true;
    transformChanged();
}

void Node::setFlippedX(bool flipped) {
    flippedX_ = flipped;
    transformDirty_ = true;
    transformChanged();
}

// ---- look ---------------------------------------------------------------------------------

void Node::setVisible(bool visible) {
    visible_ = visible;
}
void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
}
void Node::setColor(const Color3B& color) {
    color_ = color;
}
void Node::setCascadeOpacityEnabled(bool enabled) {
    cascadeOpacity_ = enabled;
}
void Node::setCascadeColorEnabled(bool enabled) {
    cascadeColor_ = enabled;
}

uint8_t Node::getDisplayedOpacity() const {
    // The parent's flag decides, not this node's own, and the recursion stops at the first parent
    // that does not cascade. Integer division rounds down: 128 under a parent displayed at 128
    // gives 16384 / 255 = 64.
    if (parent_ && parent_->cascadeOpacity_) {
        return static_cast<uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255);
    }
    return opacity_;
}

Color3B Node::getDisplayedColor() const {
    if (parent_ && parent_->cascadeColor_) {
        Color3B p = parent_->getDisplayedColor();
        return {static_cast<uint8_t>(color_.r * p.r / 255), static_cast<uint8_t>(color_.g * p.g / 255),
                static_cast<uint8_t>(color_.b * p.b / 255)};
    }
    return color_;
}

void Node::setLocalZOrder(int z) {
    // Setting the same z again returns early, so the node keeps its place among siblings of equal
    // z.
    if (z == localZ_) {
        return;
    }
    localZ_ = z;
    orderOfArrival_ = ++s_nextOrderOfArrival;
    if (parent_) {
        parent_->childrenNeedSort_ = true;
    }
    markSceneGraphChanged();
}

// ---- tree ---------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    if (child) {
        // Keeps a z that was set on the child before it was added.
        addChild(child, child->localZ_);
    } else {
        // A null child is passed on so that the two-argument overload logs and refuses it.
        addChild(child, 0);
    }
}

void Node::addChild(Node* child, int z) {
    if (!child) {
        ENGINE_LOG_WARN("node", "addChild: null child refused");
        return;
    }
    // A loop in the tree would make every walk along parent_ inside it endless, so the check comes
    // before any link is changed.
    if (child == this || isDescendantOf(child)) {
        ENGINE_LOG_WARN("node", "addChild: a node cannot be its own descendant; refused");
        return;
    }
    if (child->parent_) {
        ENGINE_LOG_WARN("node", "addChild: the child already has a parent; refused");
        return;
    }
    insertChild(child, z);
    // The child is linked before it enters, so its onEnter() can already use getParent() and its
    // siblings.
    if (running_) {
        child->onEnter();
    }
}

void Node::addChild(Node* child, int z, int tag) {
    // The tag is set before the add so that onEnter() can see it. A child that already has a
    // parent will be refused, and so keeps its old tag.
    if (child && !child->parent_) {
        child->setTag(tag);
    }
    addChild(child, z);
}

void Node::addChild(Node* child, int z, const std::string& name) {
    if (child && !child->parent_) {
        child->setName(name);
    }
    addChild(child, z);
}

void Node::insertChild(Node* child, int z) {
    child->retain();
    child->parent_ = this;
    child->localZ_ = z;
    child->orderOfArrival_ = ++s_nextOrderOfArrival;
    // Equal or higher z needs no sort, since the new child also has the highest arrival number.
    // After children with z 0 and 5, adding 5 is already in order while adding 3 is not. A sort
    // already pending stays pending.
    if (!children_.empty() && z < children_.back()->localZ_) {
        childrenNeedSort_ = true;
    }
    children_.push_back(child);
    markSceneGraphChanged();
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenNeedSort_) {
        return;
    }
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZ_ != b->localZ_) {
            return a->localZ_ < b->localZ_;
        }
        // std::sort does not keep the order of equal elements, so the unique arrival number
        // settles ties and keeps the draw order the same from sort to sort.
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenNeedSort_ = false;
}

const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren()) {
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren()) {
        if (child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

bool Node::isDescendantOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->parent_) {
        if (n == ancestor) {
            return true;
        }
    }
    return false;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) {
        parent_->removeChild(this, cleanup);
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    // This check also serves the bulk removals: a child that an earlier sibling's exit hook has
    // already taken out is skipped when its turn comes.
    if (!child || child->parent_ != this) {
        return;
    }
    detachChild(child, cleanup);
}

// Needs a child whose parent_ is this node. Exit and cleanup run while the child is still linked,
// so its hooks can reach the parent. The search comes after them because an iterator taken earlier
// could be made invalid by a hook that changes children_.
void Node::detachChild(Node* child, bool cleanup) {
    if (child->running_) {
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // The exit hooks may have removed the child already.
    auto it = std::find(children_.begin(), children_.end(), child);
    // Stopping here also keeps the parent's single reference from being handed to the pool twice.
    if (it == children_.end()) {
        return;
    }
    children_.erase(it);
    child->parent_ = nullptr;
    markSceneGraphChanged();
    // The parent's reference goes to the pool: the child lives until the end of the pass.
    child->autorelease();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        detachChild(child, cleanup);
    }
}

void Node::removeChildrenByTag(int tag, bool cleanup) {
    // Matches are gathered first because each removal changes the list that getChildren() refers
    // to.
    std::vector<Node*> matches;
    for (Node* child : getChildren()) {
        if (child->tag_ == tag) {
            matches.push_back(child);
        }
    }
    for (Node* child : matches) {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        detachChild(child, cleanup);
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Takes a copy, since removeChild() erases from children_ and exit hooks may change it too.
    std::vector<Node*> all = getChildren();
    for (Node* child : all) {
        removeChild(child, cleanup);
    }
}

// ---- transforms ---------------------------------------------------------------------------

const AffineTransform& Node::getNodeToParentTransform() const {
    if (transformDirty_) {
        float sine = 0.0f, cosine = 1.0f;
        sinCosDegrees(rotation_, sine, cosine);
        // Clockwise rotation in a y-up space, applied after the scale.
        AffineTransform t;
        // At 90 degrees and scale 1 this gives a = 0, b = -1, c = 1, d = 0, so the local point (1,
        // 0) turns to (0, -1), which is clockwise with y up.
        t.a = cosine * scaleX_;
        t.b = -sine * scaleX_;
        t.c = sine * scaleY_;
        t.d = cosine * scaleY_;
        Vec2 anchor = getAnchorPointInPoints();
        // The translation is chosen so that the anchor lands exactly on the position. With
        // position (100, 50), anchor (20, 10) in points, scale 2 and no rotation, it is (60, 30),
        // and the anchor maps to (60 + 40, 30 + 20) = (100, 50).
        t.tx = position_.x - (t.a * anchor.x + t.c * anchor.y);
        t.ty = position_.y - (t.b * anchor.x + t.d * anchor.y);
        if (flippedX_ && mirrorsTransformWhenFlipped()) {
            // Mirror first: x -> width - x in the node's own space.
            AffineTransform mirror{-1.0f, 0.0f, 0.0f, 1.0f, contentSize_.width, 0.0f};
            // The right-hand factor acts first, so the flip happens before scale and rotation. In
            // a node 100 wide, x = 10 becomes 90, and the content rectangle maps onto itself,
            // which leaves the bounding box unchanged.
            t = t * mirror;
        }
        toParent_ = t;
        transformDirty_ = false;
    }
    return toParent_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) {
        // Each ancestor is multiplied on the left so that it applies after the transforms below
        // it. The product is not cached, so every call walks to the root.
        t = p->getNodeToParentTransform() * t;
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
    // The anchor is taken off after the conversion, so the world point where the node's anchor
    // sits comes out as (0, 0). convertToWorldSpaceAR() adds it back before converting.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0.0f, 0.0f, contentSize_.width, contentSize_.height));
}

Rect Node::getWorldBoundingBox() const {
    Rect box = getBoundingBox();
    // This boxes a box, so it can be larger than the node's real outline: a 10 by 10 node turned
    // 45 degrees inside a parent turned back by 45 gives about 20 by 20.
    return parent_ ? parent_->getNodeToWorldTransform().applyToRect(box) : box;
}

// ---- life ---------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the hooks below run, so a child added or a timer started from a child's onEnter()
    // sees this node as running.
    running_ = true;
    markSceneGraphChanged();
    // A node paused by pause() stays paused when it enters; resume() starts its work later.
    if (!paused_) {
        scheduler().resumeTarget(this);
        actionManager().resumeTarget(this);
    }
    std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        // The loop runs over a copy, and an earlier child's onEnter() may have removed this one or
        // already made it enter, so both conditions are checked again.
        if (child->parent_ == this && !child->running_) {
            child->onEnter();
        }
    }
}

void Node::onExit() {
    // Timers and actions are paused, not dropped, so a node removed without cleanup picks them up
    // again when it next enters. paused_ is left alone, which keeps an explicit pause() across the
    // exit.
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
    running_ = false;
    markSceneGraphChanged();
    std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        if (child->parent_ == this && child->running_) {
            child->onExit();
        }
    }
}

void Node::cleanup() {
    // This node's own work stops before its children are cleaned up. The walk goes through the
    // virtual cleanup(), so overrides in the subtree run as well.
    stopNodeBoundWork();
    std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        child->cleanup();
    }
}

void Node::stopNodeBoundWork() {
    // The count changes before anything is removed, so a posted task that compares it already sees
    // itself as stale.
    ++cleanupCount_;
    actionManager().removeAllActionsFromTarget(this);
    scheduler().unscheduleAllForTarget(this);
    eventDispatcher().removeEventListenersForTarget(this);
}

// ---- scheduling ---------------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    // The last argument starts the entry paused when the node is outside the running scene or
    // paused; onEnter() or resume() then lets it go. The lambda calls the virtual update(), so a
    // subclass override is what runs.
    scheduler().scheduleUpdate(
        this, priority, [this](float dt) { update(dt); }, !running_ || paused_);
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::update(float dt) {
    (void)dt;
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler().schedule(std::move(callback), this, interval, repeat, delay, !running_ || paused_, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::kRepeatForever, 0.0f, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // A repeat of 0 means no further calls after the first, so the interval of 0 is never waited
    // for.
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    scheduler().unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(key, this);
}

void Node::pause() {
    paused_ = true;
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
}

void Node::resume() {
    paused_ = false;
    // Outside the running scene only the flag is cleared, and onEnter() resumes the work once the
    // node joins.
    if (running_) {
        scheduler().resumeTarget(this);
        actionManager().resumeTarget(this);
    }
}

// ---- actions ------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        ENGINE_LOG_WARN("node", "runAction: null action refused");
        return nullptr;
    }
    // Uses the same paused rule as the timers, so an action given to a node before it is added
    // waits for onEnter().
    return actionManager().addAction(action, this, !running_ || paused_);
}

void Node::stopAllActions() {
    actionManager().removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    actionManager().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actionManager().removeActionByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return actionManager().getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return actionManager().getNumberOfRunningActionsInTarget(this);
}

// ---- drawing ------------------------------------------------------------------------------

void Node::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    (void)renderer;
    (void)nodeToWorld;
}

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!visible_) {
        // Returning here skips the children too, so hiding a node hides its whole subtree without
        // changing their own flags.
        return;
    }
    AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    // Both loops read children_ directly and need it sorted: the first stops at the first z that
    // is not negative, and the second carries on from the same index. With z values -1, 0 and 2
    // the order is -1, this node, 0, 2.
    sortChildrenIfNeeded();
    size_t i = 0;
    // Children behind the node, the node, then the children in front.
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i) {
        children_[i]->visit(renderer, toWorld);
    }
    draw(renderer, toWorld);
    for (; i < children_.size(); ++i) {
        children_[i]->visit(renderer, toWorld);
    }
}

// ---- dump ---------------------------------------------------------------------------------

std::string Node::getTypeName() const {
    int status = 0;
    // typeid on a polymorphic object gives its real class, not Node. The demangler allocates the
    // text with malloc, so it is copied into a string and then freed; if demangling fails, the raw
    // name is used and freeing null does nothing.
    char* plain = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && plain) ? plain : typeid(*this).name();
    std::free(plain);
    return name;
}

void Node::describe(NodeDescription& d) const {
    d.add("type", getTypeName());
    d.add("name", name_);
    d.add("tag", tag_);
    d.add("z", localZ_);
    d.add("position", std::vector<double>{position_.x, position_.y});
    d.add("anchor", std::vector<double>{anchor_.x, anchor_.y});
    d.add("size", std::vector<double>{contentSize_.width, contentSize_.height});
    d.add("scale", std::vector<double>{scaleX_, scaleY_});
    d.add("rotation", rotation_);
    d.add("visible", visible_);
    // Opacity and colour are dumped as stored on this node, not as displayed under a cascading
    // parent.
    d.add("opacity", static_cast<int>(opacity_));
    d.add("color", std::vector<double>{static_cast<double>(color_.r), static_cast<double>(color_.g),
                                       static_cast<double>(color_.b)});
    // Unlike the position above, which is relative to the parent, the box includes every
    // ancestor's transform, so it changes when an ancestor moves.
    Rect box = getWorldBoundingBox();
    d.add("box", std::vector<double>{box.origin.x, box.origin.y, box.size.width, box.size.height});
}

} // namespace engine
