/*
 * Plays one music track and any number of effects by name, resolving each name through an optional
 * list file and the extensions of the platform. Most sounds go to the id-based engine; WAV effects
 * on Windows go to the simple one. The music's name, id and fade fields are shared by play, stop,
 * pause and resume, which start a fade or act at once. The scheduler calls update, which moves the
 * fade on, carries out the stop or pause waiting at its end, and keeps the track inside its loop
 * points.
 */
#include "game/scenes/retired/AudioManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/IdAudioEngine.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <functional>
#include <rapidjson/document.h>
#include <vector>

namespace {

constexpr const char* kTag = "audio";
/// A fade given no time still has to end: it takes this many seconds instead.
constexpr float kShortestFade = 0.01f;
/// A play that has come back this far before the loop start was taken there by the engine's own loop.
constexpr float kLoopRestartSlack = 0.1f;
/// A loop end at least this far before the track's end is kept by seeking; a later one is left to
/// the engine's own loop.
constexpr float kLoopEndMargin = 0.2f;

AudioManager* gInstance = nullptr;

// Yields Android, IPhone or Other; every iOS device is reported as IPhone. Without an application
// the answer is Other, for which a bare name can only become a .wav file.
AudioManager::Platform platformFromEngine() {
    const engine::Application* app = engine::Application::getInstance();
    if (!app) {
        return AudioManager::Platform::Other;
    }
    switch (app->getTargetPlatform()) {
    case engine::TargetPlatform::Android:
        return AudioManager::Platform::Android;
    case engine::TargetPlatform::IOS:
        return AudioManager::Platform::IPhone;
    case engine::TargetPlatform::Other:
        break;
    }
    return AudioManager::Platform::Other;
}

/// The extensions a bare name may take on `platform`, in the order they are tried.
std::vector<const char*> extensionsFor(AudioManager::Platform platform) {
    // The first match wins, so the order is a preference. The .wav extension is missing here
    // because getFileName falls back to it.
    switch (platform) {
    case AudioManager::Platform::IPhone:
    case AudioManager::Platform::IPad:
        return {".m4a", ".caf", ".mp3"};
    case AudioManager::Platform::Android:
        return {".m4a", ".ogg", ".mp3"};
    case AudioManager::Platform::Windows:
        return {".mp3", ".ogg"};
    case AudioManager::Platform::Other:
        break;
    }
    return {};
}

bool fileExists(const std::string& name) {
    return !name.empty() && engine::FileUtils::getInstance()->isFileExist(name);
}

engine::AudioEngine& simpleEngine() {
    return *engine::AudioEngine::getInstance();
}

/// The members of `root[key]` when that is an object; an empty object otherwise.
const rapidjson::Value& objectMember(const rapidjson::Value& root, const char* key) {
    // Static, because the function returns a reference that the caller goes on reading after the
    // call.
    static const rapidjson::Value kEmpty(rapidjson::kObjectType);
    auto member = root.FindMember(key);
    if (member == root.MemberEnd() || !member->value.IsObject()) {
        return kEmpty;
    }
    return member->value;
}

} // namespace

AudioManager* AudioManager::getInstance() {
    if (!gInstance) {
        gInstance = new AudioManager();
    }
    return gInstance;
}

void AudioManager::deleteInstance() {
    delete gInstance;
    // Cleared so that the next getInstance builds a fresh manager instead of returning the deleted
    // one.
    gInstance = nullptr;
}

AudioManager::AudioManager() : platform_(platformFromEngine()) {
    // Marks the slots as empty, so the first effect in a slot has no earlier sound to stop.
    slots_.fill(kInvalidAudioId);
    engine::Director* director = engine::Director::getInstanceIfExists();
    if (!director) {
        ENGINE_LOG_WARN(kTag, "no director: the audio manager's fades and loop points will not run");
        return;
    }
    scheduler_ = director->getScheduler();
    scheduler_->scheduleUpdate(
        this, 0, [this](float dt) { update(dt); }, false);
}

