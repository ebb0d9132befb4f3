// The audio engine on SDL_mixer with the dummy driver: the real mixer's music and channel state,
// the finished hook carried to the main loop, stale effect ids and the no-device fallback.
#include "engine/audio/MixerAudioBackend.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/WavFixture.h"
#include "engine/core/Log.h"
#include "engine/core/ScratchFolder.h"
#include "engine/core/TaskQueue.h"

#include <SDL_mixer.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

/// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may no longer be valid once the environment changes. hadOld_ keeps an unset variable apart
    // from one set to an empty string, since old_ is empty in both cases.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        hadOld_ = old != nullptr;
        old_ = old ? old : "";
        setenv(name, value, 1);
    }
    // A variable that did not exist before is removed again, not left behind as an empty string,
    // which getenv would report as set.
    ~ScopedEnv() {
        if (hadOld_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object; a string literal does.
    const char* name_;
    bool hadOld_ = false;
    std::string old_;
};

/// An engine on SDL_mixer through the dummy driver, with tone files in a scratch folder. Tasks from
/// the audio thread land in `queue`, which the test drains as its main loop.
class MixerAudio : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0); // ctest sets it; a direct run may not
        ASSERT_TRUE(test::writeToneWav(folder / "short.wav", 0.2));
        ASSERT_TRUE(test::writeToneWav(folder / "second.wav", 1.0));
        ASSERT_TRUE(test::writeToneWav(folder / "long.wav", 4.0));
        // This file exists and can be read, so the path resolver accepts it and the failure comes
        // later, when the mixer tries to decode it.
        folder.write("broken.wav", "RIFF this is not a sound at all");
        auto opened =
            MixerAudioBackend::open([this](std::function<void()> task) { queue.post(std::move(task)); });
        ASSERT_NE(opened, nullptr) << "the dummy audio driver did not open";
        // The raw pointer is taken before the move on the next line empties `opened`. From then on
        // the engine owns the backend.
        mixer = opened.get();
        audio = std::make_unique<AudioEngine>(std::move(opened));
        // A name that cannot be opened in the scratch folder resolves to an empty string, so a
        // missing file is told apart here and a broken one only at decoding.
        audio->setPathResolver([this](const std::string& name) {
            std::string path = folder / name;
            return std::ifstream(path).good() ? path : std::string();
        });
    }

    // The engine goes first, while the queue it posts to still exists. The drain then runs
    // whatever was left or posted during the shutdown, so such a task runs with the engine already
    // gone.
    void TearDown() override {
        audio.reset();
        queue.drain();
    }

    /// Drains the main loop until `done` or `seconds` of wall time passed; returns `done()`.
    bool pumpUntil(const std::function<bool()>& done, double seconds = 3.0) {
        auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < deadline) {
            queue.drain();
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // One more drain after the deadline picks up a task that arrived during the last sleep, so
        // a notice that came just in time still counts.
        queue.drain();
        return done();
    }

    /// Drains the main loop for `seconds` of wall time.
    void pumpFor(double seconds) {
        // The condition is never true, so pumpUntil keeps draining until the time is up and its
        // result carries no meaning here.
        pumpUntil([] { return false; }, seconds);
    }

    /// Channels the mixer is playing on now.
    static std::vector<int> busyChannels() {
        // Mix_Playing also answers nonzero for a paused channel, so a paused effect counts as busy
        // here.
        std::vector<int> busy;
        for (int channel = 0; channel < MixerAudioBackend::kChannelCount; ++channel) {
            if (Mix_Playing(channel)) {
                busy.push_back(channel);
            }
        }
        return busy;
    }

    ScratchFolder folder;
    // Declared before `audio` so that it is destroyed after it: the callback given to the backend
    // posts here, possibly from the audio thread.
    TaskQueue queue;
    // Borrowed from the engine for checks below the engine's own interface. It is null until SetUp
    // has opened the device and must not be used after TearDown resets `audio`.
    MixerAudioBackend* mixer = nullptr;
    std::unique_ptr<AudioEngine> audio;
};

} // namespace

