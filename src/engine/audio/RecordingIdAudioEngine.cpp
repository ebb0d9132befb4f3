/*
 * Simulates plays addressed by id. play2d() puts an entry in plays_, update() advances its time,
 * and finish() removes it at its end. A callback then waits in finishing_ until the task handed to
 * the poster calls runFinish(). An id is therefore in one of the two maps at most, and stopping or
 * uncaching clears both, which cancels a callback already posted. end() empties them, freezes the
 * journal and makes later plays fail.
 */
#include "engine/audio/RecordingIdAudioEngine.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

constexpr const char* kTag = "audio";

std::string formatNumber(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

/// False (logged) for NaN; otherwise clamps to 0..1.
bool acceptVolume(float& volume) {
    // Comparisons with NaN are false, so the clamp below would let it through. Infinities do get
    // clamped, to 0 or 1.
    if (std::isnan(volume)) {
        ENGINE_LOG_WARN(kTag, "ignored a NaN volume");
        return false;
    }
    volume = std::clamp(volume, 0.0f, 1.0f);
    return true;
}

} // namespace

// self_ owns only a small cell holding the engine's address, not the engine, so it keeps nothing
// alive and goes away with it.
RecordingIdAudioEngine::RecordingIdAudioEngine(MainLoopPoster poster)
    : poster_(std::move(poster)), self_(std::make_shared<RecordingIdAudioEngine*>(this)) {}

RecordingIdAudioEngine::~RecordingIdAudioEngine() = default;

void RecordingIdAudioEngine::note(std::string line) {
    if (!ended_) {
        journal_.push_back(std::move(line));
    }
}

RecordingIdAudioEngine::Play* RecordingIdAudioEngine::find(int audioId) {
    auto it = plays_.find(audioId);
    return it == plays_.end() ? nullptr : &it->second;
}

const RecordingIdAudioEngine::Play* RecordingIdAudioEngine::find(int audioId) const {
    auto it = plays_.find(audioId);
    return it == plays_.end() ? nullptr : &it->second;
}

std::string RecordingIdAudioEngine::fileOf(int audioId) const {
    const Play* play = find(audioId);
    return play ? play->file : std::string();
}

bool RecordingIdAudioEngine::isLooping(int audioId) const {
    const Play* play = find(audioId);
    return play && play->loop;
}

bool RecordingIdAudioEngine::hasFinishCallback(int audioId) const {
    const Play* play = find(audioId);
    return play && play->onFinish != nullptr;
}

std::vector<int> RecordingIdAudioEngine::liveIds() const {
    std::vector<int> ids;
    // The map is sorted by id and ids only grow, which gives the play order.
    for (const auto& [id, play] : plays_) {
        ids.push_back(id);
    }
    return ids;
}

int RecordingIdAudioEngine::play2d(const std::string& file, bool loop, float volume) {
    // acceptVolume() also clamps `volume` in place, so the value stored and journalled below is
    // already in range. A refused call uses up no id.
    if (ended_ || file.empty() || !acceptVolume(volume)) {
        note("play2d " + file + " -> -1");
        return kInvalidAudioId;
    }
    // The first id is 0, so callers must compare with kInvalidAudioId and not test for zero.
    const int id = nextId_++;
    Play play;
    play.file = file;
    play.loop = loop;
    play.volume = volume;
    auto length = trackLengths_.find(file);
    if (length != trackLengths_.end()) {
        play.length = length->second;
    }
    plays_[id] = std::move(play);
    cached_.insert(file);
    note("play2d " + file + " loop=" + (loop ? "1" : "0") + " volume=" + formatNumber(volume) + " -> " +
         std::to_string(id));
    return id;
}

void RecordingIdAudioEngine::setVolume(int audioId, float volume) {
    // Journals the volume as asked, before clamping: 1.5 is written as 1.5 but stored as 1.
    note("setVolume " + std::to_string(audioId) + " " + formatNumber(volume));
    Play* play = find(audioId);
    if (play && !ended_ && acceptVolume(volume)) {
        play->volume = volume;
    }
}

float RecordingIdAudioEngine::getVolume(int audioId) const {
    const Play* play = find(audioId);
    return play ? play->volume : 0.0f;
}

void RecordingIdAudioEngine::pause(int audioId) {
    note("pause " + std::to_string(audioId));
    if (Play* play = find(audioId)) {
        play->paused = true;
    }
}

void RecordingIdAudioEngine::resume(int audioId) {
    note("resume " + std::to_string(audioId));
    if (Play* play = find(audioId)) {
        play->paused = false;
    }
}

void RecordingIdAudioEngine::stop(int audioId) {
    note("stop " + std::to_string(audioId));
    plays_.erase(audioId);
    // The posted task may still run, but runFinish() then finds no entry and does nothing.
    finishing_.erase(audioId);
}

void RecordingIdAudioEngine::stopAll() {
    note("stopAll");
    plays_.clear();
    finishing_.clear();
}

