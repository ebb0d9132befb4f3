#pragma once

#include "engine/audio/AudioBackend.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

/// Sound through SDL_mixer: one music stream and kChannelCount effect channels. Effects are decoded
/// when preloaded (or, once, on the first play of a file not preloaded) and never on a later play.
/// An effect id names (channel, generation): when a channel is reused the old id goes stale.
/// Pitch is not supported. Only one instance may be open at a time (the mixer is process-wide).
/// Main thread only; the mixer's finished hook runs on the audio thread and only posts a task.
class MixerAudioBackend : public AudioBackend {
public:
    static constexpr int kChannelCount = 32;

    /// Opens the audio device; null (logged) when there is none. `poster` carries the end of a
    /// track from the audio thread to the main loop.
    static std::unique_ptr<MixerAudioBackend> open(MainLoopPoster poster);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    const char* name() const override { return "sdl_mixer"; }
    bool needsFiles() const override { return true; }
    bool preloadMusic(const AudioSource& source) override;
    bool playMusic(const AudioSource& source, bool loop) override;
    void stopMusic(bool release) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    void setMusicFinishedHandler(std::function<void()> handler) override {
        musicFinished_ = std::move(handler);
    }
    bool preloadEffect(const AudioSource& source) override;
    void unloadEffect(const AudioSource& source) override;
    int playEffect(const AudioSource& source, bool loop, float gain, float pan) override;
    void stopEffect(int id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    void shutdown() override;

    /// True while the channel of this id still plays this id's sound (tests).
    bool isEffectPlaying(int id) const;

private:
    explicit MixerAudioBackend(MainLoopPoster poster);
    static void onMixerMusicFinished();

    _Mix_Music* loadMusic(const AudioSource& source);
    Mix_Chunk* loadChunk(const AudioSource& source);
    int pickChannelForNewEffect();
    void applyChannelVolume(int channel);

    MainLoopPoster poster_;
    std::function<void()> musicFinished_;
    bool open_ = false;

    std::unordered_map<std::string, _Mix_Music*> music_;
    std::string musicPath_;
    /// Bumped by every play and stop, so a finished notice that belongs to an older track is dropped.
    std::atomic<uint32_t> musicGeneration_{0};

    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    /// Files that failed to decode once: not retried, not logged again.
    std::unordered_set<std::string> undecodable_;
    std::array<int, kChannelCount> channelGeneration_{};
    std::array<uint64_t, kChannelCount> channelStartSerial_{};
    std::array<float, kChannelCount> channelGain_{};
    std::array<Mix_Chunk*, kChannelCount> channelChunk_{};
    uint64_t playSerial_ = 0;
    float effectsVolume_ = 1.0f;
};

} // namespace engine
