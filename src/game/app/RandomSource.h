#pragma once

#include <cstdint>
#include <functional>

/// The game's one source of random 32-bit numbers, standing in for the platform's self-seeding
/// generator. It seeds itself from the system unless a run or a test fixes the seed (`--seed`) or
/// replaces the source with a scripted sequence. Main thread only.
class RandomSource {
public:
    /// The next number, uniform over 0..2^32-1.
    static uint32_t next();
    /// Restart the generator from a fixed seed, so that a run can be replayed.
    static void seed(uint32_t value);
    /// Use `source` instead of the generator (tests feed exact rolls); an empty function restores it.
    static void setSource(std::function<uint32_t()> source);
};
