#pragma once

#include "engine/core/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

/// An RGBA colour with float channels 0..1 (straight alpha), as shape drawing takes it.
struct Color4F {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}

    /// The engine's standard opaque grey (0.65 on every channel).
    static constexpr Color4F grey() { return {0.65f, 0.65f, 0.65f, 1.0f}; }

    /// Channels clamped to 0..1 and rounded to bytes.
    Color4B toColor4B() const {
        auto byte = [](float v) {
            return uint8_t(std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f) * 255.0f));
        };
        return {byte(r), byte(g), byte(b), byte(a)};
    }
};

} // namespace engine
