/*
 * Mimics a music and effects device with plain members: commands change flags, id sets and
 * histories and write a journal line, and only update() moves the music position. A track that
 * runs out there is journalled and reported through the finish handler. shutDown_ gates the rest:
 * once shutdown() sets it, the play and preload calls fail and the journal stays as it was.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <cstdio>

namespace engine {

namespace {

std::string formatFloat(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

} // namespace

// Dropping lines here after shutdown lets pauseAllEffects() and its neighbours call it without a
// check of their own.
void RecordingAudioBackend::note(std::string line) {
    if (!shutDown_) {
        journal_.push_back(std::move(line));
    }
}

bool RecordingAudioBackend::preloadMusic(const AudioSource& source) {
    if (shutDown_) {
        return false;
    }
    preloadedMusic_.insert(source.name);
    note("preloadMusic " + source.name);
    return true;
}

bool RecordingAudioBackend::playMusic(const AudioSource& source, bool loop) {
    if (shutDown_) {
        return false;
    }
    note("playMusic " + source.name + " loop=" + (loop ? "1" : "0"));
    lastMusicFile_ = source.name;
    lastMusicLoop_ = loop;
    musicPlaying_ = true;
    musicPaused_ = false;
    musicTime_ = 0.0;
    return true;
}

void RecordingAudioBackend::stopMusic(bool release) {
    if (shutDown_) {
        return;
    }
    note(std::string("stopMusic release=") + (release ? "1" : "0"));
    musicPlaying_ = false;
    musicPaused_ = false;
    if (release) {
        // lastMusicFile_ outlives the stop, so a release also works on a track that has already
        // ended.
        preloadedMusic_.erase(lastMusicFile_);
    }
}

void RecordingAudioBackend::pauseMusic() {
    if (shutDown_) {
        return;
    }
    note("pauseMusic");
    // With no music the call is journalled, but isMusicPaused() stays false.
    if (musicPlaying_) {
        musicPaused_ = true;
    }
}

void RecordingAudioBackend::resumeMusic() {
    if (shutDown_) {
        return;
    }
    note("resumeMusic");
    musicPaused_ = false;
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    if (shutDown_) {
        return;
    }
    note("setMusicVolume " + formatFloat(volume));
    musicVolumes_.push_back(volume);
}

bool RecordingAudioBackend::preloadEffect(const AudioSource& source) {
    if (shutDown_) {
        return false;
    }
    note("preloadEffect " + source.name);
    preloadedEffects_.insert(source.name);
    return true;
}

void RecordingAudioBackend::unloadEffect(const AudioSource& source) {
    if (shutDown_) {
        return;
    }
    note("unloadEffect " + source.name);
    preloadedEffects_.erase(source.name);
}

int RecordingAudioBackend::playEffect(const AudioSource& source, bool loop, float gain, float pan) {
    if (shutDown_) {
        return kInvalidEffectId;
    }
    // Ids count up from 1 and are not reused, so an old id can't stop a later effect.
    int id = nextEffectId_++;
    note("playEffect " + source.name + " loop=" + (loop ? "1" : "0") + " id=" + std::to_string(id));
    effectsPlayed_.push_back(EffectPlay{source.name, loop, gain, pan, id});
    liveEffectIds_.insert(id);
    return id;
}

void RecordingAudioBackend::stopEffect(int id) {
    if (shutDown_) {
        return;
    }
    note("stopEffect " + std::to_string(id));
    // An unknown or already stopped id is journalled but adds nothing to stoppedIds_.
    if (liveEffectIds_.erase(id) > 0) {
        stoppedIds_.push_back(id);
    }
}

void RecordingAudioBackend::pauseAllEffects() {
    note("pauseAllEffects");
    effectsPaused_ = true;
}

void RecordingAudioBackend::resumeAllEffects() {
    note("resumeAllEffects");
    effectsPaused_ = false;
}

void RecordingAudioBackend::stopAllEffects() {
    note("stopAllEffects");
    for (int id : liveEffectIds_) {
        stoppedIds_.push_back(id);
    }
    liveEffectIds_.clear();
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    if (shutDown_) {
        return;
    }
    note("setEffectsVolume " + formatFloat(volume));
    effectsVolumes_.push_back(volume);
}

void RecordingAudioBackend::update(float seconds) {
    if (shutDown_ || !musicPlaying_ || musicPaused_) {
        return;
    }
    auto length = trackLengths_.find(lastMusicFile_);
    // A zero length must leave here too: the loop below would subtract 0 for ever.
    if (length == trackLengths_.end() || length->second <= 0.0f) {
        return;
    }
    musicTime_ += seconds;
    if (musicTime_ < length->second) {
        return;
    }
    if (lastMusicLoop_) {
        // Keeps the overshoot, even across several rounds: with length 10, a time of 30.5 becomes
        // 0.5.
        while (musicTime_ >= length->second) {
            musicTime_ -= length->second;
        }
        return;
    }
    // The state is settled before the handler runs, so a handler that calls playMusic() keeps the
    // new track playing.
    musicPlaying_ = false;
    note("musicFinished " + lastMusicFile_);
    if (musicFinished_) {
        musicFinished_();
    }
}

void RecordingAudioBackend::shutdown() {
    // Must come before the flag is set, or note() would drop the line. The live effects are then
    // cleared without entering stoppedIds_.
    note("shutdown");
    shutDown_ = true;
    musicPlaying_ = false;
    liveEffectIds_.clear();
}

} // namespace engine
