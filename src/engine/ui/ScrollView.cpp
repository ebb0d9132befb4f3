/*
 * Moves and scales one container node inside a view in response to touches, the wheel and setters.
 * Touches come from the view's own handlers or from a child widget through interceptTouchEvent,
 * and both lead to beginTracking, moveTracking and endTracking. The offset is the container's
 * position and the zoom its scale, so neither is stored a second time. Release can start a bounce
 * or inertia, which tick advances between onEnter and onExit; a new touch or a direct offset
 * change stops them first. Dragging, zooming and animation report their offset changes through
 * notifyScrolled.
 */
#include "engine/ui/ScrollView.h"

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/Log.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"
#include "engine/ui/UiDrawing.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr const char* kLogTag = "ui";

bool scrollsX(ScrollView::Direction d) {
    return d == ScrollView::Direction::HORIZONTAL || d == ScrollView::Direction::BOTH;
}
bool scrollsY(ScrollView::Direction d) {
    return d == ScrollView::Direction::VERTICAL || d == ScrollView::Direction::BOTH;
}

} // namespace

ScrollView* ScrollView::create(Size viewSize, Node* container) {
    auto* view = new ScrollView();
    return finishCreate(view, view->initWithViewSize(viewSize, container));
}

ScrollView::ScrollView() = default;
ScrollView::~ScrollView() = default;

bool ScrollView::initWithViewSize(Size viewSize, Node* container) {
    if (!Widget::init()) {
        return false;
    }
    if (!container) {
        container = Node::create();
    }
    container_ = container;
    // With this anchor the container's position is its lower-left corner in the view, as the
    // bounds below assume.
    container_->setAnchorPoint({0.0f, 0.0f});
    addChild(container_);
    Node::setContentSize(viewSize);
    wheelListener_ = RefPtr<EventListenerCustom>(
        EventListenerCustom::create(Director::kScrollEvent, [this](EventCustom* event) { onWheel(event); }));
    eventDispatcher().addEventListenerWithSceneGraphPriority(wheelListener_.get(), this);
    applyOffset({0.0f, viewSize.height - container_->getContentSize().height});
    return true;
}

void ScrollView::onEnter() {
    if (wheelListener_ && !wheelListener_->isRegistered()) {
        eventDispatcher().addEventListenerWithSceneGraphPriority(wheelListener_.get(), this);
    }
    Widget::onEnter();
    // The internal tick keeps bounce and inertia going while the Director is globally paused.
    scheduler().scheduleInternalTick(
        this, [this](float dt) { tick(dt); }, false);
    tickScheduled_ = true;
}

void ScrollView::onExit() {
    if (tickScheduled_) {
        scheduler().unscheduleInternalTick(this);
        tickScheduled_ = false;
    }
    // Touches and animations are dropped, so a view that enters again starts idle, with no finger
    // stuck as held.
    touches_.clear();
    dragging_ = pinching_ = false;
    stopAnimations();
    Widget::onExit();
}

void ScrollView::setContentSize(const Size& size) {
    Node::setContentSize(size);
    if (container_) {
        // A new view size shifts the bounds, so the offset is clamped again; the delegate is not
        // told.
        applyOffset(clampedOffset(getContentOffset()));
    }
}

void ScrollView::setContainerSize(Size size) {
    container_->setContentSize(size);
    stopAnimations();
    // Open with the content's top at the view's top.
    applyOffset(clampedOffset({0.0f, getViewSize().height - size.height * getZoomScale()}));
    notifyScrolled();
}

Size ScrollView::getContainerSize() const {
    return container_->getContentSize();
}

// Offsets and bounds

Vec2 ScrollView::getContentOffset() const {
    return container_->getPosition();
}

// The offset that shows the content's right and top edges. A view 100 high with content 300 high
// gives y = -200; content 60 high gives 40, which puts its top at the view's top. Content narrower
// than the view gives x = 0, so it stays at the left.
Vec2 ScrollView::minContainerOffset() const {
    Size view = getViewSize();
    Size inner = container_->getContentSize() * getZoomScale();
    return {std::min(0.0f, view.width - inner.width), view.height - inner.height};
}

Vec2 ScrollView::maxContainerOffset() const {
    Vec2 low = minContainerOffset();
    // Content lower than the view stays pinned to the top: min and max meet.
    return {0.0f, std::max(0.0f, low.y)};
}

// std::clamp needs low <= high; it holds because x runs from at most 0 up to 0, and high.y is
// never below low.y.
Vec2 ScrollView::clampedOffset(Vec2 offset) const {
    Vec2 low = minContainerOffset();
    Vec2 high = maxContainerOffset();
    return {std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)};
}

