#pragma once

#include "engine/core/actions/Action.h"

namespace engine {

/// Moves a ProgressTimer's percentage from `from` to `to` over `duration` seconds. On another kind
/// of target it does nothing.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);

    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ProgressFromTo() = default;

private:
    float from_ = 0.0f;
    float to_ = 0.0f;
};

} // namespace engine
