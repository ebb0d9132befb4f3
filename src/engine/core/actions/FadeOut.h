#pragma once

#include "engine/core/actions/FadeTo.h"

namespace engine {

/// Fades a node from its current opacity to 0 over `duration` seconds.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

    FadeOut* clone() const override;
    /// A FadeIn of the same duration.
    FadeTo* reverse() const override;

protected:
    explicit FadeOut(float duration);
};

} // namespace engine
