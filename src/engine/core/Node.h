#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class NodeDescription;
class Renderer;
class Scheduler;

/// The element of the scene graph: a transform (position, anchor, size, scale, rotation), a look
/// (visible, opacity, colour) and an ordered list of children it owns.
///
/// Geometry is in points. A child's position is measured from its parent's lower-left corner (not
/// from the parent's anchor). Rotation is in degrees, clockwise positive. The anchor is a fraction of
/// the content size: the point of the node that sits at its position (a plain node's is (0, 0)).
///
/// Ownership: a parent retains each child. Removal hands the child's reference to the autorelease
/// pool, so a node removed inside its own call-back stays valid until the end of the pass.
///
/// Life: `onEnter()` runs when the node joins the running scene. The base enters every child first,
/// so code a subclass runs after calling `Node::onEnter()` sees all its descendants running.
/// `onExit()` is the mirror: a subclass does its work and then calls `Node::onExit()`, which exits
/// the children, so exit runs parent first. `cleanup()` stops the node's actions, timers, node-bound
/// posted tasks and listeners, for the whole subtree. Timers and actions started on a node that is
/// not running wait until it enters.
///
/// Everything here is main-thread only.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// A plain node, autoreleased; null when init() fails.
    static Node* create();
    /// Returns false when the node cannot be used; create() then destroys it and returns null.
    virtual bool init();

    // ---- geometry -------------------------------------------------------------------------
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    /// Fraction of the content size (0..1 on each axis, values outside allowed).
    void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return anchor_; }
    /// The anchor in points: anchor × content size.
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    /// Uniform scale; getScale() returns the X scale.
    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// Degrees, clockwise positive.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    /// Mirrors the node (and its subtree) left to right about the middle of its content rectangle,
    /// without touching the scale or the bounding box. Sprites may override to flip their picture.
    virtual void setFlippedX(bool flipped);
    bool isFlippedX() const { return flippedX_; }

    // ---- look -----------------------------------------------------------------------------
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    /// 0..255; affects only this node unless its parent cascades opacity.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    /// White is untinted.
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    /// When enabled, the children's displayed opacity / colour are multiplied by this node's
    /// displayed values. Off by default: a child of a half-transparent layer draws opaque.
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    /// The opacity / colour drawn: own value, multiplied by the parent's displayed value when the
    /// parent cascades.
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;

    // ---- identity -------------------------------------------------------------------------
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    /// Changing the z re-sorts the parent's children and puts this node last among equal z.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }

    // ---- tree -----------------------------------------------------------------------------
    /// Adds and retains `child`. Refused (logged) for null, for this node itself, and for a child
    /// that already has a parent. The child enters at once when this node is running.
    void addChild(Node* child);
    void addChild(Node* child, int z);
    void addChild(Node* child, int z, int tag);
    void addChild(Node* child, int z, const std::string& name);
    /// The first child (in draw order) with this tag / name, or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    /// Children in draw order (z ascending, equal z in adding order). Iterate over a copy when the
    /// loop may change the tree.
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    /// The children that are of type T (or derived from it), in draw order.
    template <class T> std::vector<T*> getChildrenOfType() const {
        std::vector<T*> found;
        for (Node* child : getChildren()) {
            if (T* typed = dynamic_cast<T*>(child)) {
                found.push_back(typed);
            }
        }
        return found;
    }
    /// With cleanup. No-op without a parent.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    /// Exits the child when running, cleans it up when asked, and drops it. Unknown child: no-op.
    void removeChild(Node* child, bool cleanup = true);
    /// Removes the first child with the tag.
    void removeChildByTag(int tag, bool cleanup = true);
    /// Removes every child with the tag.
    void removeChildrenByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    /// True when `ancestor` is this node or one of its parents.
    bool isDescendantOf(const Node* ancestor) const;

    // ---- transforms -----------------------------------------------------------------------
    /// Maps this node's local points (origin at its lower-left corner) into its parent's space.
    const AffineTransform& getNodeToParentTransform() const;
    /// Through every ancestor, up to the root (the scene, which sits at the window's origin).
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    /// Like the above, but node points are relative to the anchor point.
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
    /// The axis-aligned box of the transformed content rectangle, in the parent's space.
    Rect getBoundingBox() const;
    /// The same box in window points.
    Rect getWorldBoundingBox() const;

    // ---- life -----------------------------------------------------------------------------
    virtual void onEnter();
    virtual void onExit();
    /// Stops actions, timers, node-bound posted tasks and listeners of this node and its subtree.
    virtual void cleanup();
    /// True while the node is part of the running scene.
    bool isRunning() const { return running_; }
    /// Incremented by every cleanup(); node-bound posted tasks compare it to drop stale work.
    unsigned getCleanupCount() const { return cleanupCount_; }

    // ---- scheduling -----------------------------------------------------------------------
    /// Calls update(dt) every pass at priority 0 (lower priorities run first).
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    /// dt in seconds (exactly 1/60 in the fixed-step loop).
    virtual void update(float dt);
    /// A timer under `key` (unique per node): first fire after `delay` s, then every `interval` s,
    /// `repeat` more times (so repeat + 1 calls; Scheduler::kRepeatForever for no end). Interval 0
    /// fires every pass. Scheduling a key again replaces that timer.
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    /// Repeats forever every `interval` s.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    /// Fires once after `delay` s.
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    /// Drops every timer and the per-pass update of this node.
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    /// Stops this node's own update, timers, actions and listeners (children are not paused).
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // ---- actions (kept by the Director's ActionManager) ------------------------------------
    /// Runs `action` on this node and returns it (null when refused). It takes its first step at
    /// the next action phase, or when the node enters if it is not running yet.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // ---- drawing --------------------------------------------------------------------------
    /// Draws this node alone; the base draws nothing. Emit triangles through
    /// Renderer::drawTriangles using getDisplayedOpacity() / getDisplayedColor().
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);
    /// Draws the subtree: nothing when invisible; else children with z < 0, this node, then the
    /// children with z >= 0. `parentToWorld` is the parent's node-to-world transform.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);

    // ---- dump -----------------------------------------------------------------------------
    /// Adds this node's fields for the tree dump: type, name, tag, z, position, anchor, size, scale,
    /// rotation, visible, opacity, color, box (window points). Subclasses add theirs after calling
    /// the base (labels `text`, sprites the picture or frame name).
    virtual void describe(NodeDescription& description) const;
    /// The demangled class name of this object ("engine::Node", "StageScene").
    std::string getTypeName() const;

    /// Bumped whenever any node's children or z order change anywhere; the event dispatcher keeps
    /// its touch order until it moves.
    static uint64_t sceneGraphVersion() { return s_sceneGraphVersion; }
    static void markSceneGraphChanged() { ++s_sceneGraphVersion; }

protected:
    Node();
    ~Node() override;

    /// The subsystems of the current Director (it is made on first use).
    Scheduler& scheduler() const;
    ActionManager& actionManager() const;
    EventDispatcher& eventDispatcher() const;

    /// Called after a transform value changed (subclasses caching vertices may override).
    virtual void transformChanged() {}
    /// Whether flip X mirrors the transform (and so the children). A subclass that mirrors only its
    /// own drawing returns false and does the mirroring in draw().
    virtual bool mirrorsTransformWhenFlipped() const { return true; }

private:
    void insertChild(Node* child, int z);
    void sortChildrenIfNeeded() const;
    void detachChild(Node* child, bool cleanup);
    void stopNodeBoundWork();

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    bool flippedX_ = false;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_ = Color3B::white();
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    int tag_ = kInvalidTag;
    std::string name_;
    int localZ_ = 0;
    uint64_t orderOfArrival_ = 0;

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenNeedSort_ = false;

    mutable AffineTransform toParent_;
    mutable bool transformDirty_ = true;

    bool running_ = false;
    bool paused_ = false;
    unsigned cleanupCount_ = 0;

    static uint64_t s_sceneGraphVersion;
    static uint64_t s_nextOrderOfArrival;
};

} // namespace engine
