#pragma once

#include "engine/core/Node.h"
#include "game/stage/actors/CompleteBoxType.h"

namespace engine {
class Label;
class Sprite;
} // namespace engine

/// The box-completion meter: a box picture filled from the bottom to the rate, with the percentage
/// over it, in three sizes. Main thread only.
class CompleteBox : public engine::Node {
public:
    /// A meter of `type`'s size, empty until the first `updateCompRate` (autoreleased).
    static CompleteBox* create(CompleteBoxType type);

    /// Shows `rate` (0 to 1): the integer percentage and the gauge filled from the bottom, green when
    /// full, orange in between, hidden at 0. A rate that is not a finite number shows as 0 (logged).
    void updateCompRate(float rate);

    /// The frame picture's size (points, unscaled).
    virtual engine::Size getNodeSize() const { return nodeSize; }
    virtual void setNodeSize(engine::Size size) { nodeSize = size; }

    engine::Sprite* getFrame() const { return frame; }
    engine::Sprite* getGauge() const { return gauge; }
    engine::Label* getRateLabel() const { return rateLabel; }

protected:
    CompleteBox() = default;

private:
    void setup();

    engine::Size nodeSize;
    engine::Sprite* frame = nullptr;    ///< a child; the tree owns it
    engine::Sprite* gauge = nullptr;    ///< a child; the tree owns it
    engine::Label* rateLabel = nullptr; ///< a child; the tree owns it
};
