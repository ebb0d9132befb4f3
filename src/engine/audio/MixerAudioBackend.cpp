/*
 * Plays music and effects through SDL_mixer, caching decoded files by path and owning them until
 * unload, release or shutdown. An effect takes a channel, and its id combines that channel with a
 * generation count, so an id from an earlier use no longer matches. The end of a track is noticed
 * on the audio thread, posted to the main loop with the current music generation and open serial,
 * and acted on there only if both still hold. open() must succeed before anything sounds, and
 * after shutdown() the calls do nothing audible.
 */
#include "engine/audio/MixerAudioBackend.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr const char* kTag = "audio";
constexpr int kSampleRate = 44100;
// At 44100 Hz a buffer of 1024 frames lasts about 23 ms, which bounds how finely a new sound's
// start can be timed.
constexpr int kChunkFrames = 1024;

/// The one open backend; read by the mixer's finished hook on the audio thread.
std::atomic<MixerAudioBackend*> g_openBackend{nullptr};
/// Counts opens, so a notice posted for a closed backend is never taken by a later one at the same address.
std::atomic<uint64_t> g_openSerial{0};

// Maps 0..1 onto the mixer's integer scale, whose maximum is 128: 0.5 becomes 64.
int toMixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(MainLoopPoster poster) {
    if (g_openBackend.load() != nullptr) {
        ENGINE_LOG_WARN(kTag, "the audio device is already open; using no sound for this engine");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ENGINE_LOG_WARN(kTag, "no audio subsystem (%s); sound is off", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, kChunkFrames) != 0) {
        ENGINE_LOG_WARN(kTag, "no audio device (%s); sound is off", Mix_GetError());
        // Undoes the successful subsystem init above, so a failed open leaves SDL's init count as
        // it was.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Decoders are loaded on demand by the mixer as well; asking up front only saves the first load.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    Mix_AllocateChannels(kChannelCount);
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend(std::move(poster)));
    // The serial and the backend pointer are both set before the hook is installed, so the first
    // notice already sees matching values.
    ++g_openSerial;
    g_openBackend = backend.get();
    Mix_HookMusicFinished(&MixerAudioBackend::onMixerMusicFinished);
    ENGINE_LOG_INFO(kTag, "audio device open (%s)",
                    SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
    return backend;
}

MixerAudioBackend::MixerAudioBackend(MainLoopPoster poster) : poster_(std::move(poster)), open_(true) {
    channelGain_.fill(1.0f);
}

MixerAudioBackend::~MixerAudioBackend() {
    shutdown();
}

void MixerAudioBackend::onMixerMusicFinished() {
    // Audio thread: touch no mixer call and no engine object, only hand the notice over.
    MixerAudioBackend* backend = g_openBackend.load();
    if (!backend || !backend->poster_) {
        return;
    }
    // Both numbers are read at the moment the track ends, not when the task runs, since the main
    // loop may start another track in between.
    uint32_t generation = backend->musicGeneration_.load();
    uint64_t serial = g_openSerial.load();
    backend->poster_([backend, generation, serial] {
        // The order of these tests matters: backend may be a dangling pointer by now, and the
        // short circuit reads its generation only after the serial and the pointer show it is
        // still the open one.
        if (g_openSerial.load() != serial || g_openBackend.load() != backend ||
            backend->musicGeneration_.load() != generation) {
            return; // stopped, replaced or closed since
        }
        // Uses up this generation before the handler runs, so a second notice with the same number
        // is ignored and a track started inside the handler gets a number of its own.
        backend->musicGeneration_.fetch_add(1);
        if (backend->musicFinished_) {
            backend->musicFinished_();
        }
    });
}

_Mix_Music* MixerAudioBackend::loadMusic(const AudioSource& source) {
    auto found = music_.find(source.path);
    if (found != music_.end()) {
        return found->second;
    }
    // The prefix keeps the two kinds apart in the shared set, because a file that fails as an
    // effect may still load as music.
    if (undecodable_.count("music:" + source.path) > 0) {
        return nullptr;
    }
    Mix_Music* music = Mix_LoadMUS(source.path.c_str());
    if (!music) {
        undecodable_.insert("music:" + source.path);
        ENGINE_LOG_WARN(kTag, "cannot decode music %s: %s", source.name.c_str(), Mix_GetError());
        return nullptr;
    }
    music_[source.path] = music;
    return music;
}

bool MixerAudioBackend::preloadMusic(const AudioSource& source) {
    return open_ && loadMusic(source) != nullptr;
}

bool MixerAudioBackend::playMusic(const AudioSource& source, bool loop) {
    if (!open_) {
        return false;
    }
    Mix_Music* music = loadMusic(source);
    if (!music) {
        return false;
    }
    // Halting first makes the mixer's finished notice for the old track carry an old generation.
    musicGeneration_.fetch_add(1);
    Mix_HaltMusic();
    // With the counter at 4, the first bump gives 5, the notice raised by the halt captures 5, and
    // this bump gives 6. The posted task then sees 5 against 6 and returns. A natural end captured
    // at 4 and still waiting is dropped the same way.
    musicGeneration_.fetch_add(1);
    // The two mixer calls count differently: for music 1 means play once, while for a channel 0
    // means no repeats. In both, -1 loops without end.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        ENGINE_LOG_WARN(kTag, "cannot play music %s: %s", source.name.c_str(), Mix_GetError());
        return false;
    }
    musicPath_ = source.path;
    return true;
}

