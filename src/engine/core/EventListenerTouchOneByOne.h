#pragma once

#include "engine/core/EventListener.h"

#include <functional>
#include <vector>

namespace engine {

class Event;
class Touch;

/// Gets each touch separately. onTouchBegan returns whether the listener claims the touch; only a
/// claimer gets that touch's moved, ended and cancelled. With swallowing on, a claimed touch is
/// hidden from every listener after this one (all its phases); without it, the next listeners still
/// see began.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }
    /// Touch ids this listener currently claims.
    const std::vector<int>& claimedTouches() const { return claimed_; }

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

    bool swallow_ = false;
    std::vector<int> claimed_;
};

} // namespace engine
