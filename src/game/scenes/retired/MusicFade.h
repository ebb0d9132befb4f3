#pragma once

#include "engine/core/actions/CustomAction.h"

/// A timed action that moves the simple audio engine's music volume from the value it has when the
/// action starts to a target over the duration, and can pause the music when it stops (at its end or
/// when removed early). Any node may run it; the node itself is not touched. Duration in seconds,
/// volumes 0..1. Main thread only.
class MusicFade : public engine::CustomAction {
public:
    /// Autoreleased; null when initialisation fails.
    static MusicFade* create(float duration, float volume, bool pause);
    /// False when the interval action's own initialisation fails.
    bool initWithDuration(float duration, float volume, bool pause);

    /// Same duration, target and pause flag.
    MusicFade* clone() const override;
    /// Same duration and target, pause flag off.
    MusicFade* reverse() const override;

    float getTargetVolume() const { return targetVolume_; }
    /// The music volume read at the start; 0 before the action starts.
    float getStartVolume() const { return startVolume_; }
    bool isPauseAtStop() const { return pause_; }

protected:
    MusicFade() : engine::CustomAction(0.0f) {}

    void onStart(engine::Node* target) override;
    void onUpdate(float t) override;
    void onStop() override;

private:
    float targetVolume_ = 0.0f;
    float startVolume_ = 0.0f;
    bool pause_ = false;
};
