// The audio engine's game-facing state on the recording backend: the music state machine, the
// virtual clock ending tracks, volumes, effect ids, missing files, end() and the dump.
#include "engine/audio/AudioEngine.h"

#include "engine/audio/AudioDump.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"
#include "engine/testing/TestDriver.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The fixed step of the virtual clock. No real time passes in these tests, so a track only moves
// on when update() is called.
constexpr float kFrame = 1.0f / 60.0f;
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

/// An engine on a recording backend whose files all "exist" (the resolver echoes the name).
class RecordingAudio : public ::testing::Test {
protected:
    // The raw pointer is taken before the move because the engine becomes the owner. It stays
    // usable only as long as the engine keeps this backend, so a test that swaps the backend must
    // repoint it.
    explicit RecordingAudio(bool needsFiles = false) {
        auto owned = std::make_unique<RecordingAudioBackend>(needsFiles);
        backend = owned.get();
        audio = std::make_unique<AudioEngine>(std::move(owned));
        audio->setPathResolver([](const std::string& name) { return "/sounds/" + name; });
    }

    /// Runs the backend's clock for `seconds` in fixed frames.
    void advance(float seconds) {
        // Rounds instead of truncating: 0.9 s divided by a float 1/60 may land just under 54, and
        // a cut would lose a frame. Zero or negative seconds run no update.
        for (int frames = static_cast<int>(std::lround(seconds / kFrame)); frames > 0; --frames) {
            audio->update(kFrame);
        }
    }

    RecordingAudioBackend* backend = nullptr;
    std::unique_ptr<AudioEngine> audio;
};

} // namespace

// One engine walks through all the rows, so each row starts from the state the row before left
// behind. Inserting or moving a row changes what the later ones test; "resume after stop", for
// example, means something only directly after a stop.
TEST_F(RecordingAudio, MusicStateTable) {
    struct Step {
        const char* what;
        std::function<void(AudioEngine&)> act;
        bool playing;
        bool paused;
        // Checked apart from the engine's own answer, so that the two cannot drift apart, such as
        // an engine that reports a pause the backend never got.
        bool backendPlaying;
    };
    const std::vector<Step> steps = {
        {"pause before any play", [](AudioEngine& a) { a.pauseBackgroundMusic(); }, false, false, false},
        {"resume before any play", [](AudioEngine& a) { a.resumeBackgroundMusic(); }, false, false, false},
        {"preload", [](AudioEngine& a) { a.preloadBackgroundMusic("bgm.mp3"); }, false, false, false},
        {"play looping", [](AudioEngine& a) { a.playBackgroundMusic("bgm.mp3", true); }, true, false, true},
        {"pause", [](AudioEngine& a) { a.pauseBackgroundMusic(); }, false, true, false},
        {"pause again", [](AudioEngine& a) { a.pauseBackgroundMusic(); }, false, true, false},
        {"resume", [](AudioEngine& a) { a.resumeBackgroundMusic(); }, true, false, true},
        {"stop", [](AudioEngine& a) { a.stopBackgroundMusic(); }, false, false, false},
        {"resume after stop", [](AudioEngine& a) { a.resumeBackgroundMusic(); }, false, false, false},
        {"play once", [](AudioEngine& a) { a.playBackgroundMusic("bgm.mp3", false); }, true, false, true},
        {"pause then stop",
         [](AudioEngine& a) {
             a.pauseBackgroundMusic();
             // The true asks for the track to be released as well, which the preload check after
             // the loop relies on.
             a.stopBackgroundMusic(true);
         },
         false, false, false},
    };
    for (const Step& step : steps) {
        step.act(*audio);
        SCOPED_TRACE(step.what);
        EXPECT_EQ(audio->isBackgroundMusicPlaying(), step.playing);
        EXPECT_EQ(audio->isMusicPaused(), step.paused);
        EXPECT_EQ(backend->isMusicPlaying(), step.backendPlaying);
    }
    // The preload came from the third row and survived the plain stop in between or was renewed by
    // a later play; the releasing stop in the last row must leave no trace of it.
    EXPECT_EQ(backend->preloadedMusic().count("bgm.mp3"), 0u) << "stop with release frees the track";
    EXPECT_EQ(backend->lastMusicFile(), "bgm.mp3");
    // The last row that started music was "play once", so its flag has replaced the looping one
    // from the earlier play.
    EXPECT_FALSE(backend->lastMusicLoop());
}