AudioManager::~AudioManager() {
    // The scheduler dies with its Director: unschedule only from the one still running.
    engine::Director* director = engine::Director::getInstanceIfExists();
    if (scheduler_ && director && director->getScheduler() == scheduler_) {
        scheduler_->unscheduleUpdate(this);
    }
    scheduler_ = nullptr;
    if (musicId_ != kInvalidAudioId) {
        if (engine::IdAudioEngine* engineIds = engine::IdAudioEngine::getInstanceIfExists()) {
            // The callback holds a pointer to this manager, and the music may go on after it.
            // Without this, the end of the track would call into a destroyed object. Asking for an
            // existing engine avoids creating one during shutdown.
            engineIds->setFinishCallback(musicId_, nullptr);
        }
    }
}

engine::IdAudioEngine& AudioManager::ids() {
    return *engine::IdAudioEngine::getInstance();
}

// ---- the list file ---------------------------------------------------------------------------

bool AudioManager::readAudioListFile(const std::string& path) {
    // The old tables are cleared only after the text has parsed and proved to be an object, so a
    // missing, empty or broken file returns false and leaves the previous list in use.
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
    rapidjson::Document document;
    // Iterative parsing: a deeply nested file cannot run the stack out.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        ENGINE_LOG_WARN(kTag, "JSON parse error.");
        return false;
    }
    if (!document.IsObject()) {
        return false;
    }
    ENGINE_LOG_INFO(kTag, "%s", text.c_str());
    musicFiles_.clear();
    loops_.clear();
    effectFiles_.clear();

    // A music entry is either a file name or an array of file, loop start and loop end in seconds.
    // An entry ["a.mp3", 12.5, 60] loops from 12.5 to 60. An array holding the file alone gets no
    // loop points, like the plain string.
    for (const auto& member : objectMember(document, "BGM").GetObject()) {
        const std::string name = member.name.GetString();
        const rapidjson::Value& value = member.value;
        if (value.IsString()) {
            musicFiles_[name] = value.GetString();
            continue;
        }
        if (!value.IsArray()) {
            continue;
        }
        if (value.Empty() || !value[0].IsString()) {
            ENGINE_LOG_WARN(kTag, "the music \"%s\" of the list file names no file: skipped", name.c_str());
            continue;
        }
        musicFiles_[name] = value[0].GetString();
        if (value.Size() < 2) {
            continue;
        }
        // Creates the entry with its default values, which remain for a start or end that is
        // absent or not a number.
        BgmLoopParams& loop = loops_[name];
        if (value[1].IsNumber()) {
            loop.loopStart = value[1].GetFloat();
        }
        if (value.Size() > 2 && value[2].IsNumber()) {
            loop.loopEnd = value[2].GetFloat();
        }
    }
    for (const auto& member : objectMember(document, "SE").GetObject()) {
        if (member.value.IsString()) {
            effectFiles_[member.name.GetString()] = member.value.GetString();
        }
    }
    // A list path that is not empty is what makes getFileName consult the tables, so it is set
    // once they are filled.
    listFile_ = path;
    return true;
}

// ---- names and engines -----------------------------------------------------------------------

std::string AudioManager::getFileName(AudioType type, const std::string& name) const {
    // Turns a name into a file in two steps: the list may replace it, then a missing extension is
    // searched for. If "boss" maps to "bgm/boss", Android tries bgm/boss.m4a, .ogg and .mp3, and
    // then .wav. A name that is not in the list is taken as a file name itself.
    std::string file = name;
    if (!listFile_.empty()) {
        const auto& table = type == AudioType::Music ? musicFiles_ : effectFiles_;
        auto mapped = table.find(name);
        if (mapped != table.end()) {
            file = mapped->second;
        }
    }
    // Any dot counts as an extension, even one in a folder name, and then no other extension is
    // tried. If that file does not exist the result is empty, which callers take as nothing to
    // play.
    if (file.find('.') != std::string::npos) {
        return fileExists(file) ? file : std::string();
    }
    std::string extension = ".wav";
    for (const char* candidate : extensionsFor(platform_)) {
        if (fileExists(file + candidate)) {
            extension = candidate;
            break;
        }
    }
    if (fileExists(file + extension)) {
        return file + extension;
    }
    ENGINE_LOG_WARN(kTag, "file not found %s.", file.c_str());
    // A bare name without a file comes back unchanged and not empty, so the callers' test for an
    // empty name does not stop it.
    return file;
}

// Needs the resolved file name: a bare name has no extension and would not be recognised as WAV.
bool AudioManager::isSimpleAudioEngine(AudioType type, const std::string& name) const {
    return type == AudioType::Effect && platform_ == Platform::Windows &&
           engine::FileUtils::lowerExtension(name) == ".wav";
}

