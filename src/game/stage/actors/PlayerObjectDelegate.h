#pragma once

/// Told by the heroine when her death sequence has ended. The stage implements it; the heroine
/// keeps a non-owning pointer, so the receiver must outlive her or clear itself first.
class PlayerObjectDelegate {
public:
    virtual ~PlayerObjectDelegate() = default;
    /// Called once, 1.2 s after the first `isDead()` that found her at 0 hit points.
    virtual void showGameOver() {}
};
