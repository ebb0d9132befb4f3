#pragma once

#include <cstdint>

/// The POSIX 48-bit linear congruential generator (the srand48/lrand48 pair) with its own state,
/// for the box sparkles, which are seeded from the clock's second at every box and must not touch
/// the game's random source or the C library's global state.
class SparkleRandom {
public:
    /// Seeds as srand48(seed): the state is (low 32 bits of seed << 16) | 0x330E.
    void seed(int64_t seed);
    /// The next draw as lrand48(): the state's top 31 bits, 0 .. 2^31 - 1.
    long next();

private:
    uint64_t state_ = 0x330E;
};
