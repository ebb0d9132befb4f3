#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

/// The simple audio engine: one music track and fire-and-forget effects addressed by id.
///
/// It keeps the state the game sees (which track, looping, playing, the two volumes) and hands the
/// sound itself to a backend: SDL_mixer where a device opens, the recording backend headless or when
/// no device opens. File names are resolved through the search paths; one file may serve as music and
/// as effect. A file that cannot be found or decoded is silent: music does not start, playEffect
/// returns kInvalidEffectId, and one line is logged per file. Volumes are 0..1 (clamped; NaN ignored).
/// After end() every call is a no-op. Main thread only.
class AudioEngine {
public:
    static constexpr int kInvalidEffectId = AudioBackend::kInvalidEffectId;
    using PathResolver = std::function<std::string(const std::string&)>;

    /// The process-wide engine; made on first use with a recording backend (silent).
    static AudioEngine* getInstance();
    /// Ends and forgets the instance (tests start clean with this; the runner calls it at exit).
    static void destroyInstance();

    /// Opens SDL_mixer unless `headless`; falls back to the recording backend when no device opens.
    static std::unique_ptr<AudioBackend> openBackend(bool headless, MainLoopPoster poster);

    explicit AudioEngine(std::unique_ptr<AudioBackend> backend);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    /// Replaces the backend (the old one is shut down); the engine's state stays as it is.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* backend() const { return backend_.get(); }
    /// How names become paths; the default asks FileUtils.
    void setPathResolver(PathResolver resolver) { resolver_ = std::move(resolver); }

    // Music.
    void preloadBackgroundMusic(const std::string& file);
    /// Starts `file` from its beginning, replacing any track.
    void playBackgroundMusic(const std::string& file, bool loop = false);
    /// `releaseData` also frees the decoded track.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    /// True from play until stop, pause or the end of a non-looping track.
    bool isBackgroundMusicPlaying() const { return musicState_ == MusicState::Playing; }
    float getBackgroundMusicVolume() const { return musicVolume_; }
    /// Applies at once to the playing track.
    void setBackgroundMusicVolume(float volume);

    // Effects.
    void preloadEffect(const std::string& file);
    /// Forgets a preloaded effect; a file never loaded is a harmless no-op.
    void unloadEffect(const std::string& file);
    /// Plays at effects volume x gain; pitch is not supported (ignored, logged once). Returns the
    /// effect's id or kInvalidEffectId.
    int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                   float gain = 1.0f);
    /// Stops one effect; kInvalidEffectId, unknown and stale ids do nothing.
    void stopEffect(int id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    float getEffectsVolume() const { return effectsVolume_; }
    /// Applies to effects already playing as well.
    void setEffectsVolume(float volume);

    /// One frame of `seconds` for the backend's clock (the runner calls it every frame).
    void update(float seconds);
    /// Stops everything and closes the device; later calls are no-ops.
    void end();
    bool isEnded() const { return ended_; }

    // State for the run's dump.
    const std::string& musicFile() const { return musicFile_; }
    bool isMusicLooping() const { return musicLoop_; }
    bool isMusicPaused() const { return musicState_ == MusicState::Paused; }
    /// Every effect file that started playing, in order.
    const std::vector<std::string>& effectsPlayed() const { return effectsPlayed_; }
    /// For each entry of effectsPlayed(), the frame number of the first dump that lists it: the
    /// Director's pass count after the pass the effect started in (before any pass: the count then).
    const std::vector<uint64_t>& effectFrames() const { return effectFrames_; }

private:
    enum class MusicState { Stopped, Playing, Paused };

    bool isUsable() const { return !ended_ && backend_ != nullptr; }
    /// Fills `source` for `file`; false (logged once per file) when the backend cannot use it.
    bool resolve(const std::string& file, AudioSource& source);
    /// False (logged) for NaN.
    static bool acceptVolume(float& volume, const char* which);
    void onMusicFinished();

    std::unique_ptr<AudioBackend> backend_;
    PathResolver resolver_;
    bool ended_ = false;

    std::string musicFile_;
    bool musicLoop_ = false;
    MusicState musicState_ = MusicState::Stopped;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::vector<std::string> effectsPlayed_;
    std::vector<uint64_t> effectFrames_;
    std::set<std::string> reportedMissing_;
    bool pitchReported_ = false;
};

} // namespace engine
