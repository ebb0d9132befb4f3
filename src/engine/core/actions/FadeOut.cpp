/*
 * Fixes FadeTo's end opacity at 0 and inherits its interpolation; the start opacity isn't carried
 * over to the reverse.
 */
#include "engine/core/actions/FadeOut.h"

#include "engine/core/actions/FadeIn.h"

namespace engine {

FadeOut::FadeOut(float duration) : FadeTo(duration, 0) {}

FadeOut* FadeOut::create(float duration) {
    return autoreleased(new FadeOut(duration));
}

FadeOut* FadeOut::clone() const {
    return create(duration_);
}

FadeTo* FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

} // namespace engine
