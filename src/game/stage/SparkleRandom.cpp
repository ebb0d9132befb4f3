/*
 * Each draw advances the state once modulo 2^48; the product may wrap at 64 bits, which leaves the
 * low 48 bits exact.
 */
#include "game/stage/SparkleRandom.h"

namespace {

constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr uint64_t kIncrement = 11;
constexpr uint64_t kMask = (1ULL << 48) - 1;

} // namespace

void SparkleRandom::seed(int64_t seed) {
    state_ = ((static_cast<uint64_t>(seed) & 0xFFFFFFFFULL) << 16) | 0x330EULL;
}

long SparkleRandom::next() {
    state_ = (kMultiplier * state_ + kIncrement) & kMask;
    return static_cast<long>(state_ >> 17);
}