// The rows run in order on one engine, so each starts from the state the row before it left;
// moving or removing one changes what the next one tests. The pause row is where the two views
// part: the engine answers false while the mixer reports both playing and paused.
TEST_F(MixerAudio, MusicStateTableMatchesTheMixer) {
    struct Step {
        const char* what;
        std::function<void(AudioEngine&)> act;
        bool playing;      // the engine's answer
        bool mixerPlaying; // Mix_PlayingMusic (true while paused too)
        bool mixerPaused;
    };
    const std::vector<Step> steps = {
        {"preload", [](AudioEngine& a) { a.preloadBackgroundMusic("long.wav"); }, false, false, false},
        {"play looping", [](AudioEngine& a) { a.playBackgroundMusic("long.wav", true); }, true, true, false},
        {"pause", [](AudioEngine& a) { a.pauseBackgroundMusic(); }, false, true, true},
        {"resume", [](AudioEngine& a) { a.resumeBackgroundMusic(); }, true, true, false},
        {"stop", [](AudioEngine& a) { a.stopBackgroundMusic(); }, false, false, false},
        {"play again", [](AudioEngine& a) { a.playBackgroundMusic("long.wav", true); }, true, true, false},
        {"stop and release", [](AudioEngine& a) { a.stopBackgroundMusic(true); }, false, false, false},
        {"play after release", [](AudioEngine& a) { a.playBackgroundMusic("long.wav", false); }, true, true,
         false},
    };
    for (const Step& step : steps) {
        step.act(*audio);
        // Draining before the checks gives a notice posted by the step its chance to run, so a
        // halt that wrongly changed the engine's state would show in the same row.
        queue.drain();
        SCOPED_TRACE(step.what);
        EXPECT_EQ(audio->isBackgroundMusicPlaying(), step.playing);
        EXPECT_EQ(Mix_PlayingMusic() != 0, step.mixerPlaying);
        EXPECT_EQ(Mix_PausedMusic() != 0, step.mixerPaused);
    }
}

