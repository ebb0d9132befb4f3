#pragma once

#include <functional>
#include <string>

namespace engine {

/// Hands a task to the main loop from any thread (Director::postTask, or a TaskQueue in tests).
using MainLoopPoster = std::function<void(std::function<void()>)>;

/// A sound file as the game named it and where it was found ("" when the search paths had none).
struct AudioSource {
    std::string name;
    std::string path;
};

/// The device side of the audio engine. AudioEngine keeps the state the game sees (what plays, the
/// volumes); a backend turns it into sound or into a journal. Main thread only, except where noted.
/// Volumes and gains are 0..1, pan is -1 (left) .. 1 (right).
class AudioBackend {
public:
    static constexpr int kInvalidEffectId = -1;

    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    /// True when a source without a path must fail (a real device); false when the backend only
    /// records what would play.
    virtual bool needsFiles() const = 0;

    virtual bool preloadMusic(const AudioSource& source) = 0;
    /// Starts the track from the beginning, replacing the current one. False when it cannot play.
    virtual bool playMusic(const AudioSource& source, bool loop) = 0;
    virtual void stopMusic(bool release) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    /// Called on the main thread when the current non-looping track ends by itself (never after
    /// stopMusic or a new playMusic).
    virtual void setMusicFinishedHandler(std::function<void()> handler) = 0;

    virtual bool preloadEffect(const AudioSource& source) = 0;
    /// Forgets a loaded effect; a file never loaded is a no-op.
    virtual void unloadEffect(const AudioSource& source) = 0;
    /// Plays at effects volume x gain. Returns an id unique for this backend, or kInvalidEffectId.
    virtual int playEffect(const AudioSource& source, bool loop, float gain, float pan) = 0;
    /// Stops that play; an unknown or stale id does nothing.
    virtual void stopEffect(int id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    /// Applies to effects playing now and later.
    virtual void setEffectsVolume(float volume) = 0;

    /// Advances the backend's own clock by one frame of `seconds` (the recording backend ends
    /// tracks with it; a device keeps its own time).
    virtual void update(float seconds) { (void)seconds; }
    /// Stops everything and frees the device; later calls are no-ops.
    virtual void shutdown() = 0;
};

} // namespace engine
