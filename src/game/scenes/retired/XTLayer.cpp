/*
 * Turns the raw touches of one listener into gestures. The listener exists only while touches are
 * on, and its callbacks lead to touchesBegan, touchesMoved and touchesEnded, which keep the start
 * time and the points. The decision falls when the touch ends: a swipe is tried first, then a long
 * tap, and what remains is counted as a tap. A timer later reads that count to tell a single tap
 * from a double one.
 */
#include "game/scenes/retired/XTLayer.h"

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchAllAtOnce.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Touch.h"

#include <cmath>

namespace {

constexpr double kPercent = 100.0;
constexpr float kMillisecondsPerSecond = 1000.0f;

engine::EventDispatcher* dispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
}

} // namespace

XTLayer* XTLayer::create() {
    auto* layer = new XTLayer();
    return engine::finishCreate(layer, layer->init());
}

bool XTLayer::init() {
    return engine::Layer::init();
}

// The listener's callbacks hold a plain pointer to this layer, so the listener must not outlive
// it.
XTLayer::~XTLayer() {
    removeListener();
}

int64_t XTLayer::millisecondNow() {
    return engine::Clock::getInstance()->nowMilliseconds();
}

// ---- touches on and off ----------------------------------------------------------------------

void XTLayer::xtTouchEnabled(bool enabled) {
    // Repeated calls with the same value do nothing, so a second listener is never registered.
    if (touchEnabled_ == enabled) {
        return;
    }
    touchEnabled_ = enabled;
    if (enabled) {
        buildListener();
    } else {
        removeListener();
    }
}

void XTLayer::xtTouchMode(TouchMode mode) {
    if (touchMode_ == mode) {
        return;
    }
    // The mode is stored first because the rebuild below reads it. Touches go off and on again
    // because buildListener does nothing while a listener exists.
    touchMode_ = mode;
    if (touchEnabled_) {
        xtTouchEnabled(false);
        xtTouchEnabled(true);
    }
}

void XTLayer::buildListener() {
    if (touchListener_) {
        return;
    }
    if (touchMode_ == TouchMode::AllAtOnce) {
        auto* listener = engine::EventListenerTouchAllAtOnce::create();
        listener->onTouchesBegan = [this](const auto& touches, engine::Event* event) {
            touchesBegan(touches, event);
        };
        listener->onTouchesMoved = [this](const auto& touches, engine::Event* event) {
            touchesMoved(touches, event);
        };
        listener->onTouchesEnded = [this](const auto& touches, engine::Event* event) {
            touchesEnded(touches, event);
        };
        // A cancelled touch changes nothing: the tap count and the points stay.
        listener->onTouchesCancelled = [](const auto&, engine::Event*) {};
        touchListener_ = listener;
    } else {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // The swallow setting is read only here, so a later change needs the touches switched off
        // and on.
        listener->setSwallowTouches(swallowsTouches_);
        listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
            touchesBegan({touch}, event);
            // The touch is claimed wherever it lands; without that its moved and ended callbacks
            // would not follow.
            return true;
        };
        listener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
            touchesMoved({touch}, event);
        };
        listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
            touchesEnded({touch}, event);
        };
        listener->onTouchCancelled = [](engine::Touch*, engine::Event*) {};
        touchListener_ = listener;
    }
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
}

void XTLayer::removeListener() {
    if (!touchListener_) {
        return;
    }
    // During shutdown the director may already be gone; then only the layer's own reference is
    // dropped.
    if (engine::Director* director = engine::Director::getInstanceIfExists()) {
        director->getEventDispatcher()->removeEventListener(touchListener_.get());
    }
    touchListener_ = nullptr;
}

// Touches stay off after leaving the stage, so a layer that enters again must call
// xtTouchEnabled(true) itself.
void XTLayer::onExit() {
    xtTouchEnabled(false);
    engine::Layer::onExit();
}

// ---- the gestures ----------------------------------------------------------------------------

engine::Vec2 XTLayer::touchPoint(const std::vector<engine::Touch*>& touches) const {
    // An empty list or a null first touch gives the point (0, 0). With several fingers only the
    // first decides the point; the others are seen only through the list notifications.
    if (touches.empty() || !touches.front()) {
        return {};
    }
    return convertToNodeSpace(touches.front()->getLocation());
}

void XTLayer::touchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    // Cleared at each new touch, so by the time the tap timer runs the flag tells about the latest
    // touch, not the first.
    moved_ = false;
    startTime_ = millisecondNow();
    startPoint_ = touchPoint(touches);
    xtTouchesBegan(startPoint_);
    xtTouchesBegan(touches, event);
}