bool ScrollView::isOutOfBounds() const {
    return clampedOffset(getContentOffset()) != getContentOffset();
}

void ScrollView::applyOffset(Vec2 offset) {
    container_->setPosition(offset);
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kBounceSeconds);
        return;
    }
    stopAnimations();
    Vec2 target = clampedOffset(offset);
    if (target == getContentOffset()) {
        return;
    }
    applyOffset(target);
    notifyScrolled();
}

// May leave the content out of bounds; nothing here pulls it back until a later clamp or the
// bounce at the end of a touch.
void ScrollView::setContentOffsetUnbounded(Vec2 offset) {
    stopAnimations();
    if (offset == getContentOffset()) {
        return;
    }
    applyOffset(offset);
    notifyScrolled();
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    stopAnimations();
    // Written as a negation so that NaN also takes the immediate path; tick divides by this
    // duration, so it must be above zero.
    if (!(seconds > 0.0f)) {
        setContentOffset(offset, false);
        return;
    }
    animationFrom_ = getContentOffset();
    animationTo_ = clampedOffset(offset);
    animationSeconds_ = seconds;
    animationElapsed_ = 0.0f;
    animating_ = true;
}

void ScrollView::notifyScrolled() {
    RefPtr<ScrollView> keepAlive(this);
    onContentOffsetChanged();
    if (delegate_) {
        delegate_->scrollViewDidScroll(this);
    }
}

void ScrollView::notifyZoomed() {
    if (delegate_) {
        RefPtr<ScrollView> keepAlive(this);
        delegate_->scrollViewDidZoom(this);
    }
}

// Zoom

float ScrollView::getZoomScale() const {
    return container_->getScaleX();
}

float ScrollView::clampScale(float scale) const {
    // std::clamp would hand NaN back unchanged, because comparisons with NaN are false.
    if (std::isnan(scale)) {
        return minScale_;
    }
    return std::clamp(scale, minScale_, maxScale_);
}

void ScrollView::applyScale(float scale) {
    container_->setScale(scale);
}

void ScrollView::setZoomScale(float scale) {
    Size view = getViewSize();
    zoomAroundPoint(scale, convertToWorldSpace({view.width * 0.5f, view.height * 0.5f}));
}

void ScrollView::zoomAroundPoint(float scale, Vec2 worldPoint) {
    float target = clampScale(scale);
    float current = getZoomScale();
    if (target == current) {
        return;
    }
    // The content point under worldPoint is found at the old scale and put back there at the new
    // one. With offset x -100, zoom 1 and view x 200, the content x is 300; at zoom 2 the offset
    // becomes 200 - 600 = -400. Clamping may shift it near an edge.
    Vec2 viewPoint = convertToNodeSpace(worldPoint);
    Vec2 contentPoint = (viewPoint - getContentOffset()) / current;
    applyScale(target);
    applyOffset(clampedOffset(viewPoint - contentPoint * target));
    notifyZoomed();
    notifyScrolled();
}

void ScrollView::setMinScale(float scale) {
    minScale_ = scale;
    // A minimum above the maximum swaps the two: with maximum 1, setting minimum 2 gives a range
    // of 1 to 2.
    if (minScale_ > maxScale_) {
        ENGINE_LOG_WARN(kLogTag, "scroll view: minimum zoom %g above maximum %g; swapped", minScale_,
                        maxScale_);
        std::swap(minScale_, maxScale_);
    }
    // Passing the current zoom brings it into the new range around the view's centre, and does
    // nothing if it already fits.
    zoomAroundPoint(getZoomScale(),
                    convertToWorldSpace({getViewSize().width * 0.5f, getViewSize().height * 0.5f}));
}

void ScrollView::setMaxScale(float scale) {
    maxScale_ = scale;
    if (minScale_ > maxScale_) {
        ENGINE_LOG_WARN(kLogTag, "scroll view: minimum zoom %g above maximum %g; swapped", minScale_,
                        maxScale_);
        std::swap(minScale_, maxScale_);
    }
    zoomAroundPoint(getZoomScale(),
                    convertToWorldSpace({getViewSize().width * 0.5f, getViewSize().height * 0.5f}));
}

