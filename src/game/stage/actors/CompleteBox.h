#pragma once

#include "engine/core/Node.h"

namespace engine {
class Label;
class Sprite;
} // namespace engine

/// The size of a box-completion meter: 1 half size, 2 one and a half times, any other normal.
using CompleteBoxType = int;

/// The box-completion meter: a box picture filled from the bottom to the rate, with the percent.
/// The stage actors' own meter replaces this one; it keeps the same calls. Main thread only.
class CompleteBox : public engine::Node {
public:
    static CompleteBox* create(CompleteBoxType type);
    /// The frame picture's unscaled size in points; callers place the meter with it.
    virtual engine::Size getNodeSize() const { return nodeSize_; }
    virtual void setNodeSize(const engine::Size& size) { nodeSize_ = size; }
    /// Shows `rate` (0..1): the percent int(rate x 100) and the fill, green (34, 139, 34) at 1 or
    /// more, orange (255, 165, 0) between, hidden at 0 or less.
    void updateCompRate(float rate);

    engine::Sprite* getGauge() const { return gauge_; }
    engine::Label* getRateLabel() const { return rateLabel_; }

protected:
    CompleteBox() = default;
    bool initWithType(CompleteBoxType type);

private:
    engine::Size nodeSize_;
    engine::Sprite* frame_ = nullptr;
    engine::Sprite* gauge_ = nullptr;
    engine::Label* rateLabel_ = nullptr;
};
