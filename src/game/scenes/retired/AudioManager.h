#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>

namespace engine {
class IdAudioEngine;
class Scheduler;
} // namespace engine

/// Which table a short sound name is looked up in.
enum class AudioType { Music = 0, Effect = 1 };

/// Loop points of one music name: playback jumps back to loopStart once it reaches loopEnd (0 or
/// less: the track's end). Seconds.
struct BgmLoopParams {
    float loopStart = 0.0f;
    float loopEnd = 0.0f;
    /// Playback has passed loopStart since this music was last started.
    bool isPassedStart = false;
};

/// A music and sound-effect service on the engine's id-based audio engine: a list file mapping short
/// names to files and giving music loop points, resolution of a bare name by the extensions that
/// suit the platform, music with fade-in, fade-out-then-stop and fade-out-then-pause, loop points
/// kept by a per-frame step, effects in eight numbered slots, stored music and effect volumes.
///
/// One instance, made on first use; its step runs in every pass of the Director's scheduler (at
/// priority 0) until deleteInstance(), which also drops the finish callback left on the music, so
/// no engine call reaches a destroyed manager. Volumes 0..1, durations in seconds. Main thread only.
class AudioManager {
public:
    /// The platforms whose file extensions differ. Taken from the engine at creation; tests set it.
    enum class Platform { IPhone, IPad, Android, Windows, Other };

    static constexpr int kSlotCount = 8;
    static constexpr int kInvalidAudioId = -1;
    static constexpr float kDefaultMusicVolume = 0.5f;
    static constexpr float kDefaultEffectVolume = 0.6f;

    /// Fade states of the music.
    enum FadeState {
        FadeNone = 0,
        FadeInAfterPlay = 1,
        FadeOutThenStop = 2,
        FadeInAfterResume = 3,
        FadeOutThenPause = 4
    };

    static AudioManager* getInstance();
    static void deleteInstance();

    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // ---- the list file ---------------------------------------------------------------------
    /// Reads the JSON list file at `path` (any name FileUtils finds). False when it does not parse
    /// or its root is no object; the tables then stay as they were.
    bool readAudioListFile(const std::string& path);
    virtual const std::string& getAudioListFile() const { return listFile_; }
    /// Sets the path without reading anything (a non-empty path switches name mapping on).
    virtual void setAudioListFile(const std::string& path) { listFile_ = path; }

    // ---- names and engines -----------------------------------------------------------------
    /// The file for `name`: mapped through the type's table while a list file is set, then checked
    /// (a name with an extension) or completed with the platform's extensions (a bare name). "" when
    /// a name with an extension does not exist; the bare name (logged) when no extension fits.
    std::string getFileName(AudioType type, const std::string& name) const;
    /// True only for effects named "*.wav" on Windows, which go to the simple engine.
    bool isSimpleAudioEngine(AudioType type, const std::string& name) const;
    bool isMobileDevice() const;
    Platform getPlatform() const { return platform_; }
    void setPlatform(Platform platform) { platform_ = platform; }

    /// Stores both volumes; nothing reaches the engine.
    void initVolume(float music, float effect);

    // ---- music -------------------------------------------------------------------------------
    void preloadBgm(const std::string& name);
    /// Plays `name` at the stored music volume.
    int playBgm(const std::string& name, float fade, bool loop);
    /// Plays `name` with a fade-in of `fade` seconds (0: at once) to `volume`. The music id, or -1
    /// when the name resolves to nothing. The same name still playing keeps its id; a looping play
    /// starts again from the beginning each time the engine reports its end.
    int playBgm(const std::string& name, float fade, bool loop, float volume);
    /// Stops after a fade-out of `duration` seconds from the stored volume (0: at once); `release`
    /// drops the file from the engine's cache too.
    void stopBgm(float duration, bool release);
    void pauseBgm(float duration);
    void resumeBgm(float duration);
    bool isPlayingBgm() const;
    /// Sets the music's volume; `store` also keeps it as the stored volume.
    void setBgmVolume(float volume, bool store);
    float getBgmVolume() const { return musicVolume_; }
    void releaseBgm();
    void pauseBgmEngine();
    void stopBgmEngine(bool release);

    // ---- effects -----------------------------------------------------------------------------
    void preloadSe(const std::string& name);
    /// In slot `slot` (0..7 stops the slot's previous effect first; other slots touch none), not
    /// looping, at the stored effect volume.
    int playSe(const std::string& name, int slot);
    int playSe(const std::string& name, bool loop);
    int playSe(const std::string& name, bool loop, float volume);
    /// The effect's audio id, or -1 when the name resolves to nothing.
    int playSe(const std::string& name, int slot, bool loop, float volume);
    void stopSe(int audioId);
    /// Stores the effect volume for later effects; effects already playing keep theirs.
    void setSeVolume(float volume);
    float getSeVolume() const { return effectVolume_; }
    void releaseSe(const std::string& name);
    void releaseAll();
    void endAudioEngine();

    /// The per-frame step: fades, then loop points. `dt` in seconds.
    virtual void update(float dt);

    // ---- state, for inspection ---------------------------------------------------------------
    int getBgmId() const { return musicId_; }
    const std::string& getBgmName() const { return musicName_; }
    int getSlotId(int slot) const;
    int getFadeState() const { return fadeState_; }
    float getCurrentVolume() const { return currentVolume_; }
    float getFadeStartVolume() const { return fadeStartVolume_; }
    float getFadeTargetVolume() const { return fadeTargetVolume_; }
    float getFadeDuration() const { return fadeDuration_; }
    const std::map<std::string, std::string>& getBgmFiles() const { return musicFiles_; }
    const std::map<std::string, BgmLoopParams>& getBgmLoops() const { return loops_; }
    const std::map<std::string, std::string>& getSeFiles() const { return effectFiles_; }

protected:
    AudioManager();
    virtual ~AudioManager();

private:
    static engine::IdAudioEngine& ids();
    /// Resolves an effect name and hands the file to the engine that plays it; nothing when the
    /// name resolves to nothing.
    void withEffectFile(const std::string& name, const std::function<void(const std::string&)>& onSimple,
                        const std::function<void(const std::string&)>& onIds) const;
    /// The target becomes 0; a duration other than 0 starts fade `state` from the stored volume
    /// and gives true, 0 ends any fade at once and gives false.
    bool beginFadeOut(int state, float duration);
    void stepFade(float dt);
    void stepLoopPoints();
    static bool isValidSlot(int slot) { return slot >= 0 && slot < kSlotCount; }

    std::map<std::string, std::string> musicFiles_;
    std::map<std::string, BgmLoopParams> loops_;
    std::map<std::string, std::string> effectFiles_;
    std::array<int, kSlotCount> slots_;
    int musicId_ = kInvalidAudioId;
    std::string musicName_;
    std::string listFile_;
    float musicVolume_ = kDefaultMusicVolume;
    float effectVolume_ = kDefaultEffectVolume;
    int fadeState_ = FadeNone;
    float fadeStartVolume_ = 0.0f;
    float fadeTargetVolume_ = 0.0f;
    float currentVolume_ = 0.0f;
    float fadeDuration_ = 0.0f;
    bool releaseAfterFadeOut_ = true;
    Platform platform_ = Platform::Other;
    /// The scheduler the step was scheduled on (the Director's at creation).
    engine::Scheduler* scheduler_ = nullptr;
};
