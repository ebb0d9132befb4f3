/*
 * Fades the shared music volume as a timed action: onStart records the volume found, the updates
 * mix it with the target, and onStop pauses the music if asked.
 */
#include "game/scenes/retired/MusicFade.h"

#include "engine/audio/AudioEngine.h"

namespace {

engine::AudioEngine& music() {
    return *engine::AudioEngine::getInstance();
}

} // namespace

MusicFade* MusicFade::create(float duration, float volume, bool pause) {
    auto* fade = new MusicFade();
    return engine::finishCreate(fade, fade->initWithDuration(duration, volume, pause));
}

bool MusicFade::initWithDuration(float duration, float volume, bool pause) {
    if (!engine::ActionInterval::initWithDuration(duration)) {
        return false;
    }
    targetVolume_ = volume;
    pause_ = pause;
    return true;
}

MusicFade* MusicFade::clone() const {
    return create(getDuration(), targetVolume_, pause_);
}

MusicFade* MusicFade::reverse() const {
    return create(getDuration(), targetVolume_, false);
}

void MusicFade::onStart(engine::Node* /*target*/) {
    startVolume_ = music().getBackgroundMusicVolume();
}

void MusicFade::onUpdate(float t) {
    // A straight line in t: from 0.8 to a target of 0.2, t = 0.5 gives 0.8 + 0.5 * (0.2 - 0.8) =
    // 0.5.
    music().setBackgroundMusicVolume(startVolume_ + t * (targetVolume_ - startVolume_));
}

void MusicFade::onStop() {
    if (pause_) {
        music().pauseBackgroundMusic();
    }
}