bool AudioManager::isMobileDevice() const {
    return platform_ == Platform::Android || platform_ == Platform::IPhone || platform_ == Platform::IPad;
}

// Sets the levels for later plays and fades. A sound that is already running keeps its volume.
void AudioManager::initVolume(float music, float effect) {
    musicVolume_ = music;
    effectVolume_ = effect;
}

// ---- music -------------------------------------------------------------------------------------

void AudioManager::preloadBgm(const std::string& name) {
    const std::string file = getFileName(AudioType::Music, name);
    if (!file.empty()) {
        ids().preload(file);
    }
}

int AudioManager::playBgm(const std::string& name, float fade, bool loop) {
    return playBgm(name, fade, loop, musicVolume_);
}

int AudioManager::playBgm(const std::string& name, float fade, bool loop, float volume) {
    const std::string file = getFileName(AudioType::Music, name);
    if (file.empty()) {
        return kInvalidAudioId;
    }
    ENGINE_LOG_DEBUG(kTag, "Audio file Name: %s.", file.c_str());
    // Asking for the track that is already playing returns its id and ignores the new fade, loop
    // and volume. The comparison uses the requested name, not the file it resolves to.
    if (name == musicName_ && ids().getState(musicId_) == engine::IdAudioEngine::State::Playing) {
        return musicId_;
    }
    // Must come before the fade fields are set, because an instant stop resets the fade state and
    // its target volume. It also drops the previous track from the cache.
    stopBgm(0.0f, true);

    if (fade == 0.0f) {
        fadeState_ = FadeNone;
        currentVolume_ = volume;
    } else {
        fadeState_ = FadeInAfterPlay;
        // The step in update does the rest: a target of 0.8 over 2 seconds rises by 0.04 in a
        // frame of 0.1 seconds.
        currentVolume_ = 0.0f;
        fadeStartVolume_ = 0.0f;
        fadeDuration_ = fade;
    }
    fadeTargetVolume_ = volume;

    musicId_ = ids().play2d(file, loop, volume);
    if (loop && musicId_ != kInvalidAudioId) {
        // The track ended by itself: start it again from the beginning as a new play.
        ids().setFinishCallback(musicId_, [this, loop, volume](int, const std::string&) {
            // Copied first, because stopBgm clears musicName_. The file stays cached through the
            // restart: this stop does not release it, and the one inside playBgm finds no name
            // left to release.
            const std::string again = musicName_;
            stopBgm(0.0f, false);
            musicId_ = playBgm(again, 0.0f, loop, volume);
        });
    }
    musicName_ = name;
    auto entry = loops_.find(name);
    if (entry != loops_.end()) {
        // A new play begins at 0. If the flag were still set from the last one, stepLoopPoints
        // would take the opening for a return by the engine's loop and jump to the loop start,
        // skipping the intro.
        entry->second.isPassedStart = false;
    }
    return musicId_;
}

// Returns true when a fade was started and update will finish the job, false when the duration is
// 0 and the caller must stop or pause at once.
bool AudioManager::beginFadeOut(int state, float duration) {
    fadeTargetVolume_ = 0.0f;
    if (duration == 0.0f) {
        fadeState_ = FadeNone;
        currentVolume_ = 0.0f;
        return false;
    }
    // Always from the stored volume, wherever an earlier fade had got to.
    fadeState_ = state;
    currentVolume_ = musicVolume_;
    fadeStartVolume_ = musicVolume_;
    fadeDuration_ = duration;
    return true;
}

void AudioManager::stopBgm(float duration, bool release) {
    if (beginFadeOut(FadeOutThenStop, duration)) {
        // Remembered until the fade ends, when stepFade passes it back to this method with a
        // duration of 0. The track keeps its id and name until then and still counts as playing.
        releaseAfterFadeOut_ = release;
        return;
    }
    stopBgmEngine(release);
}

void AudioManager::stopBgmEngine(bool release) {
    ids().stop(musicId_);
    if (release) {
        // Has to run before the name is cleared below, since releaseBgm finds the file through
        // musicName_.
        releaseBgm();
    }
    musicId_ = kInvalidAudioId;
    musicName_.clear();
}

void AudioManager::releaseBgm() {
    const std::string file = getFileName(AudioType::Music, musicName_);
    if (!file.empty()) {
        ids().uncache(file);
    }
}

