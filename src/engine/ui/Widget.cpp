/*
 * Runs the press logic that touchable widgets inherit. One listener feeds the four virtual touch
 * phases; touchId_ names the claimed touch, pressed_ tells whether its press still counts, and
 * highlighted_ whether it is inside. Each phase of the claimed touch goes first to the
 * intercepting ancestor, which may cancel the press, and then to the widget's own call-backs.
 * cancelPress leaves touchId_ alone, so the rest of the touch still reaches that ancestor.
 */
#include "engine/ui/Widget.h"

#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/NodeDescription.h"
#include "engine/core/Touch.h"
#include "engine/ui/NodeHitTest.h"

namespace engine {

Widget* Widget::create() {
    auto* widget = new Widget();
    return finishCreate(widget, widget->init());
}

Widget::Widget() = default;
Widget::~Widget() = default;

bool Widget::init() {
    if (!Node::init()) {
        return false;
    }
    listener_ = RefPtr<EventListenerTouchOneByOne>(EventListenerTouchOneByOne::create());
    listener_->setSwallowTouches(true);
    // The lambdas call the virtual phase methods, so a subclass that overrides one is reached
    // without touching the listener.
    listener_->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener_->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener_->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener_->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    eventDispatcher().addEventListenerWithSceneGraphPriority(listener_.get(), this);
    return true;
}

void Widget::onEnter() {
    // A cleanup (removal with cleanup, then re-adding) drops the listener: bring it back.
    if (listener_ && !listener_->isRegistered()) {
        eventDispatcher().addEventListenerWithSceneGraphPriority(listener_.get(), this);
    }
    Node::onEnter();
}

void Widget::describe(NodeDescription& description) const {
    Node::describe(description);
    description.add("enabled", enabled_);
    description.add("bright", bright_);
    description.add("touchEnabled", touchEnabled_);
}

void Widget::setEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    if (!enabled) {
        // enabled_ is already false here, so a call-back that hears CANCELED and asks isEnabled
        // gets the new state.
        cancelPress();
    }
    onLookChanged();
}

void Widget::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (!enabled) {
        cancelPress();
    }
}

void Widget::setBright(bool bright) {
    if (bright_ == bright) {
        return;
    }
    bright_ = bright;
    onLookChanged();
}

void Widget::setSwallowTouches(bool swallow) {
    if (listener_) {
        listener_->setSwallowTouches(swallow);
    }
}

bool Widget::isSwallowTouches() const {
    return listener_ && listener_->isSwallowTouches();
}

bool Widget::hitTest(Vec2 worldPoint) const {
    return NodeHitTest::contains(*this, worldPoint);
}

bool Widget::isTouchAcceptable(Vec2 worldPoint) const {
    if (!isRunning() || !enabled_ || !touchEnabled_ || !NodeHitTest::isVisibleInTree(*this)) {
        return false;
    }
    // The walk goes up to the root and skips nodes that are not widgets. With nested clipping
    // containers the point must lie inside each of them, not just the nearest.
    for (Node* ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
        auto* container = dynamic_cast<Widget*>(ancestor);
        if (!container) {
            continue;
        }
        if (!container->allowsChildTouches()) {
            return false;
        }
        if (container->clipsChildren() && !container->hitTest(worldPoint)) {
            return false;
        }
    }
    return hitTest(worldPoint);
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    (void)type;
    (void)sender;
    (void)touch;
}

Widget* Widget::interceptingAncestor() const {
    for (Node* ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
        auto* container = dynamic_cast<Widget*>(ancestor);
        if (container && container->interceptsChildTouches()) {
            return container;
        }
    }
    return nullptr;
}

void Widget::propagateToAncestor(TouchEventType type, Touch* touch) {
    if (Widget* ancestor = interceptingAncestor()) {
        // The ancestor's handler may run code that removes it from the tree, so a reference is
        // held until the call returns.
        RefPtr<Widget> keepAlive(ancestor);
        ancestor->interceptTouchEvent(type, this, touch);
    }
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) {
        return;
    }
    highlighted_ = highlighted;
    onPressStateChanged();
}

// Touch phases

bool Widget::onTouchBegan(Touch* touch, Event* event) {
    (void)event;
    // A second finger is refused while the first is tracked, even if the first one's press was
    // cancelled, because touchId_ is reset only when that touch ends or is cancelled.
    if (touchId_ != -1 || !isTouchAcceptable(touch->getLocation())) {
        return false;
    }
    RefPtr<Widget> keepAlive(this);
    touchId_ = touch->getID();
    pressed_ = true;
    setHighlighted(true);
    propagateToAncestor(TouchEventType::BEGAN, touch);
    // The ancestor may have cancelled the press during propagation. The call-back has then heard
    // CANCELED and must not hear BEGAN after it; the touch is claimed all the same, so that its
    // later phases arrive.
    if (pressed_) {
        dispatchTouchEvent(TouchEventType::BEGAN);
    }
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event* event) {
    (void)event;
    if (touch->getID() != touchId_) {
        return;
    }
    RefPtr<Widget> keepAlive(this);
    propagateToAncestor(TouchEventType::MOVED, touch);
    if (!pressed_) {
        return;
    }
    // Sliding out only drops the highlight. The press goes on, and sliding back in restores it.
    setHighlighted(isTouchAcceptable(touch->getLocation()));
    dispatchTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event* event) {
    (void)event;
    if (touch->getID() != touchId_) {
        return;
    }
    RefPtr<Widget> keepAlive(this);
    // Cleared before any outside code runs, so the widget is free for a new touch whatever the
    // call-backs do.
    touchId_ = -1;
    propagateToAncestor(TouchEventType::ENDED, touch);
    if (!pressed_) {
        return;
    }
    pressed_ = false;
    // Must be read before the highlight is cleared below. A release counts as a tap only if the
    // widget was still highlighted and the release point is acceptable too; otherwise the
    // call-back hears CANCELED.
    bool inside = highlighted_ && isTouchAcceptable(touch->getLocation());
    setHighlighted(false);
    dispatchTouchEvent(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch* touch, Event* event) {
    (void)event;
    if (touch->getID() != touchId_) {
        return;
    }
    RefPtr<Widget> keepAlive(this);
    touchId_ = -1;
    propagateToAncestor(TouchEventType::CANCELED, touch);
    cancelPress();
}

void Widget::cancelPress() {
    if (!pressed_) {
        return;
    }
    RefPtr<Widget> keepAlive(this);
    // Cleared before the hook and the call-back, so a cancelPress made from inside them returns at
    // once and CANCELED is sent a single time.
    pressed_ = false;
    setHighlighted(false);
    dispatchTouchEvent(TouchEventType::CANCELED);
}

void Widget::dispatchTouchEvent(TouchEventType type) {
    RefPtr<Widget> keepAlive(this);
    // Copies: a call-back may replace itself or drop the widget's last owner.
    if (TouchCallback callback = touchCallback_) {
        callback(this, type);
    }
    if (type == TouchEventType::ENDED) {
        // Read after the touch call-back has run, so a click call-back that it installs or removes
        // takes effect for this same tap.
        if (ClickCallback click = clickCallback_) {
            click(this);
        }
    }
}

} // namespace engine