TEST_F(RecordingAudio, TrackEndsOnTheVirtualClockAndPausedTimeDoesNotCount) {
    struct Case {
        const char* what;
        bool loop;
        float beforePause;
        float whilePaused; // < 0: no pause
        float afterResume;
        bool playingAtEnd;
    };
    const std::vector<Case> cases = {
        {"short of the length", false, 0.9f, -1.0f, 0.0f, true},
        {"past the length", false, 1.1f, -1.0f, 0.0f, false},
        {"looping never ends", true, 5.0f, -1.0f, 0.0f, true},
        {"paused time is not played time", false, 0.5f, 10.0f, 0.4f, true},
        {"the rest after a pause ends it", false, 0.5f, 10.0f, 0.6f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend->setTrackLength("one_second.ogg", 1.0f);
        audio->playBackgroundMusic("one_second.ogg", c.loop);
        advance(c.beforePause);
        // Zero would still pause and resume at once; only a negative value skips the pause.
        if (c.whilePaused >= 0.0f) {
            audio->pauseBackgroundMusic();
            advance(c.whilePaused);
            EXPECT_TRUE(audio->isMusicPaused());
            audio->resumeBackgroundMusic();
        }
        advance(c.afterResume);
        EXPECT_EQ(audio->isBackgroundMusicPlaying(), c.playingAtEnd);
        EXPECT_EQ(backend->isMusicPlaying(), c.playingAtEnd);
        // Ends the looping and unfinished cases, so the next row starts its track from a stopped
        // engine.
        audio->stopBackgroundMusic();
    }
}

// The two plays add up to 1.4 s by the first check, more than either length, so a clock carried
// over from a to b would already have ended b. Counted alone, b stands at 0.5 s there and at 1.1 s
// by the second check.
TEST_F(RecordingAudio, ANewTrackStartsItsOwnClock) {
    backend->setTrackLength("a.ogg", 1.0f);
    backend->setTrackLength("b.ogg", 1.0f);
    audio->playBackgroundMusic("a.ogg");
    advance(0.9f);
    audio->stopBackgroundMusic();
    audio->playBackgroundMusic("b.ogg");
    advance(0.5f);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying()) << "a's elapsed time must not count against b";
    advance(0.6f);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    // A track without a known length plays until stopped.
    audio->playBackgroundMusic("unknown_length.ogg");
    advance(30.0f);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

// The rows run in order on one engine: the NaN row expects 0.25 because that is what the row
// before it set. A rejected value leaves the old volume standing, while infinity is an ordinary
// too-large value and clamps to 1 without a log line.
TEST_F(RecordingAudio, VolumesClampIgnoreNaNAndApplyAtOnce) {
    struct Case {
        float set;
        float expected;
        bool logs;
    };
    const std::vector<Case> cases = {
        {0.5f, 0.5f, false}, {-1.0f, 0.0f, false}, {2.0f, 1.0f, false}, {0.25f, 0.25f, false},
        {kNaN, 0.25f, true}, {kInf, 1.0f, false},  {0.0f, 0.0f, false},
    };
    // Something has to be playing for the immediate effect of a volume change to be tested, hence
    // a looping track and a looping effect that last through all rows.
    audio->playBackgroundMusic("bgm.mp3", true);
    int effect = audio->playEffect("loop.wav", true);
    ASSERT_NE(effect, AudioEngine::kInvalidEffectId);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        // The count is a running total shared by the process, so only its growth within the row
        // can be compared.
        long problems = Log::problemCount();
        audio->setBackgroundMusicVolume(c.set);
        audio->setEffectsVolume(c.set);
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), c.expected);
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), c.expected);
        // The playing track and effect hear it in the same call, not at the next play.
        ASSERT_FALSE(backend->musicVolumeHistory().empty());
        ASSERT_FALSE(backend->effectsVolumeHistory().empty());
        EXPECT_FLOAT_EQ(backend->musicVolumeHistory().back(), c.expected);
        EXPECT_FLOAT_EQ(backend->effectsVolumeHistory().back(), c.expected);
        // Looks through the whole history, since a NaN passed on and then corrected would not show
        // in the last entry.
        for (float v : backend->musicVolumeHistory()) {
            EXPECT_FALSE(std::isnan(v)) << "a NaN reached the backend";
        }
        // Two for a NaN because the music setter and the effects setter each report it.
        EXPECT_EQ(Log::problemCount() - problems, c.logs ? 2 : 0);
    }
}