void AudioManager::pauseBgm(float duration) {
    if (!beginFadeOut(FadeOutThenPause, duration)) {
        pauseBgmEngine();
    }
}

void AudioManager::pauseBgmEngine() {
    // The id and name are kept, unlike after a stop, because resumeBgm needs the id to go on with
    // the same play.
    ids().pause(musicId_);
}

// Returns to the stored music volume, even if playBgm was given a different one for this track.
// The fade starts from 0, whatever level the music had when it was paused.
void AudioManager::resumeBgm(float duration) {
    if (duration != 0.0f) {
        fadeState_ = FadeInAfterResume;
        currentVolume_ = 0.0f;
        fadeStartVolume_ = 0.0f;
        fadeDuration_ = duration;
    } else {
        fadeState_ = FadeNone;
        currentVolume_ = musicVolume_;
        // A fading pause left the music at 0: an instant resume brings the stored volume back.
        ids().setVolume(musicId_, musicVolume_);
    }
    fadeTargetVolume_ = musicVolume_;
    ids().resume(musicId_);
}

bool AudioManager::isPlayingBgm() const {
    // After a stop there is no name, so the engine is not asked about an id that is no longer
    // valid.
    if (musicName_.empty()) {
        return false;
    }
    return ids().getState(musicId_) == engine::IdAudioEngine::State::Playing;
}

void AudioManager::setBgmVolume(float volume, bool store) {
    // The fade steps pass false. Storing their passing levels would overwrite the volume that
    // later fades start from or return to.
    if (store) {
        musicVolume_ = volume;
    }
    ids().setVolume(musicId_, volume);
}

// ---- effects -----------------------------------------------------------------------------------

void AudioManager::withEffectFile(const std::string& name,
                                  const std::function<void(const std::string&)>& onSimple,
                                  const std::function<void(const std::string&)>& onIds) const {
    const std::string file = getFileName(AudioType::Effect, name);
    if (file.empty()) {
        return;
    }
    // Tests the resolved file, so loading and unloading an effect pick the same engine as playSe
    // does for it.
    if (isSimpleAudioEngine(AudioType::Effect, file)) {
        onSimple(file);
    } else {
        onIds(file);
    }
}

void AudioManager::preloadSe(const std::string& name) {
    withEffectFile(
        name, [](const std::string& file) { simpleEngine().preloadEffect(file); },
        [](const std::string& file) { ids().preload(file); });
}

// The type of the second argument picks the overload: playSe(name, 1) uses slot 1, while
// playSe(name, true) loops and takes no slot.
int AudioManager::playSe(const std::string& name, int slot) {
    return playSe(name, slot, false, effectVolume_);
}

int AudioManager::playSe(const std::string& name, bool loop) {
    return playSe(name, loop, effectVolume_);
}

int AudioManager::playSe(const std::string& name, bool loop, float volume) {
    return playSe(name, -1, loop, volume);
}

// A slot holds one sound at a time: a new effect stops the one before it. The file is resolved
// first, so a name that resolves to nothing leaves the slot's current sound running.
int AudioManager::playSe(const std::string& name, int slot, bool loop, float volume) {
    const std::string file = getFileName(AudioType::Effect, name);
    if (file.empty()) {
        return kInvalidAudioId;
    }
    if (isValidSlot(slot)) {
        stopSe(slots_[slot]);
    }
    int id = kInvalidAudioId;
    if (isSimpleAudioEngine(AudioType::Effect, file)) {
        // The volume argument is not passed on here. On this engine the level comes from
        // setSeVolume, which applies to its effects as a whole.
        id = simpleEngine().playEffect(file, loop, 1.0f, 0.0f, 1.0f);
    } else {
        id = ids().play2d(file, loop, volume);
    }
    if (isValidSlot(slot)) {
        slots_[slot] = id;
    }
    return id;
}

void AudioManager::stopSe(int audioId) {
    // An id does not tell which engine issued it, so outside mobile devices both are asked to stop
    // it.
    if (!isMobileDevice()) {
        simpleEngine().stopEffect(audioId);
    }
    ids().stop(audioId);
}

void AudioManager::setSeVolume(float volume) {
    // On the id-based engine the new level is used by later plays, and effects already running
    // there keep theirs.
    effectVolume_ = volume;
    if (!isMobileDevice()) {
        simpleEngine().setEffectsVolume(volume);
    }
}

