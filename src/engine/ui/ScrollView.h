#pragma once

#include "engine/core/Geometry.h"
#include "engine/ui/ScrollViewDelegate.h"
#include "engine/ui/Widget.h"

#include <vector>

namespace engine {

class EventCustom;
class EventListenerCustom;

/// A clipped window onto a larger container node that the user drags and, when its zoom limits
/// allow, pinches or wheels to zoom.
///
/// Geometry: the view's content size is the view size (points); the container sits inside with its
/// lower-left corner at the content offset and is scaled by the zoom scale. Offsets are bounded so
/// the content covers the view; content smaller than the view is pinned to the top (and left).
///
/// Touches: a drag beyond kTakeOverDistance points along a scrollable axis moves the content; a
/// widget inside the view that began the touch hears CANCELED at that moment. Past the bounds the
/// content follows at half rate and springs back after release; inertia may carry it on. Two
/// touches pinch-zoom about their centre. The wheel (engine scroll event) zooms about the cursor by
/// kWheelZoomFactor per notch when the limits allow zooming, and scrolls otherwise.
///
/// Bounce, inertia and animated offsets run on the scheduler's internal tick, which the Director's
/// global pause does not stop. Touch-enabled off: no scrolling and no touches for the children.
class ScrollView : public Widget {
public:
    enum class Direction { NONE, HORIZONTAL, VERTICAL, BOTH };

    /// Points a touch must travel along a scrollable axis before the view takes it over.
    static constexpr float kTakeOverDistance = 8.0f;
    /// Zoom factor per wheel notch.
    static constexpr float kWheelZoomFactor = 1.1f;
    /// Points scrolled per wheel notch when the view cannot zoom.
    static constexpr float kWheelScrollStep = 40.0f;
    /// Seconds of the spring back after a drag past the bounds, and of an animated offset.
    static constexpr float kBounceSeconds = 0.2f;
    /// Inertia keeps this fraction of its speed each tick and stops under kInertiaMinSpeed points.
    static constexpr float kInertiaDecay = 0.9f;
    static constexpr float kInertiaMinSpeed = 0.5f;

    /// `container` may be null (an empty node is made). The view owns (retains) the container.
    static ScrollView* create(Size viewSize, Node* container = nullptr);
    bool initWithViewSize(Size viewSize, Node* container);

    void onEnter() override;
    void onExit() override;

    /// The view size; same as setViewSize.
    void setContentSize(const Size& size) override;
    void setViewSize(Size size) { setContentSize(size); }
    Size getViewSize() const { return getContentSize(); }

    Node* getContainer() const { return container_; }
    /// Sets the container's (unscaled) size and opens it with its top at the view's top.
    void setContainerSize(Size size);
    Size getContainerSize() const;

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    void setInertiaEnabled(bool enabled) { inertiaEnabled_ = enabled; }
    bool isInertiaEnabled() const { return inertiaEnabled_; }
    /// Clipping of drawing and of children's touches to the view; on by default.
    void setClippingToBounds(bool clipping) { clipping_ = clipping; }
    bool isClippingToBounds() const { return clipping_; }
    /// A solid colour behind the content; alpha 0 (the default) draws none.
    void setBackgroundColor(Color4B color) { background_ = color; }

    /// The container's lower-left corner in view points.
    Vec2 getContentOffset() const;
    /// Animated: eases there over kBounceSeconds on the internal tick. Clamped to the bounds.
    void setContentOffset(Vec2 offset, bool animated = false);
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    /// Puts the container at `offset` at once, even past the bounds (so content smaller than the
    /// view can open centred on a point of it); it stays there until a touch ends or a zoom, after
    /// which the bounds hold again as usual.
    void setContentOffsetUnbounded(Vec2 offset);
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    float getZoomScale() const;
    /// Zooms about the view's centre; the scale is clamped to the limits first.
    void setZoomScale(float scale);
    /// Zooms keeping the content point under `worldPoint` (window points) where it is.
    void zoomAroundPoint(float scale, Vec2 worldPoint);
    /// Limits of the zoom (1 and 1 by default: no zoom). A minimum above the maximum swaps them.
    void setMinScale(float scale);
    void setMaxScale(float scale);
    float getMinScale() const { return minScale_; }
    float getMaxScale() const { return maxScale_; }

    /// Not owned; null removes it.
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    /// True once the current touch has moved far enough to scroll.
    bool isDragging() const { return dragging_; }
    /// True while a bounce, inertia or animated offset is running.
    bool isAnimating() const { return animating_ || inertia_; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    bool clipsChildren() const override { return clipping_; }
    bool allowsChildTouches() const override { return isTouchEnabled(); }
    bool interceptsChildTouches() const override { return true; }
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

protected:
    ScrollView();
    ~ScrollView() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    /// Runs after every content move, before the delegate hears of it (table views lay out here).
    virtual void onContentOffsetChanged() {}
    void notifyScrolled();
    void notifyZoomed();

private:
    struct TrackedTouch {
        int id;
        Vec2 location;
    };

    // Touch handling shared by the view's own listener and intercepted children's touches.
    bool beginTracking(Touch* touch, Widget* child);
    void moveTracking(Touch* touch);
    void endTracking(Touch* touch);
    TrackedTouch* findTouch(int id);
    void startPinch();
    void updatePinch();
    void dragBy(Vec2 delta);

    void tick(float dt);
    void stopAnimations();
    void startBounceIfNeeded();
    Vec2 clampedOffset(Vec2 offset) const;
    bool isOutOfBounds() const;
    void applyOffset(Vec2 offset);
    void applyScale(float scale);
    float clampScale(float scale) const;
    void onWheel(EventCustom* event);

    Node* container_ = nullptr; // retained as a child
    ScrollViewDelegate* delegate_ = nullptr;
    RefPtr<EventListenerCustom> wheelListener_;
    Direction direction_ = Direction::BOTH;
    bool bounceable_ = true;
    bool inertiaEnabled_ = true;
    bool clipping_ = true;
    Color4B background_{0, 0, 0, 0};
    float minScale_ = 1.0f;
    float maxScale_ = 1.0f;

    std::vector<TrackedTouch> touches_;
    WeakPtr<Widget> pressedChild_;
    Vec2 dragStart_;
    bool dragging_ = false;
    bool pinching_ = false;
    float pinchStartDistance_ = 0.0f;
    float pinchStartScale_ = 1.0f;
    Vec2 pinchContentPoint_;
    Vec2 velocity_;

    bool tickScheduled_ = false;
    bool inertia_ = false;
    bool animating_ = false;
    Vec2 animationFrom_;
    Vec2 animationTo_;
    float animationSeconds_ = 0.0f;
    float animationElapsed_ = 0.0f;
};

} // namespace engine