void ScrollView::onWheel(EventCustom* event) {
    const auto* data = static_cast<const ScrollData*>(event->getUserData());
    if (!data || data->dy == 0.0f || !isTouchAcceptable(data->location)) {
        return;
    }
    // With a zoom range the wheel zooms instead of scrolling. The factor is raised to dy, so equal
    // turns up and down cancel out away from the limits.
    if (minScale_ < maxScale_) {
        zoomAroundPoint(getZoomScale() * std::pow(kWheelZoomFactor, data->dy), data->location);
        return;
    }
    stopAnimations();
    Vec2 step{scrollsX(direction_) && !scrollsY(direction_) ? data->dy * kWheelScrollStep : 0.0f,
              scrollsY(direction_) ? -data->dy * kWheelScrollStep : 0.0f};
    Vec2 target = clampedOffset(getContentOffset() + step);
    if (target != getContentOffset()) {
        applyOffset(target);
        notifyScrolled();
    }
}

// Touches

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    (void)event;
    if (!isTouchAcceptable(touch->getLocation())) {
        return false;
    }
    return beginTracking(touch, nullptr);
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    (void)event;
    moveTracking(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    (void)event;
    endTracking(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    (void)event;
    endTracking(touch);
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    switch (type) {
    case TouchEventType::BEGAN:
        // Only the start is checked; later events are matched by touch id, so turning touch off in
        // mid-drag still lets the drag finish.
        if (isTouchEnabled()) {
            beginTracking(touch, sender);
        }
        break;
    case TouchEventType::MOVED:
        moveTracking(touch);
        break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        endTracking(touch);
        break;
    }
}

ScrollView::TrackedTouch* ScrollView::findTouch(int id) {
    for (TrackedTouch& tracked : touches_) {
        if (tracked.id == id) {
            return &tracked;
        }
    }
    return nullptr;
}

bool ScrollView::beginTracking(Touch* touch, Widget* child) {
    // At most two fingers are followed, and one already known is refused, so a pinch can rely on
    // touches_[0] and touches_[1].
    if (findTouch(touch->getID()) || touches_.size() >= 2) {
        return false;
    }
    stopAnimations();
    touches_.push_back({touch->getID(), touch->getLocation()});
    if (touches_.size() == 1) {
        // Held weakly, since the child may be destroyed during the touch; null when the view took
        // the touch itself.
        pressedChild_ = WeakPtr<Widget>(child);
        dragStart_ = touch->getLocation();
        dragging_ = false;
        velocity_ = {};
    } else if (minScale_ < maxScale_) {
        startPinch();
    }
    return true;
}

void ScrollView::startPinch() {
    pinching_ = true;
    // Marked as dragging so the finger left after the pinch scrolls at once, without passing the
    // take-over distance again.
    dragging_ = true;
    if (Widget* child = pressedChild_.get()) {
        child->cancelPress();
    }
    Vec2 a = convertToNodeSpace(touches_[0].location);
    Vec2 b = convertToNodeSpace(touches_[1].location);
    // At least 1, because updatePinch divides by it and two fingers can start on the same point.
    pinchStartDistance_ = std::max(1.0f, a.distance(b));
    pinchStartScale_ = getZoomScale();
    pinchContentPoint_ = ((a + b) * 0.5f - getContentOffset()) / getZoomScale();
}

void ScrollView::updatePinch() {
    Vec2 a = convertToNodeSpace(touches_[0].location);
    Vec2 b = convertToNodeSpace(touches_[1].location);
    Vec2 middle = (a + b) * 0.5f;
    // Measured against the pinch's start, not the last event, so rounding does not build up:
    // fingers going from 100 to 150 apart at start zoom 2 give 3 before clamping.
    float scale = clampScale(pinchStartScale_ * a.distance(b) / pinchStartDistance_);
    bool zoomed = scale != getZoomScale();
    applyScale(scale);
    // The content point first under the fingers' centre stays under it.
    Vec2 offset = clampedOffset(middle - pinchContentPoint_ * scale);
    bool moved = offset != getContentOffset();
    applyOffset(offset);
    if (zoomed) {
        notifyZoomed();
    }
    if (moved || zoomed) {
        notifyScrolled();
    }
}

void ScrollView::moveTracking(Touch* touch) {
    TrackedTouch* tracked = findTouch(touch->getID());
    if (!tracked) {
        return;
    }
    RefPtr<ScrollView> keepAlive(this);
    Vec2 previous = tracked->location;
    tracked->location = touch->getLocation();
    if (pinching_ && touches_.size() == 2) {
        updatePinch();
        return;
    }
    if (!dragging_) {
        // Travel counts only along axes that scroll, so a sideways move in a vertical view leaves
        // the child's tap alone.
        Vec2 travelled = touch->getLocation() - dragStart_;
        float along = std::max(scrollsX(direction_) ? std::fabs(travelled.x) : 0.0f,
                               scrollsY(direction_) ? std::fabs(travelled.y) : 0.0f);
        if (along <= kTakeOverDistance) {
            return;
        }
        dragging_ = true;
        // From here the drag is ours: the widget that began the touch must not count it as a tap.
        if (Widget* child = pressedChild_.get()) {
            child->cancelPress();
        }
    }
    // Touch locations are in world points while the offset is in the view's own units, so the step
    // is divided by the view's scale.
    float scale = getScale() != 0.0f ? getScale() : 1.0f;
    dragBy((touch->getLocation() - previous) / scale);
}

void ScrollView::dragBy(Vec2 delta) {
    delta = {scrollsX(direction_) ? delta.x : 0.0f, scrollsY(direction_) ? delta.y : 0.0f};
    if (delta == Vec2()) {
        return;
    }
    Vec2 offset = getContentOffset();
    Vec2 low = minContainerOffset();
    Vec2 high = maxContainerOffset();
    // With an upper bound of 0, offset -4 and a step of 10, the raw result 6 is past the edge:
    // with bounce the content goes to -4 + 5 = 1, without it to 0.
    auto step = [this](float current, float d, float lo, float hi) {
        float next = current + d;
        if (next >= lo && next <= hi) {
            return next;
        }
        // Past the bounds the content follows at half rate, or not at all without bounce.
        return bounceable_ ? current + d * 0.5f : std::clamp(next, lo, hi);
    };
    Vec2 next{step(offset.x, delta.x, low.x, high.x), step(offset.y, delta.y, low.y, high.y)};
    // The velocity is the offset change of the last drag event, and tick adds it once per call
    // without using dt.
    velocity_ = next - offset;
    if (next != offset) {
        applyOffset(next);
        notifyScrolled();
    }
}

void ScrollView::endTracking(Touch* touch) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [touch](const TrackedTouch& t) { return t.id == touch->getID(); });
    if (it == touches_.end()) {
        return;
    }
    touches_.erase(it);
    if (pinching_) {
        pinching_ = false;
        if (!touches_.empty()) {
            // The remaining finger keeps dragging from where it is.
            dragStart_ = touches_[0].location;
            velocity_ = {};
            return;
        }
    }
    if (!touches_.empty()) {
        return;
    }
    bool wasDragging = dragging_;
    dragging_ = false;
    pressedChild_.reset();
    // Bounce comes before inertia: content past an edge returns, and a throw starts only from
    // inside the bounds.
    if (isOutOfBounds()) {
        startBounceIfNeeded();
    } else if (wasDragging && inertiaEnabled_ && velocity_.length() > kInertiaMinSpeed) {
        inertia_ = true;
    }
}

