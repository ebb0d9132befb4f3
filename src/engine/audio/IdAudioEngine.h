#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

/// The id-based audio engine beside the simple one (AudioEngine): every play gets its own audio id,
/// and later calls address that play by its id (volume, pause, resume, stop, state, position, seek,
/// a finish callback). Several plays may run at once. Ids are never reused within one instance;
/// kInvalidAudioId, unknown and finished ids are ignored by every call. Times are seconds, volumes
/// 0..1 (clamped; NaN ignored). After end() every call is a no-op. Main thread only.
///
/// This desktop build has one implementation, RecordingIdAudioEngine, which makes no sound and keeps
/// time through update() (the runner's pass tick, the test driver's fixed step).
class IdAudioEngine {
public:
    static constexpr int kInvalidAudioId = -1;
    /// What getDuration() answers when the length of a track is not known.
    static constexpr float kTimeUnknown = -1.0f;

    enum class State { Error = -1, Initializing, Playing, Paused };

    /// Called once on the main loop (posted, never inside the engine's own calls) when a play that
    /// does not loop reaches its end; the id is already finished then.
    using FinishCallback = std::function<void(int audioId, const std::string& file)>;

    /// The process-wide engine; made on first use as a RecordingIdAudioEngine that posts its
    /// callbacks to the Director's main loop.
    static IdAudioEngine* getInstance();
    /// The instance, or null when none was made (the runner's tick uses this to make none).
    static IdAudioEngine* getInstanceIfExists();
    static void setInstance(std::unique_ptr<IdAudioEngine> engine);
    /// Ends and forgets the instance; callbacks not yet run are dropped.
    static void destroyInstance();

    virtual ~IdAudioEngine() = default;

    /// Starts `file` from its beginning at `volume`. The new id, or kInvalidAudioId when it cannot play.
    virtual int play2d(const std::string& file, bool loop, float volume) = 0;
    virtual void setVolume(int audioId, float volume) = 0;
    /// The play's volume; 0 for an unknown id.
    virtual float getVolume(int audioId) const = 0;
    virtual void pause(int audioId) = 0;
    virtual void resume(int audioId) = 0;
    /// Ends the play without its finish callback (also one already posted).
    virtual void stop(int audioId) = 0;
    virtual void stopAll() = 0;
    /// Error for an unknown or finished id.
    virtual State getState(int audioId) const = 0;
    /// Seconds from the track's beginning; 0 for an unknown id.
    virtual float getCurrentTime(int audioId) const = 0;
    /// The track's length in seconds, or kTimeUnknown.
    virtual float getDuration(int audioId) const = 0;
    /// Moves the play to `seconds`; false for an unknown id or a time outside the track.
    virtual bool setCurrentTime(int audioId, float seconds) = 0;
    /// Replaces the play's finish callback; an empty function removes it (a finish already posted
    /// then calls nothing).
    virtual void setFinishCallback(int audioId, FinishCallback callback) = 0;

    virtual void preload(const std::string& file) = 0;
    /// Drops a cached file; plays of it stop (without their callbacks).
    virtual void uncache(const std::string& file) = 0;
    virtual void uncacheAll() = 0;
    /// Stops everything and drops pending callbacks; later calls are no-ops.
    virtual void end() = 0;

    /// One frame of `seconds` for the engine's clock.
    virtual void update(float seconds) = 0;
};

} // namespace engine