TEST_F(MixerAudio, ANonLoopingTrackEndsThroughTheFinishedHook) {
    audio->playBackgroundMusic("short.wav", false);
    // Nothing has been drained yet, so the engine must answer true from the play call alone.
    ASSERT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(pumpUntil([&] { return !audio->isBackgroundMusicPlaying(); }))
        << "the end of a 0.2 s track never reached the main loop";
    EXPECT_EQ(Mix_PlayingMusic(), 0);

    // A looping track outlives its own length.
    audio->playBackgroundMusic("short.wav", true);
    // 0.6 s is three times the length of the 0.2 s file, enough for a track that failed to loop to
    // end and be noticed.
    pumpFor(0.6);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST_F(MixerAudio, PausedTimeDoesNotCount) {
    audio->playBackgroundMusic("second.wav", false);
    audio->pauseBackgroundMusic();
    // The pause lasts 1.5 s, longer than the 1.0 s track. If paused time counted, the track would
    // be over before the resume.
    pumpFor(1.5);
    EXPECT_TRUE(audio->isMusicPaused()) << "a paused track ended while paused";
    EXPECT_NE(Mix_PausedMusic(), 0);
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // Up to a second of sound is left after the resume, so the 4 s limit is only a guard against a
    // track that never ends.
    EXPECT_TRUE(pumpUntil([&] { return !audio->isBackgroundMusicPlaying(); }, 4.0));
}

TEST_F(MixerAudio, ALateNoticeNeverEndsTheNextTrack) {
    // Stopped by hand: whatever the halt posts must not end the track that follows.
    audio->playBackgroundMusic("short.wav", false);
    audio->stopBackgroundMusic();
    audio->playBackgroundMusic("long.wav", false);
    // long.wav lasts 4 s and cannot end by itself within 0.3 s, so a false answer afterwards could
    // only come from the earlier track's notice.
    pumpFor(0.3);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    // Ended by itself: the notice is queued, and a new track starts before the main loop runs it.
    audio->playBackgroundMusic("short.wav", false);
    auto deadline = Clock::now() + std::chrono::seconds(3);
    // This loop polls the mixer and leaves the queue undrained on purpose: the end notice has to
    // be still waiting when the next track starts. Using pumpUntil here would deliver it too early
    // and test nothing.
    while (Mix_PlayingMusic() && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(Mix_PlayingMusic(), 0);
    audio->playBackgroundMusic("long.wav", false);
    pumpFor(0.3);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying()) << "the old track's notice ended the new one";
    EXPECT_NE(Mix_PlayingMusic(), 0);
}

TEST_F(MixerAudio, TheBackendNeverReportsAFinishAfterStopOrReplay) {
    int finished = 0;
    // This takes the place of the handler the engine uses, so the test counts the backend's own
    // reports and drives the backend directly from here on.
    mixer->setMusicFinishedHandler([&] { ++finished; });
    // The engine's path resolver is not involved when the backend is called directly, so each
    // source gets its full path by hand.
    AudioSource longTrack{"long.wav", folder / "long.wav"};
    AudioSource shortTrack{"short.wav", folder / "short.wav"};
    ASSERT_TRUE(mixer->playMusic(longTrack, false));
    mixer->stopMusic(false);
    pumpFor(0.2);
    EXPECT_EQ(finished, 0) << "stopMusic was reported as the track's end";
    ASSERT_TRUE(mixer->playMusic(longTrack, false));
    // The second play replaces the first with no stop between them. Both use the same file, so the
    // backend cannot tell the old play from the new one by name.
    ASSERT_TRUE(mixer->playMusic(longTrack, true));
    pumpFor(0.2);
    EXPECT_EQ(finished, 0) << "a new play was reported as the old track's end";
    ASSERT_TRUE(mixer->playMusic(shortTrack, false));
    EXPECT_TRUE(pumpUntil([&] { return finished > 0; }));
    // The wait after the first report leaves time for a duplicate to arrive; the count must be
    // exactly one, not just above zero.
    pumpFor(0.2);
    EXPECT_EQ(finished, 1);
}

TEST_F(MixerAudio, MusicVolumeAppliesToThePlayingStreamAtOnce) {
    struct Case {
        float set;
        int mixerVolume;
    };
    // The mixer's scale ends at 128, so 0.5 gives 64 and 0.25 gives 32. Values outside 0 to 1 are
    // clamped: 2.0 gives 128 and -0.5 gives 0. NaN is ignored and leaves the volume as it was, so
    // the last row expects 32 only because the row before it set 0.25.
    const std::vector<Case> cases = {
        {0.5f, 64},
        {1.0f, MIX_MAX_VOLUME},
        {2.0f, MIX_MAX_VOLUME},
        {-0.5f, 0},
        {0.25f, 32},
        {std::numeric_limits<float>::quiet_NaN(), 32},
    };
    audio->playBackgroundMusic("long.wav", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        audio->setBackgroundMusicVolume(c.set);
        // Passing -1 reads the volume without changing it.
        EXPECT_EQ(Mix_VolumeMusic(-1), c.mixerVolume);
    }
    // A new track starts at the engine's volume, not the mixer's default.
    audio->playBackgroundMusic("second.wav", true);
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
}

TEST_F(MixerAudio, StaleIdsLeaveNewerSoundsAlone) {
    // Must stay above the backend's channel count, or no play would lose its channel and there
    // would be no stale ids to test. The sounds loop, so none frees a channel by ending.
    constexpr int kPlays = 40;
    audio->preloadEffect("long.wav");
    std::vector<int> ids;
    std::set<int> unique;
    for (int i = 0; i < kPlays; ++i) {
        int id = audio->playEffect("long.wav", true);
        ASSERT_NE(id, AudioEngine::kInvalidEffectId);
        ids.push_back(id);
        EXPECT_TRUE(unique.insert(id).second) << "id " << id << " given twice";
    }
    // Plays beyond the channel count take over channels from the oldest ones, so the first `stale`
    // ids have lost theirs and the remaining ids own one channel each.
    const int stale = kPlays - MixerAudioBackend::kChannelCount;
    ASSERT_EQ(busyChannels().size(), static_cast<size_t>(MixerAudioBackend::kChannelCount));
    for (int i = 0; i < stale; ++i) {
        EXPECT_FALSE(mixer->isEffectPlaying(ids[static_cast<size_t>(i)]))
            << "play " << i << " still owns a channel";
        audio->stopEffect(ids[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(busyChannels().size(), static_cast<size_t>(MixerAudioBackend::kChannelCount))
        << "stopping a stale id stopped the newer sound on its channel";
    for (int i = stale; i < kPlays; ++i) {
        EXPECT_TRUE(mixer->isEffectPlaying(ids[static_cast<size_t>(i)])) << "play " << i;
    }

    audio->stopEffect(ids.back());
    EXPECT_FALSE(mixer->isEffectPlaying(ids.back()));
    EXPECT_EQ(busyChannels().size(), static_cast<size_t>(MixerAudioBackend::kChannelCount - 1));
    audio->stopEffect(AudioEngine::kInvalidEffectId);
    // An arbitrary number standing for an id that belongs to no playing sound; like the invalid
    // id, it must leave the channel count unchanged.
    audio->stopEffect(123456);
    EXPECT_EQ(busyChannels().size(), static_cast<size_t>(MixerAudioBackend::kChannelCount - 1));

    audio->stopAllEffects();
    EXPECT_TRUE(busyChannels().empty());
}

TEST_F(MixerAudio, ChannelVolumeIsEffectsVolumeTimesGain) {
    struct Case {
        float effectsVolume;
        float gain;
        int expected;
    };
    // The expected value is 128 times the effects volume times the gain, so 0.5 x 0.5 gives 32.
    // The gain is limited to 1 before it is multiplied: 0.5 x 2.0 gives 64, where limiting only
    // the product would give 128.
    const std::vector<Case> cases = {
        {1.0f, 1.0f, MIX_MAX_VOLUME}, {0.5f, 0.5f, 32}, {1.0f, 0.25f, 32}, {0.5f, 2.0f, 64}, {0.0f, 1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.effectsVolume << " x " << c.gain);
        // Clearing the looping effect of the previous row leaves exactly one busy channel, which
        // is how busy[0] is known to belong to the new effect.
        audio->stopAllEffects();
        audio->setEffectsVolume(c.effectsVolume);
        int id = audio->playEffect("long.wav", true, 1.0f, 0.0f, c.gain);
        ASSERT_NE(id, AudioEngine::kInvalidEffectId);
        std::vector<int> busy = busyChannels();
        ASSERT_EQ(busy.size(), 1u);
        EXPECT_EQ(Mix_Volume(busy[0], -1), c.expected);
    }

    // A change of the effects volume reaches the effect already playing.
    audio->stopAllEffects();
    audio->setEffectsVolume(1.0f);
    audio->playEffect("long.wav", true, 1.0f, 0.0f, 0.5f);
    std::vector<int> busy = busyChannels();
    ASSERT_EQ(busy.size(), 1u);
    // The effect's own gain of 0.5 has to survive the change: 128 x 0.5 x 0.5 gives 32, while
    // applying the new volume alone would give 64.
    audio->setEffectsVolume(0.5f);
    EXPECT_EQ(Mix_Volume(busy[0], -1), 32);
}

TEST_F(MixerAudio, MissingFilesLogOnceAndUndecodableFilesStaySilent) {
    struct Case {
        const char* file;
    };
    for (const Case& c : {Case{"nowhere.wav"}, Case{"broken.wav"}}) {
        SCOPED_TRACE(c.file);
        // The counter is a running total, so only the difference from this point is compared.
        long problems = Log::problemCount();
        EXPECT_EQ(audio->playEffect(c.file), AudioEngine::kInvalidEffectId);
        EXPECT_EQ(audio->playEffect(c.file), AudioEngine::kInvalidEffectId);
        audio->preloadEffect(c.file);
        // Two plays and a preload all fail on the same file, yet they add one problem between
        // them. Both kinds of failure, not found and not decodable, follow this rule.
        EXPECT_EQ(Log::problemCount() - problems, 1) << "one line per file";
        EXPECT_TRUE(busyChannels().empty());
    }
    audio->playBackgroundMusic("broken.wav", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    audio->playBackgroundMusic("nowhere.wav", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // A failed play must not enter the list of effects played either.
    EXPECT_TRUE(audio->effectsPlayed().empty());

    // Good files still play afterwards.
    EXPECT_NE(audio->playEffect("short.wav"), AudioEngine::kInvalidEffectId);
}

TEST_F(MixerAudio, UnloadingAFileNeverLoadedAsAnEffectLeavesTheMusicAlone) {
    audio->playBackgroundMusic("long.wav", true);
    // long.wav is in use as music but was never loaded as an effect. Sharing a file name must not
    // let the effect unload reach the music stream.
    audio->unloadEffect("long.wav");
    audio->unloadEffect("nowhere.wav");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_NE(Mix_PlayingMusic(), 0);

    // Unloading a playing effect stops it rather than leaving the channel on freed samples.
    audio->preloadEffect("short.wav");
    // The short file is looped so that it cannot end by itself; the unload is then the only reason
    // for it to stop.
    int id = audio->playEffect("short.wav", true);
    ASSERT_TRUE(mixer->isEffectPlaying(id));
    audio->unloadEffect("short.wav");
    EXPECT_FALSE(mixer->isEffectPlaying(id));
}

TEST_F(MixerAudio, CallsAfterEndAreNoOpsOnAClosedDevice) {
    audio->playBackgroundMusic("long.wav", true);
    audio->playEffect("long.wav", true);
    // Music and an effect are both still playing here, so end() has to shut down a busy device.
    // Each call after it must return without touching the closed mixer, including the second
    // end().
    audio->end();
    audio->playBackgroundMusic("long.wav", true);
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    audio->setBackgroundMusicVolume(0.5f);
    audio->setEffectsVolume(0.5f);
    EXPECT_EQ(audio->playEffect("short.wav"), AudioEngine::kInvalidEffectId);
    audio->stopEffect(40);
    audio->pauseAllEffects();
    audio->resumeAllEffects();
    audio->stopAllEffects();
    audio->unloadEffect("long.wav");
    audio->stopBackgroundMusic(true);
    audio->end();
    pumpFor(0.1);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    // The device is free again for the next engine.
    auto again = MixerAudioBackend::open([this](std::function<void()> task) { queue.post(std::move(task)); });
    EXPECT_NE(again, nullptr);
}

TEST_F(MixerAudio, OnlyOneMixerMayBeOpen) {
    // SetUp has already opened the mixer, so this open must refuse and return null.
    EXPECT_EQ(MixerAudioBackend::open(nullptr), nullptr);
    // Headless is false, so the real device is asked for first; the recording backend is the
    // answer to the refused open, not to the flag.
    auto fallback = AudioEngine::openBackend(false, nullptr);
    ASSERT_NE(fallback, nullptr);
    EXPECT_STREQ(fallback->name(), "recording");
    // The refused attempts must not have closed or reset the mixer that the first engine is using.
    audio->playBackgroundMusic("long.wav", true);
    EXPECT_NE(Mix_PlayingMusic(), 0);
}

// This test uses no fixture: a mixer already open would force the fallback by itself and hide the
// two causes checked here.
TEST(MixerFallback, NoDeviceFallsBackToRecordingWhichStillAnswers) {
    struct Case {
        const char* what;
        bool headless;
        const char* driver;
    };
    // The headless row names a driver that does open, so there the flag alone has to choose the
    // recording backend.
    for (const Case& c : {Case{"no such driver", false, "no-such-driver"}, Case{"headless", true, "dummy"}}) {
        SCOPED_TRACE(c.what);
        // Lives for one row, so the previous driver setting is back before the next row begins.
        ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
        TaskQueue queue;
        auto backend = AudioEngine::openBackend(
            c.headless, [&](std::function<void()> task) { queue.post(std::move(task)); });
        ASSERT_NE(backend, nullptr);
        EXPECT_STREQ(backend->name(), "recording");
        AudioEngine audio(std::move(backend));
        // No path resolver is set and no such file is provided; the recording backend still tracks
        // playing and paused as if the sound existed.
        audio.playBackgroundMusic("bgm.mp3", true);
        EXPECT_TRUE(audio.isBackgroundMusicPlaying());
        audio.pauseBackgroundMusic();
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        EXPECT_NE(audio.playEffect("hit.wav"), AudioEngine::kInvalidEffectId);
    }
}