void XTLayer::touchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    moved_ = true;
    movedPoint_ = touchPoint(touches);
    xtTouchesMoved(movedPoint_);
    xtTouchesMoved(touches, event);
}

void XTLayer::touchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    // 64-bit clock readings: the difference cannot wrap.
    const int64_t elapsed = millisecondNow() - startTime_;
    endPoint_ = touchPoint(touches);
    const float dx = startPoint_.x - endPoint_.x;
    const float dy = startPoint_.y - endPoint_.y;

    if (!reportSwipe(dx, dy, elapsed)) {
        // A long tap is reported on release, not while the finger is held, and movement too small
        // or too slow for a swipe does not prevent it. A press of 2100 ms is a long tap, one of
        // 300 ms goes on to the tap count.
        if (static_cast<float>(elapsed) >= longTapMilliseconds_) {
            xtLongTapGesture(endPoint_);
        } else {
            // Only the first tap starts the timer. Later taps raise the count without extending
            // the 250 ms window.
            if (tapCount_ == 0) {
                scheduleOnce([this](float dt) { tapHandler(dt); },
                             doubleTapMilliseconds_ / kMillisecondsPerSecond, kTapTimerKey);
            }
            ++tapCount_;
        }
    }
    // These run after every gesture kind, so an override hears of a swipe or long tap before the
    // plain end of the touch.
    xtTouchesEnded(endPoint_);
    xtTouchesEnded(touches, event);
}

// The longer axis decides, and it must cover more than the minimum share of the window within the
// time limit; equal distances on both axes are no swipe. With a window 1000 wide, a drag from x
// 200 to 600 in 200 ms gives dx -400 and a share of 40 percent, so it reports right, distance 400
// and speed 2.
bool XTLayer::reportSwipe(float dx, float dy, int64_t elapsed) {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const double shareX = std::fabs(dx / window.width * kPercent);
    const double shareY = std::fabs(dy / window.height * kPercent);
    const bool quick = static_cast<float>(elapsed) < swipeMaximumMilliseconds_;
    const double milliseconds = static_cast<double>(elapsed);

    if (std::fabs(dx) > std::fabs(dy) && shareX > swipeMinimumPercent_ && quick) {
        // The difference is start minus end, so a negative value means the finger moved toward
        // larger coordinates: right here, up in the vertical case.
        swipeDirection_ = dx < 0.0f ? XTTouchDirectionRight : XTTouchDirectionLeft;
        const double distance = std::fabs(dx);
        xtSwipeGesture(swipeDirection_, static_cast<float>(distance),
                       static_cast<float>(distance / milliseconds));
        return true;
    }
    if (std::fabs(dx) < std::fabs(dy) && shareY > swipeMinimumPercent_ && quick) {
        swipeDirection_ = dy < 0.0f ? XTTouchDirectionUp : XTTouchDirectionDown;
        const double distance = std::fabs(dy);
        xtSwipeGesture(swipeDirection_, static_cast<float>(distance),
                       static_cast<float>(distance / milliseconds));
        return true;
    }
    return false;
}

void XTLayer::tapHandler(float /*dt*/) {
    unschedule(kTapTimerKey);
    const int count = tapCount_;
    // Reset before the notifications, so the next tap starts a new count and an override reads a
    // tap count of 0.
    tapCount_ = 0;
    // A single tap whose finger moved is dropped, while a double tap is reported even after
    // movement. Three or more taps within the window report nothing.
    if (count == 1 && !moved_) {
        xtTapGesture(endPoint_);
    } else if (count == 2) {
        xtDoubleTapGesture(endPoint_);
    }
}

// ---- empty notifications -----------------------------------------------------------------------

void XTLayer::xtTouchesBegan(const std::vector<engine::Touch*>& /*touches*/, engine::Event* /*event*/) {}
void XTLayer::xtTouchesMoved(const std::vector<engine::Touch*>& /*touches*/, engine::Event* /*event*/) {}
void XTLayer::xtTouchesEnded(const std::vector<engine::Touch*>& /*touches*/, engine::Event* /*event*/) {}
void XTLayer::xtTouchesBegan(engine::Vec2 /*position*/) {}
void XTLayer::xtTouchesMoved(engine::Vec2 /*position*/) {}
void XTLayer::xtTouchesEnded(engine::Vec2 /*position*/) {}
void XTLayer::xtTapGesture(engine::Vec2 /*position*/) {}
void XTLayer::xtDoubleTapGesture(engine::Vec2 /*position*/) {}
void XTLayer::xtLongTapGesture(engine::Vec2 /*position*/) {}
void XTLayer::xtSwipeGesture(XTTouchDirection /*direction*/, float /*distance*/, float /*speed*/) {}
