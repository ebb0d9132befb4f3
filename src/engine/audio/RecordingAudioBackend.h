#pragma once

#include "engine/audio/AudioBackend.h"

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// The backend for headless runs and tests, and the fallback when no audio device opens: it makes
/// no sound and keeps a journal of every call. Tracks given a length with setTrackLength() end after
/// that much time of update() calls (the test driver's virtual clock); others play until stopped.
/// Main thread only.
class RecordingAudioBackend : public AudioBackend {
public:
    struct EffectPlay {
        std::string file;
        bool loop = false;
        float gain = 1.0f;
        float pan = 0.0f;
        int id = kInvalidEffectId;
    };

    /// `needsFiles` true makes a source that was not found fail as it would on a device.
    explicit RecordingAudioBackend(bool needsFiles = false) : needsFiles_(needsFiles) {}

    /// Length in seconds of the track with this name (as the game names it).
    void setTrackLength(const std::string& name, float seconds) { trackLengths_[name] = seconds; }

    // Queries.
    const std::string& lastMusicFile() const { return lastMusicFile_; }
    bool lastMusicLoop() const { return lastMusicLoop_; }
    bool isMusicPlaying() const { return musicPlaying_ && !musicPaused_; }
    bool isMusicPaused() const { return musicPaused_; }
    bool effectsPaused() const { return effectsPaused_; }
    const std::vector<EffectPlay>& effectsPlayed() const { return effectsPlayed_; }
    const std::vector<int>& stoppedEffectIds() const { return stoppedIds_; }
    const std::vector<float>& musicVolumeHistory() const { return musicVolumes_; }
    const std::vector<float>& effectsVolumeHistory() const { return effectsVolumes_; }
    const std::set<std::string>& preloadedEffects() const { return preloadedEffects_; }
    const std::set<std::string>& preloadedMusic() const { return preloadedMusic_; }
    /// Every call in order, one line each ("playMusic op.mp3 loop=1").
    const std::vector<std::string>& journal() const { return journal_; }
    bool isShutDown() const { return shutDown_; }

    const char* name() const override { return "recording"; }
    bool needsFiles() const override { return needsFiles_; }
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
    void update(float seconds) override;
    void shutdown() override;

private:
    void note(std::string line);

    bool needsFiles_;
    bool shutDown_ = false;
    std::unordered_map<std::string, float> trackLengths_;
    std::function<void()> musicFinished_;

    std::string lastMusicFile_;
    bool lastMusicLoop_ = false;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    double musicTime_ = 0.0;

    bool effectsPaused_ = false;
    int nextEffectId_ = 1;
    std::set<int> liveEffectIds_;
    std::vector<EffectPlay> effectsPlayed_;
    std::vector<int> stoppedIds_;
    std::vector<float> musicVolumes_;
    std::vector<float> effectsVolumes_;
    std::set<std::string> preloadedEffects_;
    std::set<std::string> preloadedMusic_;
    std::vector<std::string> journal_;
};

} // namespace engine
