/*
 * Keeps the game's view of sound (track, music state, volumes, effects started) and forwards the
 * work to one owned backend. Play and preload calls first pass the isUsable() gate, then turn the
 * file name into a path through resolve(), and only then reach the backend. The end of a track
 * comes back through the handler that setBackend() installs. Volumes are stored here as well as
 * forwarded, so a backend that is swapped in starts at the current levels. end() closes the gate
 * for good.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/FileUtils.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr const char* kTag = "audio";

std::string resolveThroughFileUtils(const std::string& file) {
    return FileUtils::getInstance()->fullPathForFilename(file);
}

} // namespace

AudioEngine* AudioEngine::getInstance() {
    auto& slot = instanceSlot<AudioEngine>();
    if (!slot) {
        slot = std::make_unique<AudioEngine>(std::make_unique<RecordingAudioBackend>());
    }
    return slot.get();
}

void AudioEngine::destroyInstance() {
    instanceSlot<AudioEngine>().reset();
}

// Never returns null: headless runs and failed device opens both end at the recording backend. The
// poster is used only on the mixer path.
std::unique_ptr<AudioBackend> AudioEngine::openBackend(bool headless, MainLoopPoster poster) {
    if (!headless) {
        if (auto mixer = MixerAudioBackend::open(std::move(poster))) {
            return mixer;
        }
        ENGINE_LOG_INFO(kTag, "playing without sound");
    }
    return std::make_unique<RecordingAudioBackend>();
}

AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend) : resolver_(&resolveThroughFileUtils) {
    setBackend(std::move(backend));
}

AudioEngine::~AudioEngine() {
    end();
}

// A null backend is allowed and leaves the engine inert until another is set. A track that was
// playing is not started again on the new backend; only the handler and the two volumes are
// carried over.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (backend_) {
        backend_->shutdown();
    }
    backend_ = std::move(backend);
    if (!backend_) {
        return;
    }
    // The handler holds a plain this. The engine owns the backend, cannot be copied, and shuts the
    // backend down in its destructor.
    backend_->setMusicFinishedHandler([this] { onMusicFinished(); });
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
}

// An empty name skips the resolver and gets an empty path. With the recording backend an
// unresolved "hit.wav" still succeeds by name; with a device it fails.
bool AudioEngine::resolve(const std::string& file, AudioSource& source) {
    source.name = file;
    source.path = file.empty() ? std::string() : resolver_(file);
    if (!source.path.empty() || !backend_->needsFiles()) {
        return true;
    }
    // insert() reports true only for a name not seen before, which limits the warning to one per
    // file however often the game retries.
    if (reportedMissing_.insert(file).second) {
        ENGINE_LOG_WARN(kTag, "sound file \"%s\" not found; it stays silent", file.c_str());
    }
    return false;
}

bool AudioEngine::acceptVolume(float& volume, const char* which) {
    // NaN has to be caught before the clamp, because its comparisons are all false and std::clamp
    // would hand it back unchanged. Other values are pulled into range in place, so 1.5 becomes 1.
    if (std::isnan(volume)) {
        ENGINE_LOG_WARN(kTag, "ignored a NaN %s volume", which);
        return false;
    }
    volume = std::clamp(volume, 0.0f, 1.0f);
    return true;
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    AudioSource source;
    if (isUsable() && resolve(file, source)) {
        backend_->preloadMusic(source);
    }
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    if (!isUsable()) {
        return;
    }
    // File and loop flag are recorded before the attempt, so they name the last track asked for
    // even when it could not start; musicState_ tells whether it did.
    musicFile_ = file;
    musicLoop_ = loop;
    AudioSource source;
    bool started = resolve(file, source) && backend_->playMusic(source, loop);
    musicState_ = started ? MusicState::Playing : MusicState::Stopped;
    if (started) {
        backend_->setMusicVolume(musicVolume_);
    }
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    if (!isUsable()) {
        return;
    }
    backend_->stopMusic(releaseData);
    musicState_ = MusicState::Stopped;
}

// Only Playing moves to Paused, and only Paused moves back in resumeBackgroundMusic(). A resume
// after a stop therefore cannot mark a finished track as playing.
void AudioEngine::pauseBackgroundMusic() {
    if (!isUsable() || musicState_ != MusicState::Playing) {
        return;
    }
    backend_->pauseMusic();
    musicState_ = MusicState::Paused;
}

void AudioEngine::resumeBackgroundMusic() {
    if (!isUsable() || musicState_ != MusicState::Paused) {
        return;
    }
    backend_->resumeMusic();
    musicState_ = MusicState::Playing;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    if (!isUsable() || !acceptVolume(volume, "music")) {
        return;
    }
    musicVolume_ = volume;
    backend_->setMusicVolume(volume);
}

// Reached from the backend when a track runs out. The checks leave a looping or paused track in
// its state, and musicFile_ keeps its name.
void AudioEngine::onMusicFinished() {
    if (!musicLoop_ && musicState_ == MusicState::Playing) {
        musicState_ = MusicState::Stopped;
    }
}

void AudioEngine::preloadEffect(const std::string& file) {
    AudioSource source;
    if (isUsable() && resolve(file, source)) {
        backend_->preloadEffect(source);
    }
}

void AudioEngine::unloadEffect(const std::string& file) {
    if (!isUsable()) {
        return;
    }
    // No lookup log here: unloading something never loaded is an ordinary call.
    AudioSource source{file, file.empty() ? std::string() : resolver_(file)};
    backend_->unloadEffect(source);
}

int AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    if (!isUsable()) {
        return kInvalidEffectId;
    }
    if (pitch != 1.0f && !pitchReported_) {
        pitchReported_ = true;
        ENGINE_LOG_INFO(kTag, "effect pitch is not supported; playing at normal pitch");
    }
    // Unlike a NaN volume, which is refused, a NaN here is replaced by the neutral value so the
    // sound is still heard.
    if (std::isnan(gain) || std::isnan(pan)) {
        ENGINE_LOG_WARN(kTag, "effect %s has a NaN gain or pan; using 1 and 0", file.c_str());
        gain = std::isnan(gain) ? 1.0f : gain;
        pan = std::isnan(pan) ? 0.0f : pan;
    }
    AudioSource source;
    if (!resolve(file, source)) {
        return kInvalidEffectId;
    }
    int id = backend_->playEffect(source, loop, std::clamp(gain, 0.0f, 1.0f), std::clamp(pan, -1.0f, 1.0f));
    // Only plays the backend accepted enter the list, under the name the game used and not the
    // resolved path.
    if (id != kInvalidEffectId) {
        effectsPlayed_.push_back(file);
    }
    return id;
}

void AudioEngine::stopEffect(int id) {
    if (isUsable() && id != kInvalidEffectId) {
        backend_->stopEffect(id);
    }
}

void AudioEngine::pauseAllEffects() {
    if (isUsable()) {
        backend_->pauseAllEffects();
    }
}

void AudioEngine::resumeAllEffects() {
    if (isUsable()) {
        backend_->resumeAllEffects();
    }
}

void AudioEngine::stopAllEffects() {
    if (isUsable()) {
        backend_->stopAllEffects();
    }
}

void AudioEngine::setEffectsVolume(float volume) {
    if (!isUsable() || !acceptVolume(volume, "effects")) {
        return;
    }
    effectsVolume_ = volume;
    backend_->setEffectsVolume(volume);
}

void AudioEngine::update(float seconds) {
    if (isUsable()) {
        backend_->update(seconds);
    }
}

// The backend is shut down but not destroyed, so backend() and the state getters still answer
// afterwards, for example for the dump. The destructor calls this too, and ended_ makes the second
// call return early.
void AudioEngine::end() {
    if (ended_) {
        return;
    }
    ended_ = true;
    musicState_ = MusicState::Stopped;
    if (backend_) {
        backend_->shutdown();
    }
}

} // namespace engine
