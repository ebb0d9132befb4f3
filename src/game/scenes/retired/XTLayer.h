#pragma once

#include "engine/core/EventListener.h"
#include "engine/core/Geometry.h"
#include "engine/core/Layer.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class Event;
class Touch;
} // namespace engine

/// A base layer that turns raw touches into gestures: a tap, a double tap, a long tap and a swipe in
/// one of four directions with its distance and speed, beside plain began, moved and ended
/// notifications with the touch point in the layer's own space. A screen derives from it, switches
/// touches on with xtTouchEnabled(true) and overrides the notifications it wants; every one is empty
/// here. Times are milliseconds of the engine's clock, distances points. Main thread only.
class XTLayer : public engine::Layer {
public:
    /// By the finger's motion in layer space (y upward).
    enum XTTouchDirection {
        XTTouchDirectionRight = 0,
        XTTouchDirectionLeft = 1,
        XTTouchDirectionDown = 2,
        XTTouchDirectionUp = 3
    };
    /// How the listener receives touches: all at once, or one by one (with the swallow setting).
    enum class TouchMode { AllAtOnce, OneByOne };

    static constexpr float kSwipeMinimumPercent = 30.0f;
    static constexpr float kSwipeMaximumMilliseconds = 500.0f;
    static constexpr float kLongTapMilliseconds = 2000.0f;
    static constexpr float kDoubleTapMilliseconds = 250.0f;
    static constexpr const char* kTapTimerKey = "xtTapHandler";

    static XTLayer* create();
    bool init() override;

    // ---- notifications ---------------------------------------------------------------------
    virtual void xtTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void xtTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void xtTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void xtTouchesBegan(engine::Vec2 position);
    virtual void xtTouchesMoved(engine::Vec2 position);
    virtual void xtTouchesEnded(engine::Vec2 position);
    virtual void xtTapGesture(engine::Vec2 position);
    virtual void xtDoubleTapGesture(engine::Vec2 position);
    virtual void xtLongTapGesture(engine::Vec2 position);
    /// `distance` in points, `speed` in points per millisecond (infinite for a swipe of 0 ms).
    virtual void xtSwipeGesture(XTTouchDirection direction, float distance, float speed);

    // ---- touches on and off ------------------------------------------------------------------
    /// On builds the listener for the current mode; off removes it. Off after construction.
    virtual void xtTouchEnabled(bool enabled);
    /// A new mode rebuilds the listener while touches are on.
    virtual void xtTouchMode(TouchMode mode);
    bool isXtTouchEnabled() const { return touchEnabled_; }
    TouchMode getXtTouchMode() const { return touchMode_; }
    /// For the one-by-one mode; takes effect when the listener is next built.
    void setSwallowsTouches(bool swallow) { swallowsTouches_ = swallow; }

    /// The engine clock's time in milliseconds; only differences are used.
    static int64_t millisecondNow();

    int getTapCount() const { return tapCount_; }
    XTTouchDirection getSwipeDirection() const { return swipeDirection_; }

    void onExit() override;

protected:
    XTLayer() = default;
    ~XTLayer() override;

    /// The one-shot timer of the tap count, 0.25 s after the first tap ended.
    void tapHandler(float dt);

private:
    void touchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void touchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void touchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    engine::Vec2 touchPoint(const std::vector<engine::Touch*>& touches) const;
    /// Reports a swipe and true when the drag from start to end is one.
    bool reportSwipe(float dx, float dy, int64_t elapsed);
    void buildListener();
    void removeListener();

    bool touchEnabled_ = false;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    bool swallowsTouches_ = true;
    engine::RefPtr<engine::EventListener> touchListener_;

    XTTouchDirection swipeDirection_ = XTTouchDirectionRight;
    float swipeMinimumPercent_ = kSwipeMinimumPercent;
    float swipeMaximumMilliseconds_ = kSwipeMaximumMilliseconds;
    float longTapMilliseconds_ = kLongTapMilliseconds;
    float doubleTapMilliseconds_ = kDoubleTapMilliseconds;
    engine::Vec2 startPoint_;
    engine::Vec2 movedPoint_;
    engine::Vec2 endPoint_;
    bool moved_ = false;
    int64_t startTime_ = 0;
    int tapCount_ = 0;
};