void MixerAudioBackend::stopMusic(bool release) {
    if (!open_) {
        return;
    }
    musicGeneration_.fetch_add(1);
    Mix_HaltMusic();
    musicGeneration_.fetch_add(1); // the halt itself runs the finished hook; that notice is not an end
    // musicPath_ outlives a stop without release, so a later stopMusic(true) can still free that
    // track. The halt comes first because the stream must not be freed while it plays.
    if (release && !musicPath_.empty()) {
        auto found = music_.find(musicPath_);
        if (found != music_.end()) {
            Mix_FreeMusic(found->second);
            music_.erase(found);
        }
        musicPath_.clear();
    }
}

void MixerAudioBackend::pauseMusic() {
    if (open_) {
        Mix_PauseMusic();
    }
}

void MixerAudioBackend::resumeMusic() {
    if (open_) {
        Mix_ResumeMusic();
    }
}

void MixerAudioBackend::setMusicVolume(float volume) {
    if (open_) {
        Mix_VolumeMusic(toMixerVolume(volume));
    }
}

Mix_Chunk* MixerAudioBackend::loadChunk(const AudioSource& source) {
    auto found = chunks_.find(source.path);
    if (found != chunks_.end()) {
        return found->second;
    }
    if (undecodable_.count("effect:" + source.path) > 0) {
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(source.path.c_str());
    if (!chunk) {
        undecodable_.insert("effect:" + source.path);
        ENGINE_LOG_WARN(kTag, "cannot decode effect %s: %s", source.name.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_[source.path] = chunk;
    return chunk;
}

bool MixerAudioBackend::preloadEffect(const AudioSource& source) {
    return open_ && loadChunk(source) != nullptr;
}

void MixerAudioBackend::unloadEffect(const AudioSource& source) {
    if (!open_) {
        return;
    }
    auto found = chunks_.find(source.path);
    if (found == chunks_.end()) {
        return;
    }
    // Channels using this chunk are halted before it is freed. Clearing the entry also stops a
    // later chunk allocated at the same address from being mistaken for this one.
    for (int channel = 0; channel < kChannelCount; ++channel) {
        if (channelChunk_[static_cast<size_t>(channel)] == found->second) {
            Mix_HaltChannel(channel);
            channelChunk_[static_cast<size_t>(channel)] = nullptr;
        }
    }
    Mix_FreeChunk(found->second);
    chunks_.erase(found);
}

int MixerAudioBackend::pickChannelForNewEffect() {
    // A free channel if there is one, else the one whose sound started longest ago.
    int oldest = 0;
    for (int channel = 0; channel < kChannelCount; ++channel) {
        // A paused channel still counts as playing for the mixer, so paused effects keep their
        // channels until all are taken and theirs is the oldest.
        if (!Mix_Playing(channel)) {
            return channel;
        }
        if (channelStartSerial_[static_cast<size_t>(channel)] <
            channelStartSerial_[static_cast<size_t>(oldest)]) {
            oldest = channel;
        }
    }
    Mix_HaltChannel(oldest);
    return oldest;
}

void MixerAudioBackend::applyChannelVolume(int channel) {
    Mix_Volume(channel, toMixerVolume(effectsVolume_ * channelGain_[static_cast<size_t>(channel)]));
}

int MixerAudioBackend::playEffect(const AudioSource& source, bool loop, float gain, float pan) {
    if (!open_) {
        return kInvalidEffectId;
    }
    // Must be asked before loadChunk(), which puts the path into one of these two containers and
    // would hide that this was a first load.
    if (chunks_.find(source.path) == chunks_.end() && undecodable_.count("effect:" + source.path) == 0) {
        ENGINE_LOG_INFO(kTag, "effect %s was not preloaded; loading it now", source.name.c_str());
    }
    Mix_Chunk* chunk = loadChunk(source);
    if (!chunk) {
        return kInvalidEffectId;
    }
    int channel = pickChannelForNewEffect();
    auto slot = static_cast<size_t>(channel);
    channelGain_[slot] = std::clamp(gain, 0.0f, 1.0f);
    // Volume and panning are set before the sound starts, so its first samples do not use the
    // levels of the channel's previous sound.
    applyChannelVolume(channel);
    // Pan -1..1 becomes a right share of 0..1, and the two sides add up to 254: pan 0 gives 127
    // and 127, pan -1 gives 254 and 0.
    float right = std::clamp((pan + 1.0f) * 0.5f, 0.0f, 1.0f);
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround((1.0f - right) * 254.0f)),
                   static_cast<Uint8>(std::lround(right * 254.0f)));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        ENGINE_LOG_WARN(kTag, "cannot play effect %s: %s", source.name.c_str(), Mix_GetError());
        return kInvalidEffectId;
    }
    channelChunk_[slot] = chunk;
    channelStartSerial_[slot] = ++playSerial_;
    int generation = ++channelGeneration_[slot];
    // Generations start at 1, so the smallest id is 32. Channel 3 on its second use gives 2 * 32 +
    // 3 = 67, which decodes as 67 % 32 = 3 and 67 / 32 = 2.
    return generation * kChannelCount + channel;
}

