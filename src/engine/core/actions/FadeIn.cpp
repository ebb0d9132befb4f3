/*
 * Fixes FadeTo's end opacity at 255 and inherits its interpolation; unlike a plain FadeTo it has a
 * reverse.
 */
#include "engine/core/actions/FadeIn.h"

#include "engine/core/actions/FadeOut.h"

namespace engine {

FadeIn::FadeIn(float duration) : FadeTo(duration, 255) {}

FadeIn* FadeIn::create(float duration) {
    return autoreleased(new FadeIn(duration));
}

FadeIn* FadeIn::clone() const {
    return create(duration_);
}

FadeTo* FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

} // namespace engine
