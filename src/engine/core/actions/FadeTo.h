#pragma once

#include "engine/core/actions/Action.h"

#include <cstdint>

namespace engine {

/// Changes a node's opacity from its value at the start to `opacity` (0..255) over `duration`
/// seconds, ending exactly there. Intermediate values are rounded to the nearest step.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    /// A to-action has no reverse: logs and returns null (FadeIn and FadeOut have one).
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float duration, uint8_t opacity);

    uint8_t endOpacity_ = 255;

private:
    uint8_t startOpacity_ = 255;
};

} // namespace engine
