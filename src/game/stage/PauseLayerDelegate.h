#pragma once

/// What the pause menu asks of the HUD under it; every call has an empty default.
class PauseLayerDelegate {
public:
    virtual ~PauseLayerDelegate() = default;
    /// The stage is left for a retry: save what the heroine keeps.
    virtual void retire() {}
    /// The stage will be played again: keep its sheets loaded.
    virtual void preRetry() {}
    /// The menu's resume: play goes on.
    virtual void resumeFromPauseMenu() {}
};
