/*
 * Supplies only construction and copying, as the waiting comes from the interval's duration; the
 * reverse is simply a copy.
 */
#include "engine/core/actions/DelayTime.h"

namespace engine {

DelayTime::DelayTime(float duration) {
    initWithDuration(duration);
}

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(duration));
}

DelayTime* DelayTime::clone() const {
    return create(duration_);
}

DelayTime* DelayTime::reverse() const {
    return clone();
}

} // namespace engine