void AudioManager::releaseSe(const std::string& name) {
    withEffectFile(
        name, [](const std::string& file) { simpleEngine().unloadEffect(file); },
        [](const std::string& file) { ids().uncache(file); });
}

void AudioManager::releaseAll() {
    ids().uncacheAll();
}

void AudioManager::endAudioEngine() {
    ids().end();
    if (!isMobileDevice()) {
        simpleEngine().end();
    }
}

int AudioManager::getSlotId(int slot) const {
    return isValidSlot(slot) ? slots_[static_cast<size_t>(slot)] : kInvalidAudioId;
}

// ---- the per-frame step ------------------------------------------------------------------------

void AudioManager::update(float dt) {
    // The fade comes first, so when a fade-out ends in this frame the music has stopped before the
    // loop points are checked, and no seek is made.
    stepFade(dt);
    stepLoopPoints();
}

void AudioManager::stepFade(float dt) {
    const bool fadingIn = fadeState_ == FadeInAfterPlay || fadeState_ == FadeInAfterResume;
    const bool fadingOut = fadeState_ == FadeOutThenStop || fadeState_ == FadeOutThenPause;
    if (!fadingIn && !fadingOut) {
        return;
    }
    if (fadeDuration_ == 0.0f) {
        fadeDuration_ = kShortestFade;
    }
    // Moves by the frame's share of the whole distance. From 0.5 to 0 over 1 second, frames of
    // 0.25 seconds give 0.375, 0.25, 0.125 and 0, so the fade ends on the fourth.
    currentVolume_ += dt * (fadeTargetVolume_ - fadeStartVolume_) / fadeDuration_;
    // Written as negated comparisons, so a volume that is not a number also ends the fade. A
    // fade-out from a stored volume of 0 is over on its first step.
    const bool reached =
        fadingIn ? !(currentVolume_ < fadeTargetVolume_) : !(currentVolume_ > fadeTargetVolume_);
    if (reached) {
        currentVolume_ = fadeTargetVolume_;
        fadeStartVolume_ = fadeTargetVolume_;
        // Copied before the state is cleared, because it still decides between stop and pause.
        // Both are then called with duration 0, which acts at once instead of starting another
        // fade.
        const int ended = fadeState_;
        fadeState_ = FadeNone;
        if (ended == FadeOutThenStop) {
            stopBgm(0.0f, releaseAfterFadeOut_);
        } else if (ended == FadeOutThenPause) {
            pauseBgm(0.0f);
        }
    }
    setBgmVolume(currentVolume_, false);
}

// Handles two ways of looping. In a track of 90 seconds with points 10 and 60, reaching 60 seeks
// back to 10. With an end of 89.9 just 0.1 seconds remain, so the engine wraps to 0 by itself, and
// the next step sees a time below 9.9 and seeks to 10.
void AudioManager::stepLoopPoints() {
    if (!isPlayingBgm()) {
        return;
    }
    auto entry = loops_.find(musicName_);
    if (entry == loops_.end()) {
        return;
    }
    BgmLoopParams& loop = entry->second;
    const float t = ids().getCurrentTime(musicId_);
    const float d = ids().getDuration(musicId_);
    const float s = loop.loopStart;
    float e = d;
    if (loop.loopEnd > 0.0f) {
        // An end of 0 or less means the end of the track, and one beyond the track is cut to its
        // length.
        e = std::min(loop.loopEnd, d);
    }
    // Until the start has been passed, a time before it belongs to the intro of the first round
    // and must not cause a seek.
    if (!loop.isPassedStart && t > s) {
        loop.isPassedStart = true;
    }
    // No usable end, as when the engine reports a duration of 0. Without this check the play could
    // be sent back on a meaningless time.
    if (!(e > 0.0f)) {
        return;
    }
    const bool cameBackByEngineLoop = loop.isPassedStart && t < s - kLoopRestartSlack;
    const bool reachedLoopEnd = d - e >= kLoopEndMargin && t >= e;
    if (cameBackByEngineLoop || reachedLoopEnd) {
        ENGINE_LOG_DEBUG(kTag, "bgm end. current time is %f sec.", static_cast<double>(t));
        ids().setCurrentTime(musicId_, s);
    }
}
