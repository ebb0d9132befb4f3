#pragma once

#include "engine/core/Node.h"

#include <functional>

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class Touch;

/// Base of the touchable widgets (button, slider, edit box, scroll view, panel).
///
/// Each widget has one EventListenerTouchOneByOne with scene-graph priority, so it takes part in
/// the engine's one front-to-back dispatch. It claims (and by default swallows) a touch only when:
/// it and every ancestor are visible; it is enabled and touch-enabled; it is running; no ancestor
/// widget refuses touches for its children (a scroll view with touch off); the touch lies inside
/// every clipping ancestor's rectangle; and the hit test in node space passes, edges included.
///
/// One touch at a time. Every phase is also offered to the nearest ancestor widget that intercepts
/// children's touches (a scroll view), which may take the touch over: the widget then hears
/// CANCELED and no ENDED. Call-backs may remove the widget or replace the scene.
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    /// `sender` is the widget.
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    bool init() override;
    void onEnter() override;
    /// Adds "enabled", "bright" and "touchEnabled" to the tree dump.
    void describe(NodeDescription& description) const override;

    /// Disabled: takes no touch and shows the disabled look. Disabling while held cancels the press.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// Touch only, no change of look. Turning it off while held cancels the press.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    /// Look only: false shows the disabled look, touches still work.
    virtual void setBright(bool bright);
    bool isBright() const { return bright_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;
    /// True while a touch holds the widget and lies inside it.
    bool isHighlighted() const { return highlighted_; }

    /// Null removes the call-back.
    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    /// Called after ENDED (a tap released inside).
    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

    /// Every acceptance rule of the class comment, for a touch at `worldPoint`.
    bool isTouchAcceptable(Vec2 worldPoint) const;
    /// The node-space test alone (edges included).
    virtual bool hitTest(Vec2 worldPoint) const;
    /// Ends a press in progress with CANCELED (scroll take-over, disabling). The touch stays claimed
    /// so its later phases still reach the intercepting ancestor.
    virtual void cancelPress();
    /// True while this widget holds a touch that has not been cancelled.
    bool isPressed() const { return pressed_; }

    // ---- for container widgets ------------------------------------------------------------
    /// True when this widget's rectangle clips its children's touches (and drawing).
    virtual bool clipsChildren() const { return false; }
    /// False when the children of this widget must not take touches now.
    virtual bool allowsChildTouches() const { return true; }
    /// An ancestor that wants to see its descendants' touches returns true (scroll views).
    virtual bool interceptsChildTouches() const { return false; }
    /// A descendant's touch phase, before the descendant reacts to it.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);

protected:
    Widget();
    ~Widget() override;

    // Touch phases of this widget's own listener. The base implements the press logic.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    /// Hooks for the look: pressed or not, enabled / bright changed.
    virtual void onPressStateChanged() {}
    virtual void onLookChanged() {}

    /// Calls the touch call-back (and the click call-back after ENDED).
    void dispatchTouchEvent(TouchEventType type);
    /// The nearest ancestor widget that intercepts children's touches, or null.
    Widget* interceptingAncestor() const;
    void propagateToAncestor(TouchEventType type, Touch* touch);
    /// The touch id being tracked, -1 when none.
    int trackedTouchId() const { return touchId_; }
    void setHighlighted(bool highlighted);

private:
    RefPtr<EventListenerTouchOneByOne> listener_;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    int touchId_ = -1;
    bool pressed_ = false;
    bool highlighted_ = false;
    bool enabled_ = true;
    bool touchEnabled_ = true;
    bool bright_ = true;
};

} // namespace engine