IdAudioEngine::State RecordingIdAudioEngine::getState(int audioId) const {
    const Play* play = find(audioId);
    if (!play) {
        // Also the answer for a play that has ended and whose callback is still waiting.
        return State::Error;
    }
    return play->paused ? State::Paused : State::Playing;
}

float RecordingIdAudioEngine::getCurrentTime(int audioId) const {
    const Play* play = find(audioId);
    return play ? static_cast<float>(play->time) : 0.0f;
}

float RecordingIdAudioEngine::getDuration(int audioId) const {
    const Play* play = find(audioId);
    return play ? play->length : kTimeUnknown;
}

bool RecordingIdAudioEngine::setCurrentTime(int audioId, float seconds) {
    note("seek " + std::to_string(audioId) + " " + formatNumber(seconds));
    Play* play = find(audioId);
    // The negated comparison refuses NaN as well as negative times. A negative length means
    // unknown and sets no upper limit. With length 10, a seek to 10 is accepted and 10.5 is
    // refused; after a seek to exactly 10, the next update() ends or wraps the play unless it is
    // paused.
    if (!play || !(seconds >= 0.0f) || (play->length >= 0.0f && seconds > play->length)) {
        return false;
    }
    play->time = seconds;
    return true;
}

void RecordingIdAudioEngine::setFinishCallback(int audioId, FinishCallback callback) {
    if (Play* play = find(audioId)) {
        play->onFinish = std::move(callback);
        return;
    }
    // A play that has ended can still have its callback replaced until the posted task runs. One
    // that ended without a callback has no entry here, so setting one then has no effect.
    auto pending = finishing_.find(audioId);
    if (pending != finishing_.end()) {
        pending->second.onFinish = std::move(callback);
    }
}

void RecordingIdAudioEngine::preload(const std::string& file) {
    note("preload " + file);
    if (!ended_ && !file.empty()) {
        cached_.insert(file);
    }
}

void RecordingIdAudioEngine::uncache(const std::string& file) {
    note("uncache " + file);
    cached_.erase(file);
    // Dropping a file also ends its plays, without a callback. erase() returns the next valid
    // iterator, so the loop must not advance again after it.
    for (auto it = plays_.begin(); it != plays_.end();) {
        it = it->second.file == file ? plays_.erase(it) : std::next(it);
    }
    for (auto it = finishing_.begin(); it != finishing_.end();) {
        it = it->second.file == file ? finishing_.erase(it) : std::next(it);
    }
}

void RecordingIdAudioEngine::uncacheAll() {
    note("uncacheAll");
    cached_.clear();
    plays_.clear();
    finishing_.clear();
}

void RecordingIdAudioEngine::end() {
    note("end");
    ended_ = true;
    plays_.clear();
    finishing_.clear();
    cached_.clear();
}

void RecordingIdAudioEngine::update(float seconds) {
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (ended_ || !(seconds > 0.0f)) {
        return;
    }
    // Ended ids are collected first because finish() erases from plays_, which would break the
    // loop over it. finish() looks each id up again, so one stopped meanwhile by a callback is
    // skipped.
    std::vector<int> finished;
    for (auto& [id, play] : plays_) {
        if (play.paused) {
            continue;
        }
        play.time += seconds;
        if (play.length < 0.0f || play.time < play.length) {
            continue;
        }
        // Keeps the overshoot: with length 4, a time of 4.5 becomes 0.5. A looping play of length
        // 0 finishes instead, since fmod by 0 gives NaN.
        if (play.loop && play.length > 0.0f) {
            play.time = std::fmod(play.time, static_cast<double>(play.length));
        } else {
            finished.push_back(id);
        }
    }
    for (int id : finished) {
        finish(id);
    }
}

void RecordingIdAudioEngine::finish(int audioId) {
    auto it = plays_.find(audioId);
    if (it == plays_.end()) {
        return;
    }
    note("finished " + std::to_string(audioId));
    // File and callback are moved out before the erase destroys the play that holds them.
    Finish pending{it->second.file, std::move(it->second.onFinish)};
    plays_.erase(it);
    if (!pending.onFinish || !poster_) {
        return;
    }
    // Stored before posting, so that runFinish() finds the entry even if the poster runs the task
    // at once.
    finishing_[audioId] = std::move(pending);
    std::weak_ptr<RecordingIdAudioEngine*> weak = self_;
    poster_([weak, audioId] {
        if (auto self = weak.lock()) {
            (*self)->runFinish(audioId);
        }
    });
}

void RecordingIdAudioEngine::runFinish(int audioId) {
    auto it = finishing_.find(audioId);
    if (it == finishing_.end()) {
        return;
    }
    // Taken out of the map before the call: the callback runs at most once and may itself stop
    // plays or end the engine without destroying the function being run.
    Finish pending = std::move(it->second);
    finishing_.erase(it);
    if (pending.onFinish) {
        pending.onFinish(audioId, pending.file);
    }
}

} // namespace engine
