/*
 * Creates one-by-one touch listeners that start with swallowing off and no claims.
 */
#include "engine/core/EventListenerTouchOneByOne.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    return finishCreate(listener, true);
}

} // namespace engine
