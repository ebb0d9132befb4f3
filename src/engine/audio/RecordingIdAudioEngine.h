#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/IdAudioEngine.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// The id-based engine for headless runs and tests: no sound, a journal of every call, and a clock
/// driven by update(). A track given a length with setTrackLength() ends after that much playing
/// time (paused time not counted): a looping play starts over at 0, as a device's own loop does;
/// any other play finishes and its callback is posted. Tracks without a length play until stopped
/// and report kTimeUnknown as their duration. Main thread only.
class RecordingIdAudioEngine : public IdAudioEngine {
public:
    /// `poster` hands finish callbacks to the main loop.
    explicit RecordingIdAudioEngine(MainLoopPoster poster);
    ~RecordingIdAudioEngine() override;

    /// Length in seconds of `file` (as the caller names it), for plays started from now on.
    void setTrackLength(const std::string& file, float seconds) { trackLengths_[file] = seconds; }

    /// Ends the play `audioId` now, as a device reports a track that ran out (also a looping one,
    /// which the recording clock never ends): its callback is posted as at a natural end.
    void finishNow(int audioId) { finish(audioId); }

    // Queries.
    /// Every call in order, one line each ("play2d a.ogg loop=1 volume=0.5 -> 1", "stop 1").
    const std::vector<std::string>& journal() const { return journal_; }
    /// The file of a live play, or "" for an unknown id.
    std::string fileOf(int audioId) const;
    bool isLooping(int audioId) const;
    /// Whether a finish callback is set on the live play `audioId`.
    bool hasFinishCallback(int audioId) const;
    /// Ids not yet stopped or finished, in play order.
    std::vector<int> liveIds() const;
    const std::set<std::string>& cachedFiles() const { return cached_; }
    bool isEnded() const { return ended_; }

    int play2d(const std::string& file, bool loop, float volume) override;
    void setVolume(int audioId, float volume) override;
    float getVolume(int audioId) const override;
    void pause(int audioId) override;
    void resume(int audioId) override;
    void stop(int audioId) override;
    void stopAll() override;
    State getState(int audioId) const override;
    float getCurrentTime(int audioId) const override;
    float getDuration(int audioId) const override;
    bool setCurrentTime(int audioId, float seconds) override;
    void setFinishCallback(int audioId, FinishCallback callback) override;
    void preload(const std::string& file) override;
    void uncache(const std::string& file) override;
    void uncacheAll() override;
    void end() override;
    void update(float seconds) override;

private:
    struct Play {
        std::string file;
        bool loop = false;
        float volume = 1.0f;
        bool paused = false;
        double time = 0.0;
        float length = kTimeUnknown;
        FinishCallback onFinish;
    };
    struct Finish {
        std::string file;
        FinishCallback onFinish;
    };

    void note(std::string line);
    Play* find(int audioId);
    const Play* find(int audioId) const;
    /// The play has reached its end: forget it and post its callback.
    void finish(int audioId);
    void runFinish(int audioId);

    MainLoopPoster poster_;
    /// Posted callbacks hold a weak handle on this, so none runs after the engine is gone.
    std::shared_ptr<RecordingIdAudioEngine*> self_;
    bool ended_ = false;
    int nextId_ = 0;
    std::map<int, Play> plays_;
    std::unordered_map<int, Finish> finishing_;
    std::unordered_map<std::string, float> trackLengths_;
    std::set<std::string> cached_;
    std::vector<std::string> journal_;
};

} // namespace engine
