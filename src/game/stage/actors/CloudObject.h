#pragma once

#include "engine/core/Node.h"

/// A cloud picture placed as scenery. Main thread only.
class CloudObject : public engine::Node {
public:
    /// The cloud at `position` (the parent's points). Autoreleased.
    static CloudObject* create(engine::Vec2 position);

protected:
    CloudObject() = default;

private:
    void setup(engine::Vec2 position);
};
