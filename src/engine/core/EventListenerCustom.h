#pragma once

#include "engine/core/EventListener.h"

#include <functional>
#include <string>

namespace engine {

class EventCustom;

/// Listens to custom events of one name, dispatched synchronously by
/// EventDispatcher::dispatchCustomEvent.
class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName,
                                       std::function<void(EventCustom*)> callback);

    const std::string& getEventName() const { return eventName_; }
    std::function<void(EventCustom*)> onEvent;

private:
    EventListenerCustom() : EventListener(Type::Custom) {}
    std::string eventName_;
};

} // namespace engine
