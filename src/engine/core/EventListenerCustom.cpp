/*
 * Builds a custom listener whose name and callback are set before finishCreate gets it and
 * supplies the return value.
 */
#include "engine/core/EventListenerCustom.h"

namespace engine {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    auto* listener = new EventListenerCustom();
    listener->eventName_ = eventName;
    listener->onEvent = std::move(callback);
    return finishCreate(listener, true);
}

} // namespace engine