// Gain is held to 0..1 and pan to -1..1. Unlike the volume setters, a play has no earlier value to
// keep, so NaN falls back to full gain and centre pan.
TEST_F(RecordingAudio, EffectGainAndPanAreClampedAndNaNFallsBack) {
    struct Case {
        float gain, pan;
        float expectedGain, expectedPan;
    };
    const std::vector<Case> cases = {
        {0.5f, 0.5f, 0.5f, 0.5f},
        {2.0f, -3.0f, 1.0f, -1.0f},
        {-1.0f, 3.0f, 0.0f, 1.0f},
        {kNaN, kNaN, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // Pan comes before gain in this call, the reverse of the Case fields. The first row, with
        // 0.5 for both, would not notice a swap; the clamped rows would.
        int id = audio->playEffect("hit.wav", false, 1.0f, c.pan, c.gain);
        ASSERT_NE(id, AudioEngine::kInvalidEffectId);
        const auto& play = backend->effectsPlayed().back();
        EXPECT_FLOAT_EQ(play.gain, c.expectedGain);
        EXPECT_FLOAT_EQ(play.pan, c.expectedPan);
    }
}

TEST_F(RecordingAudio, EffectIdsAreUniqueAndStopsReachOnlyLiveIds) {
    std::set<int> ids;
    // Mixes two files with looping and single plays, so ids must differ even between plays of the
    // same file.
    for (int i = 0; i < 100; ++i) {
        int id = audio->playEffect(i % 2 ? "a.wav" : "b.wav", i % 3 == 0);
        ASSERT_NE(id, AudioEngine::kInvalidEffectId);
        EXPECT_TRUE(ids.insert(id).second) << "id " << id << " given twice";
    }
    // The set is sorted, so this is the smallest id, and the largest plus 1000 further down is a
    // number that was not handed out here.
    int first = *ids.begin();
    audio->stopEffect(first);
    audio->stopEffect(first); // a second stop of the same id is not a second stop
    audio->stopEffect(AudioEngine::kInvalidEffectId);
    audio->stopEffect(*ids.rbegin() + 1000);
    // Of the four stops only the first named a live effect; the repeat, the invalid id and the
    // unknown id must not reach the backend.
    EXPECT_EQ(backend->stoppedEffectIds(), std::vector<int>{first});

    audio->stopAllEffects();
    // One id was stopped before and the other 99 are stopped now. A total of 100 also shows that
    // the first was not stopped again.
    EXPECT_EQ(backend->stoppedEffectIds().size(), ids.size());
    // This list is a log of plays, not of live effects, so stopping does not shorten it.
    EXPECT_EQ(audio->effectsPlayed().size(), 100u);
}

// Unloading goes by file name, and music and effects share the name space of files. A name that
// was not loaded as an effect must neither stop the music nor count as a problem, and must leave
// the other preloaded effects alone.
TEST_F(RecordingAudio, UnloadingTheMusicFileAsAnEffectIsHarmless) {
    audio->preloadEffect("hit.wav");
    audio->playBackgroundMusic("bgm.mp3", true);
    long problems = Log::problemCount();
    audio->unloadEffect("bgm.mp3");
    audio->unloadEffect("never_heard_of.wav");
    EXPECT_EQ(Log::problemCount(), problems);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(backend->preloadedEffects(), std::set<std::string>{"hit.wav"});
    audio->unloadEffect("hit.wav");
    EXPECT_TRUE(backend->preloadedEffects().empty());
}

TEST_F(RecordingAudio, PauseAndResumeAllEffectsReachTheBackend) {
    audio->playEffect("loop.wav", true);
    audio->pauseAllEffects();
    EXPECT_TRUE(backend->effectsPaused());
    audio->resumeAllEffects();
    EXPECT_FALSE(backend->effectsPaused());
}

namespace {

/// A backend that needs real files, with a resolver that finds only "here.wav".
class MissingFiles : public RecordingAudio {
protected:
    // The base constructor installs a resolver that finds every name; it is replaced here before
    // any file is asked for. An empty string means the file was not found.
    MissingFiles() : RecordingAudio(true) {
        audio->setPathResolver(
            [](const std::string& name) { return name == "here.wav" ? "/sounds/here.wav" : std::string(); });
    }
};

} // namespace

// The four requests for gone.wav go through three different entry points, yet add one problem in
// total, so the record of reported files is shared between effects and music.
TEST_F(MissingFiles, AMissingFileIsSilentAndLoggedOncePerFile) {
    long problems = Log::problemCount();
    EXPECT_EQ(audio->playEffect("gone.wav"), AudioEngine::kInvalidEffectId);
    EXPECT_EQ(audio->playEffect("gone.wav"), AudioEngine::kInvalidEffectId);
    audio->preloadEffect("gone.wav");
    audio->playBackgroundMusic("gone.wav", true);
    EXPECT_EQ(Log::problemCount() - problems, 1) << "one line per file, however often it is asked for";
    // The failed play leaves neither a playing track nor, for the effects, an entry in either play
    // list: a refused request is not logged as played.
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(backend->effectsPlayed().empty());
    EXPECT_TRUE(audio->effectsPlayed().empty());

    EXPECT_EQ(audio->playEffect("also_gone.wav"), AudioEngine::kInvalidEffectId);
    // Still measured from the start of the test: one for gone.wav and one for this file, so the
    // silence applies per file and not to missing files as a whole.
    EXPECT_EQ(Log::problemCount() - problems, 2);

    // The engine still plays what it can find after the failures.
    EXPECT_NE(audio->playEffect("here.wav"), AudioEngine::kInvalidEffectId);
    EXPECT_EQ(audio->effectsPlayed(), std::vector<std::string>{"here.wav"});
}

// The values set up here are the ones every later call is measured against, so the calls below use
// other names and volumes: a setter that still worked would show up as 0.1 instead of 0.5. The
// getters keep answering with the last state from before the end.
TEST_F(RecordingAudio, EveryCallAfterEndIsANoOp) {
    audio->playBackgroundMusic("bgm.mp3", true);
    audio->setBackgroundMusicVolume(0.5f);
    audio->setEffectsVolume(0.5f);
    audio->playEffect("hit.wav");
    audio->end();
    EXPECT_TRUE(audio->isEnded());
    EXPECT_TRUE(backend->isShutDown());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // The journal records what reaches the backend, so an unchanged length shows that a call was
    // stopped in the engine. The backend object is still read here, so end() must shut it down
    // without destroying it.
    size_t journalAtEnd = backend->journal().size();

    // Running update() and a second end() belong in the list too, because a main loop may still
    // tick after the engine has ended and a teardown may end it twice.
    const std::vector<std::pair<const char*, std::function<void(AudioEngine&)>>> calls = {
        {"preloadBackgroundMusic", [](AudioEngine& a) { a.preloadBackgroundMusic("x.mp3"); }},
        {"playBackgroundMusic", [](AudioEngine& a) { a.playBackgroundMusic("x.mp3", true); }},
        {"pauseBackgroundMusic", [](AudioEngine& a) { a.pauseBackgroundMusic(); }},
        {"resumeBackgroundMusic", [](AudioEngine& a) { a.resumeBackgroundMusic(); }},
        {"stopBackgroundMusic", [](AudioEngine& a) { a.stopBackgroundMusic(true); }},
        {"setBackgroundMusicVolume", [](AudioEngine& a) { a.setBackgroundMusicVolume(0.1f); }},
        {"preloadEffect", [](AudioEngine& a) { a.preloadEffect("x.wav"); }},
        {"unloadEffect", [](AudioEngine& a) { a.unloadEffect("hit.wav"); }},
        {"playEffect",
         [](AudioEngine& a) { EXPECT_EQ(a.playEffect("x.wav"), AudioEngine::kInvalidEffectId); }},
        {"stopEffect", [](AudioEngine& a) { a.stopEffect(1); }},
        {"pauseAllEffects", [](AudioEngine& a) { a.pauseAllEffects(); }},
        {"resumeAllEffects", [](AudioEngine& a) { a.resumeAllEffects(); }},
        {"stopAllEffects", [](AudioEngine& a) { a.stopAllEffects(); }},
        {"setEffectsVolume", [](AudioEngine& a) { a.setEffectsVolume(0.1f); }},
        {"update", [](AudioEngine& a) { a.update(10.0f); }},
        {"end", [](AudioEngine& a) { a.end(); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        call(*audio);
        EXPECT_FALSE(audio->isBackgroundMusicPlaying());
        EXPECT_FALSE(audio->isMusicPaused());
        EXPECT_EQ(audio->musicFile(), "bgm.mp3");
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.5f);
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.5f);
        EXPECT_EQ(audio->effectsPlayed(), std::vector<std::string>{"hit.wav"});
        EXPECT_EQ(backend->journal().size(), journalAtEnd);
        EXPECT_FALSE(backend->effectsPaused());
    }
}

// The volumes belong to the engine, not to the backend, and must be handed over during the swap
// itself; the new backend has heard nothing else when its history is read.
TEST_F(RecordingAudio, ReplacingTheBackendKeepsTheVolumes) {
    audio->setBackgroundMusicVolume(0.3f);
    audio->setEffectsVolume(0.7f);
    auto replacement = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend* fresh = replacement.get();
    audio->setBackend(std::move(replacement));
    ASSERT_FALSE(fresh->musicVolumeHistory().empty());
    EXPECT_FLOAT_EQ(fresh->musicVolumeHistory().back(), 0.3f);
    EXPECT_FLOAT_EQ(fresh->effectsVolumeHistory().back(), 0.7f);
    // Keeps the fixture's pointer on the backend the engine now owns.
    backend = fresh;
}

TEST_F(RecordingAudio, DumpCarriesTheStateTheGameSees) {
    audio->setBackgroundMusicVolume(0.5f);
    audio->setEffectsVolume(0.25f);
    // The quotes in the name test the escaping: written raw, they would break the JSON and the
    // parse below would throw.
    audio->playBackgroundMusic("title \"theme\".mp3", true);
    audio->pauseBackgroundMusic();
    audio->playEffect("a.wav");
    audio->playEffect("b.wav");
    audio->playEffect("a.wav");

    JsonWriter writer;
    writeAudioDump(*audio, writer);
    ASSERT_TRUE(writer.isComplete());
    nlohmann::json dump = nlohmann::json::parse(writer.str());
    EXPECT_EQ(dump["backend"], "recording");
    EXPECT_EQ(dump["musicFile"], "title \"theme\".mp3");
    EXPECT_EQ(dump["looping"], true);
    EXPECT_EQ(dump["playing"], false);
    EXPECT_EQ(dump["paused"], true);
    // 0.5 and 0.25 are exact in binary, so they survive the step from float to double; a value
    // such as 0.3 would not compare equal here.
    EXPECT_DOUBLE_EQ(dump["musicVolume"].get<double>(), 0.5);
    EXPECT_DOUBLE_EQ(dump["effectsVolume"].get<double>(), 0.25);
    // Plays are listed in order with repeats, so a.wav appears twice.
    EXPECT_EQ(dump["effectsPlayed"], nlohmann::json({"a.wav", "b.wav", "a.wav"}));
}

// Starts by destroying the shared instance because an earlier test in the process may have left
// one with plays in it.
TEST(AudioInstance, TheProcessEngineStartsSilentAndDumpsThroughTheInstanceForm) {
    AudioEngine::destroyInstance();
    AudioEngine* audio = AudioEngine::getInstance();
    ASSERT_NE(audio, nullptr);
    EXPECT_STREQ(audio->backend()->name(), "recording");
    EXPECT_EQ(AudioEngine::getInstance(), audio);
    audio->playEffect("any.wav");

    JsonWriter writer;
    // The form without an engine argument dumps the shared instance, so the play made through the
    // pointer must appear in it.
    writeAudioDump(writer);
    nlohmann::json dump = nlohmann::json::parse(writer.str());
    EXPECT_EQ(dump["effectsPlayed"], nlohmann::json({"any.wav"}));
    EXPECT_EQ(dump["playing"], false);

    AudioEngine::destroyInstance();
    EXPECT_TRUE(AudioEngine::getInstance()->effectsPlayed().empty()) << "a destroyed instance starts clean";
    // The check above created a new instance just by asking for it; this removes it so that later
    // tests find none.
    AudioEngine::destroyInstance();
}

// A play is stamped with the number of the first dump that can show it, which is one more than the
// index of the pass it happens in. Posted tasks run inside the next pass. The first task runs in
// pass 0 and gets frame 1; two further passes bring the count to 3, so the last task runs in pass
// 3 and gets frame 4.
TEST_F(RecordingAudio, EffectFramesNameTheFirstDumpThatListsEachEffect) {
    TestDriver driver;
    audio->playEffect("before.wav"); // before any pass: the dump at frame 0 lists it
    driver.director().postTask([this] { audio->playEffect("first_pass.wav"); });
    driver.step(); // pass 0 plays it; the dump after that pass says frame 1
    driver.step(2);
    driver.director().postTask([this] { audio->playEffect("fourth_pass.wav"); });
    driver.step();

    EXPECT_EQ(audio->effectsPlayed(),
              (std::vector<std::string>{"before.wav", "first_pass.wav", "fourth_pass.wav"}));
    EXPECT_EQ(audio->effectFrames(), (std::vector<uint64_t>{0, 1, 4}));

    JsonWriter writer;
    writeAudioDump(*audio, writer);
    nlohmann::json dump = nlohmann::json::parse(writer.str());
    EXPECT_EQ(dump["effectFrames"], nlohmann::json::parse("[0, 1, 4]"));
}
