#pragma once

#include "engine/core/actions/Action.h"

namespace engine {

/// Blinks a node `blinks` times over `duration` seconds: the time is cut into `blinks` equal
/// slices, the node is hidden in the first half of each slice and shown in the second. When the
/// blink ends or is stopped early, the node's visibility from the start is restored.
class Blink : public ActionInterval {
public:
    /// A count of 0 or less leaves the visibility alone for the duration.
    static Blink* create(float duration, int blinks);

    Blink* clone() const override;
    /// A blink is its own reverse.
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

    /// Visible at progress t (0..1)? False in the first half of each slice, true in the second.
    static bool isShownAt(float t, int blinks);

protected:
    Blink(float duration, int blinks);

private:
    int blinks_ = 0;
    bool originalVisible_ = true;
};

} // namespace engine
