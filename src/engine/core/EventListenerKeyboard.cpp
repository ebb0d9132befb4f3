/*
 * Creates keyboard listeners with both callbacks empty; the caller assigns them afterwards.
 */
#include "engine/core/EventListenerKeyboard.h"

namespace engine {

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    return finishCreate(listener, true);
}

} // namespace engine
