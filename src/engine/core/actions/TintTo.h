#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/actions/Action.h"

namespace engine {

/// Changes a node's colour from its colour at the start to `color` over `duration` seconds, ending
/// exactly there (white is untinted).
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);

    TintTo* clone() const override;
    /// A to-action has no reverse: logs and returns null (TintBy has one).
    TintTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintTo(float duration, const Color3B& color);

private:
    Color3B endColor_;
    Color3B startColor_;
};

} // namespace engine
