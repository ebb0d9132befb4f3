/*
 * Creates all-at-once touch listeners whose four phase callbacks start out empty.
 */
#include "engine/core/EventListenerTouchAllAtOnce.h"

namespace engine {

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* listener = new EventListenerTouchAllAtOnce();
    return finishCreate(listener, true);
}

} // namespace engine