// Bounce, inertia and animated offsets

void ScrollView::stopAnimations() {
    inertia_ = false;
    animating_ = false;
}

void ScrollView::startBounceIfNeeded() {
    if (isOutOfBounds()) {
        setContentOffsetInDuration(clampedOffset(getContentOffset()), kBounceSeconds);
    }
}

void ScrollView::tick(float dt) {
    if (inertia_) {
        Vec2 next = getContentOffset() + velocity_;
        Vec2 bounded = clampedOffset(next);
        velocity_ = velocity_ * kInertiaDecay;
        if (bounded != next || velocity_.length() < kInertiaMinSpeed) {
            inertia_ = false;
        }
        if (bounded != getContentOffset()) {
            applyOffset(bounded);
            notifyScrolled();
        }
    }
    if (animating_) {
        animationElapsed_ += dt;
        float t = std::min(1.0f, animationElapsed_ / animationSeconds_);
        // Eases out: halfway through the time, t = 0.5 gives 1 - 0.25 = 0.75 of the way, and t = 1
        // lands on the target.
        float eased = 1.0f - (1.0f - t) * (1.0f - t);
        // Cleared before the notification, so an animation started by the delegate is not switched
        // off afterwards.
        if (t >= 1.0f) {
            animating_ = false;
        }
        applyOffset(animationFrom_ + (animationTo_ - animationFrom_) * eased);
        notifyScrolled();
    }
}

// Drawing

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!clipping_ || !isVisible()) {
        Widget::visit(renderer, parentToWorld);
        return;
    }
    // The view's own transform is multiplied in because the caller passes only the parent's; the
    // pop below must match this push.
    renderer.pushClipRect(UiDrawing::worldRect(parentToWorld * getNodeToParentTransform(), getViewSize()));
    Widget::visit(renderer, parentToWorld);
    renderer.popClipRect();
}

void ScrollView::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (background_.a != 0) {
        UiDrawing::fillRect(renderer, nodeToWorld, getViewSize(), background_, getDisplayedOpacity());
    }
}

} // namespace engine
