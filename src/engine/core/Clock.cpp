/*
 * Computes its readings from a frame counter and a start time, so the same start and frame count
 * give the same times.
 */
#include "engine/core/Clock.h"

#include "engine/core/InstanceSlot.h"

#include <ctime>
#include <memory>

namespace engine {

Clock::Clock() : startUnixSeconds_(static_cast<int64_t>(std::time(nullptr))) {}

Clock* Clock::getInstance() {
    auto& slot = instanceSlot<Clock>();
    if (!slot) {
        slot.reset(new Clock());
    }
    return slot.get();
}

void Clock::destroyInstance() {
    instanceSlot<Clock>().reset();
}

int64_t Clock::nowMilliseconds() const {
    // Multiplies first to keep the fraction: frame 1 gives 16 and frame 59 gives 983, where
    // dividing first would give 0 for both.
    return frame_ * 1000 / kFramesPerSecond;
}

int64_t Clock::unixSeconds() const {
    return startUnixSeconds_ + frame_ / kFramesPerSecond;
}

int64_t Clock::unixMilliseconds() const {
    return startUnixSeconds_ * 1000 + nowMilliseconds();
}

void Clock::setStartUnixSeconds(int64_t seconds) {
    startUnixSeconds_ = seconds;
}

void Clock::advanceFrames(int64_t frames) {
    // Zero or negative counts are ignored, so the frame count can't run backwards.
    if (frames > 0) {
        frame_ += frames;
    }
}

} // namespace engine
