#pragma once

#include "engine/core/Node.h"

namespace engine {
class ProgressTimer;
class Sprite;
} // namespace engine

/// The heroine's oxygen meter of the stage HUD, counted in play frames: 660 frames of air, shown only
/// while she is under water. Starts hidden. Main thread only.
class OxygenGauge : public engine::Node {
public:
    /// Frames of air after entering the water.
    static constexpr float kMaxOxygen = 660.0f;

    /// The meter (autoreleased: the HUD keeps a handle).
    static OxygenGauge* create();

    /// One play frame, in water or not. Entering the water refills the air; every later frame under
    /// water takes one. True when the air is used up (on every such frame under water).
    bool update(bool inWater);
    /// The node's own per-pass update stays reachable beside this one.
    using engine::Node::update;
    /// Full air again and the meter shown (the HUD then updates it for the current frame).
    void restore();

    /// Frames of air left.
    float getOxygen() const { return oxygen; }
    engine::Sprite* getFrame() const { return frame; }
    engine::ProgressTimer* getMeter() const { return meter; }
    engine::Sprite* getMark() const { return mark; }

protected:
    OxygenGauge() = default;

private:
    void setup();
    void showParts(bool shown);

    float maxOxygen = kMaxOxygen;
    engine::Sprite* frame = nullptr;        ///< a child; the tree owns it
    engine::ProgressTimer* meter = nullptr; ///< a child; the tree owns it
    engine::Sprite* mark = nullptr;         ///< a child; the tree owns it
    bool isInWater = false;
    float oxygen = 0.0f;
};
