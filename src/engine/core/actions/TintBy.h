#pragma once

#include "engine/core/actions/Action.h"

#include <cstdint>

namespace engine {

/// Adds a signed delta to each colour channel over `duration` seconds. Channels are clamped to
/// 0..255 (rather than wrapping round), so the reverse returns to the start colour whenever the
/// delta stayed in range.
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

    TintBy* clone() const override;
    /// A tint by the negated delta.
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

    /// from + delta × t, rounded and clamped to 0..255.
    static uint8_t channelAt(uint8_t from, int delta, float t);

protected:
    TintBy(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

private:
    int16_t deltaRed_ = 0;
    int16_t deltaGreen_ = 0;
    int16_t deltaBlue_ = 0;
    uint8_t fromRed_ = 255;
    uint8_t fromGreen_ = 255;
    uint8_t fromBlue_ = 255;
};

} // namespace engine