bool MixerAudioBackend::isEffectPlaying(int id) const {
    // Rejects kInvalidEffectId and other negative ids before the remainder is used as an array
    // index; -1 % 32 is -1 in C++.
    if (!open_ || id < kChannelCount) {
        return false;
    }
    int channel = id % kChannelCount;
    return channelGeneration_[static_cast<size_t>(channel)] == id / kChannelCount &&
           Mix_Playing(channel) != 0;
}

void MixerAudioBackend::stopEffect(int id) {
    if (isEffectPlaying(id)) {
        Mix_HaltChannel(id % kChannelCount);
    }
}

void MixerAudioBackend::pauseAllEffects() {
    if (open_) {
        Mix_Pause(-1);
    }
}

void MixerAudioBackend::resumeAllEffects() {
    if (open_) {
        Mix_Resume(-1);
    }
}

void MixerAudioBackend::stopAllEffects() {
    if (open_) {
        Mix_HaltChannel(-1);
    }
}

void MixerAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (!open_) {
        return;
    }
    // Each channel is scaled by its own gain again, so relative loudness survives: effects volume
    // 0.5 with gain 0.5 gives 0.25, or 32 on the mixer's scale.
    for (int channel = 0; channel < kChannelCount; ++channel) {
        applyChannelVolume(channel);
    }
}

void MixerAudioBackend::shutdown() {
    if (!open_) {
        return;
    }
    // Cleared first, so a repeated call, including the one from the destructor, returns at once.
    open_ = false;
    // Unhooking takes the mixer's lock, so no hook is running once it returns.
    Mix_HookMusicFinished(nullptr);
    // From here a finished task still waiting in the main loop fails its pointer test, and another
    // backend may be opened.
    g_openBackend = nullptr;
    // All playback stops before the cached chunks and tracks are freed, and they are freed while
    // the mixer is still open.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, chunk] : chunks_) {
        Mix_FreeChunk(chunk);
    }
    chunks_.clear();
    for (auto& [path, music] : music_) {
        Mix_FreeMusic(music);
    }
    music_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace engine
