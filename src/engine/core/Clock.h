#pragma once

#include <cstdint>

namespace engine {

/// The clock service the game reads the time from. It never looks at the wall clock while running:
/// both readings are derived from the number of frames passed since start (exactly 1/60 s each) and
/// the Unix time at frame 0 (the runner's --now, else the real time once at start; tests set it).
/// Main thread only.
class Clock {
public:
    static constexpr int kFramesPerSecond = 60;

    static Clock* getInstance();
    /// Forget the instance (frame 0 again, start time read anew). Tests start clean with this.
    static void destroyInstance();

    /// Milliseconds since frame 0, monotonic: frame * 1000 / 60, rounded down.
    int64_t nowMilliseconds() const;
    /// The Unix time in whole seconds: the start time plus the whole seconds of frames passed.
    int64_t unixSeconds() const;
    /// The Unix time in milliseconds (start time * 1000 + nowMilliseconds()).
    int64_t unixMilliseconds() const;

    /// The Unix time at frame 0.
    void setStartUnixSeconds(int64_t seconds);
    int64_t startUnixSeconds() const { return startUnixSeconds_; }

    /// Called once per frame by the loop owner (the runner or the test driver).
    void advanceFrames(int64_t frames = 1);
    int64_t frame() const { return frame_; }

private:
    Clock();

    int64_t startUnixSeconds_ = 0;
    int64_t frame_ = 0;
};

} // namespace engine
