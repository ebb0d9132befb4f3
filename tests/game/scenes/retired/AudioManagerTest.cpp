// The audio manager on the recording id-based engine: the list file, name resolution per platform,
// music plays, fades and loop points stepped at 1/60 s, effect slots, and its deletion.
#include "UtilityTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/Button.h"
#include "game/scenes/side/MusicPlayLayer.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using Platform = AudioManager::Platform;

class AudioManagerTest : public UtilityTest {
protected:
    // The sound files are empty because the tests need them only to exist. The search path lets a
    // plain name such as theme.ogg be found in the scratch folder. Platform Other is the neutral
    // start, as it brings no extension candidates of its own; tests that depend on a platform set
    // one themselves.
    AudioManagerTest() {
        for (const char* file :
             {"theme.ogg", "theme.mp3", "plain.wav", "song.mp3", "beep.ogg", "loop.ogg", "tail.ogg"}) {
            services.scratch.write(std::string("sound/") + file, "");
        }
        engine::FileUtils::getInstance()->setSearchPaths({services.scratch / "sound"});
        audio = AudioManager::getInstance();
        audio->setPlatform(Platform::Other);
    }

    /// Writes `text` as a list file and reads it.
    bool readList(const std::string& text) {
        // The same path is used for each list, so a later call overwrites the earlier file and the
        // stored list path looks alike after both.
        return audio->readAudioListFile(services.scratch.write("sound/list.json", text));
    }

    /// The volumes set on `id`, in order.
    std::vector<float> volumesOf(int id) const {
        std::vector<float> volumes;
        // The trailing space ends the id, so that a search for id 1 does not also pick up the
        // lines of id 12.
        const std::string prefix = "setVolume " + std::to_string(id) + " ";
        for (const std::string& line : recording->journal()) {
            // Searching backwards from position 0 can match only at the start of the line, which
            // makes this a prefix test. For id 1, the line "setVolume 1 0.5" yields 0.5.
            if (line.rfind(prefix, 0) == 0) {
                volumes.push_back(std::stof(line.substr(prefix.size())));
            }
        }
        return volumes;
    }

    // Compares whole lines, so "stop 1" does not count "stop 12".
    size_t journalCount(const std::string& line) const {
        const auto& journal = recording->journal();
        return static_cast<size_t>(std::count(journal.begin(), journal.end(), line));
    }

    AudioManager* audio = nullptr;
};

} // namespace

// An id of -1 stands for no music and for an empty slot. The volumes 0.5 and 0.6 are the stored
// defaults that later tests rely on when a play names no volume.
TEST_F(AudioManagerTest, StartsWithTheDefaultsAndStepsEveryPass) {
    EXPECT_EQ(audio->getBgmId(), -1);
    EXPECT_FLOAT_EQ(audio->getBgmVolume(), 0.5f);
    EXPECT_FLOAT_EQ(audio->getSeVolume(), 0.6f);
    EXPECT_EQ(audio->getFadeState(), AudioManager::FadeNone);
    for (int slot = 0; slot < AudioManager::kSlotCount; ++slot) {
        EXPECT_EQ(audio->getSlotId(slot), -1);
    }
    EXPECT_TRUE(audio->getAudioListFile().empty());
    // The manager is already scheduled before anything has been played.
    EXPECT_TRUE(driver.director().getScheduler()->isUpdateScheduled(audio));
}

TEST_F(AudioManagerTest, TheListFileFillsTheTablesAndSkipsWhatHasTheWrongType) {
    ASSERT_TRUE(readList(R"({
        "BGM": {"title": "title.ogg", "battle": ["battle.ogg", 12.5], "solo": ["solo.ogg"], "count": 5,
                "full": ["full.ogg", 1, 30], "noFile": [7, 1], "empty": [], "words": ["words.ogg", "a", "b"]},
        "SE": {"click": "click.wav", "number": 3, "list": ["x.wav"]}})"));
    // A BGM entry may be a plain string or an array whose first element is the file. The entries
    // count, noFile and empty offer no string in that place and are left out, without spoiling
    // their neighbours.
    EXPECT_EQ(audio->getBgmFiles(), (std::map<std::string, std::string>{{"title", "title.ogg"},
                                                                        {"battle", "battle.ogg"},
                                                                        {"solo", "solo.ogg"},
                                                                        {"full", "full.ogg"},
                                                                        {"words", "words.ogg"}}));
    // Copied into pairs so the two times can be compared with ==, leaving the running
    // isPassedStart flag out of it.
    std::map<std::string, std::pair<float, float>> loops;
    for (const auto& [name, loop] : audio->getBgmLoops()) {
        loops[name] = {loop.loopStart, loop.loopEnd};
    }
    // An array gets a loop only from its second element on, so solo has a file but no loop. A
    // missing end becomes 0, as for battle, and elements that are not numbers become 0 too, as for
    // words.
    EXPECT_EQ(loops, (std::map<std::string, std::pair<float, float>>{
                         {"battle", {12.5f, 0.0f}}, {"full", {1.0f, 30.0f}}, {"words", {0.0f, 0.0f}}}));
    // Effects accept plain strings only: an array that would serve as music is skipped here.
    EXPECT_EQ(audio->getSeFiles(), (std::map<std::string, std::string>{{"click", "click.wav"}}));
    EXPECT_EQ(audio->getAudioListFile(), services.scratch / "sound/list.json");

    // A file that does not parse, or whose root is no object, changes nothing.
    const std::vector<std::string> rejected{"",       "{\"BGM\": ", "not json",
                                            "[1, 2]", "\"BGM\"",    std::string(100000, '[')};
    // The last text is 100,000 opening brackets, so the reader must refuse very deep nesting as
    // well as plain syntax errors. The trace is cut to 20 characters to keep a failure readable.
    for (const std::string& text : rejected) {
        SCOPED_TRACE(text.substr(0, 20));
        EXPECT_FALSE(readList(text));
        EXPECT_EQ(audio->getBgmFiles().size(), 5u);
        EXPECT_EQ(audio->getSeFiles().size(), 1u);
        EXPECT_EQ(audio->getAudioListFile(), services.scratch / "sound/list.json");
    }
    EXPECT_FALSE(audio->readAudioListFile(services.scratch / "missing.json"));

    // "BGM" or "SE" missing or of another type count as empty.
    for (const char* text : {R"({})", R"({"BGM": 3, "SE": []})", R"({"BGM": [], "SE": "x"})"}) {
        SCOPED_TRACE(text);
        // A successful read replaces the tables and does not add to them: the five music entries
        // from the first list are gone after an empty object.
        ASSERT_TRUE(readList(text));
        EXPECT_TRUE(audio->getBgmFiles().empty());
        EXPECT_TRUE(audio->getBgmLoops().empty());
        EXPECT_TRUE(audio->getSeFiles().empty());
    }
}

TEST_F(AudioManagerTest, ABareNameTakesThePlatformsFirstExtensionThatExists) {
    struct Case {
        Platform platform;
        const char* name;
        const char* file;
    };
    // A name without an extension comes back unchanged when no file fits, so "nothing" stays
    // "nothing". A name that has one is taken as written and must exist, so "missing.ogg" gives an
    // empty string. Theme exists as both .ogg and .mp3, which shows the preference: Android takes
    // the first, the others with candidates take the second.
    for (const Case& c : {
             Case{Platform::Android, "theme", "theme.ogg"},
             Case{Platform::IPhone, "theme", "theme.mp3"},
             Case{Platform::IPad, "theme", "theme.mp3"},
             Case{Platform::Windows, "theme", "theme.mp3"},
             Case{Platform::Other, "theme", "theme"}, // no candidates, no .wav: the bare name
             Case{Platform::Android, "plain", "plain.wav"},
             Case{Platform::Other, "plain", "plain.wav"},
             Case{Platform::Android, "nothing", "nothing"},
             Case{Platform::Other, "", ""},
             Case{Platform::Android, "theme.ogg", "theme.ogg"},
             Case{Platform::Android, "missing.ogg", ""},
             Case{Platform::Android, "theme.ogg.bak", ""},
         }) {
        SCOPED_TRACE(c.name);
        audio->setPlatform(c.platform);
        EXPECT_EQ(audio->getFileName(AudioType::Music, c.name), c.file);
    }

    // While a list file is set, each type maps through its own table.
    ASSERT_TRUE(readList(R"({"BGM": {"opening": "song"}, "SE": {"ping": "beep.ogg"}})"));
    audio->setPlatform(Platform::Windows);
    // Two steps in a row: the table turns opening into song, and the extension search for Windows
    // then turns song into song.mp3.
    EXPECT_EQ(audio->getFileName(AudioType::Music, "opening"), "song.mp3");
    // The effect table has no such key, so the music entry is not borrowed and the name passes
    // through unchanged.
    EXPECT_EQ(audio->getFileName(AudioType::Effect, "opening"), "opening");
    EXPECT_EQ(audio->getFileName(AudioType::Effect, "ping"), "beep.ogg");
    audio->setAudioListFile("");
    EXPECT_EQ(audio->getFileName(AudioType::Effect, "ping"), "ping") << "no list file, no mapping";
}

TEST_F(AudioManagerTest, EnginesArePickedByPlatformAndName) {
    audio->setPlatform(Platform::Windows);
    // The simple engine is chosen when three things hold together: the platform is Windows, the
    // type is an effect, and the name ends in .wav in either letter case. The checks below break
    // one condition at a time, and the loop at the end of the test breaks the platform.
    EXPECT_TRUE(audio->isSimpleAudioEngine(AudioType::Effect, "plain.wav"));
    EXPECT_TRUE(audio->isSimpleAudioEngine(AudioType::Effect, "PLAIN.WAV"));
    EXPECT_FALSE(audio->isSimpleAudioEngine(AudioType::Music, "plain.wav"));
    EXPECT_FALSE(audio->isSimpleAudioEngine(AudioType::Effect, "beep.ogg"));
    EXPECT_FALSE(audio->isMobileDevice());
    const int simple = audio->playSe("plain.wav", false);
    EXPECT_EQ(engine::AudioEngine::getInstance()->effectsPlayed().back(), "plain.wav");
    EXPECT_TRUE(recording->fileOf(simple).empty()) << "a Windows .wav does not reach the id-based engine";

    // Preload and release follow the same choice.
    auto* simpleBackend =
        dynamic_cast<engine::RecordingAudioBackend*>(engine::AudioEngine::getInstance()->backend());
    ASSERT_NE(simpleBackend, nullptr);
    audio->preloadSe("plain.wav");
    audio->preloadSe("beep.ogg");
    // Each file must land in one engine only. Were preload and play to choose differently, the
    // play would not find its file loaded.
    EXPECT_EQ(simpleBackend->preloadedEffects().count("plain.wav"), 1u);
    EXPECT_EQ(recording->cachedFiles().count("plain.wav"), 0u);
    EXPECT_EQ(recording->cachedFiles().count("beep.ogg"), 1u);
    audio->releaseSe("plain.wav");
    audio->releaseSe("beep.ogg");
    // This name resolves to no file and was never loaded; releasing it must pass quietly.
    audio->releaseSe("missing.ogg");
    EXPECT_EQ(simpleBackend->preloadedEffects().count("plain.wav"), 0u);
    EXPECT_EQ(recording->cachedFiles().count("beep.ogg"), 0u);

    for (Platform platform : {Platform::Android, Platform::IPhone, Platform::IPad}) {
        audio->setPlatform(platform);
        EXPECT_TRUE(audio->isMobileDevice());
        EXPECT_FALSE(audio->isSimpleAudioEngine(AudioType::Effect, "plain.wav"));
    }
}

TEST_F(AudioManagerTest, TheSameMusicWhilePlayingKeepsItsIdAndWhilePausedStartsAgain) {
    // A name that resolves to nothing gives -1 and leaves the manager with no current music.
    EXPECT_EQ(audio->playBgm("missing.ogg", 0.0f, false), -1);
    EXPECT_EQ(audio->getBgmId(), -1);
    EXPECT_FALSE(audio->isPlayingBgm());

    const int first = audio->playBgm("theme.ogg", 0.0f, true);
    ASSERT_NE(first, -1);
    EXPECT_TRUE(audio->isPlayingBgm());
    EXPECT_EQ(recording->fileOf(first), "theme.ogg");
    EXPECT_TRUE(recording->isLooping(first));
    EXPECT_FLOAT_EQ(recording->getVolume(first), 0.5f) << "the stored music volume";
    EXPECT_TRUE(recording->hasFinishCallback(first)) << "a looping play starts itself again";
    // Asking again for the music that is already playing returns the running id, so a scene may
    // request its music repeatedly without restarting it.
    EXPECT_EQ(audio->playBgm("theme.ogg", 0.0f, true), first);

    audio->pauseBgm(0.0f);
    EXPECT_FALSE(audio->isPlayingBgm());
    // Paused music does not count as playing, so the same name starts a new play under a new id. A
    // caller that wants to go on from the paused place has to resume instead.
    const int second = audio->playBgm("theme.ogg", 0.0f, false);
    EXPECT_NE(second, first);
    EXPECT_EQ(recording->liveIds(), (std::vector<int>{second})) << "the paused play was stopped";
    EXPECT_EQ(recording->cachedFiles().count("theme.ogg"), 1u);

    // With a fade of 0 the stop takes effect inside the call, so the id and the name are cleared
    // without a frame step.
    audio->stopBgm(0.0f, true);
    EXPECT_EQ(audio->getBgmId(), -1);
    EXPECT_TRUE(audio->getBgmName().empty());
    EXPECT_TRUE(recording->liveIds().empty());
}

TEST_F(AudioManagerTest, ALoopingMusicThatEndsStartsAgainAsANewPlay) {
    // The stored volume is set to 0.3 and the play asks for 0.7, so the volume after the restart
    // tells which of the two was used.
    audio->setBgmVolume(0.3f, true);
    const int first = audio->playBgm("theme.ogg", 0.0f, true, 0.7f);
    recording->finishNow(first);
    EXPECT_EQ(audio->getBgmId(), first) << "the end is handled on the main loop, not inside the engine";
    driver.step();
    // The restart gives the music a new id, so an id kept across a frame may be out of date and
    // should be read again from the manager.
    const int second = audio->getBgmId();
    EXPECT_NE(second, first);
    EXPECT_EQ(audio->getBgmName(), "theme.ogg");
    EXPECT_EQ(recording->fileOf(second), "theme.ogg");
    EXPECT_TRUE(recording->isLooping(second));
    EXPECT_FLOAT_EQ(recording->getVolume(second), 0.7f) << "the volume the loop was started with";
    EXPECT_TRUE(recording->hasFinishCallback(second));
    EXPECT_EQ(recording->cachedFiles().count("theme.ogg"), 1u) << "the restart keeps the file";
}

TEST_F(AudioManagerTest, FadesMoveTheVolumeFrameByFrame) {
    // A fade-in to 0.4 over 1 s: 60 even steps, then no more fading.
    const int id = audio->playBgm("theme.ogg", 1.0f, false, 0.4f);
    EXPECT_EQ(audio->getFadeState(), AudioManager::FadeInAfterPlay);
    driver.step(30);
    // 30 steps of 1/60 s are half of the 1 s fade, and half of 0.4 is 0.2.
    EXPECT_NEAR(recording->getVolume(id), 0.2f, 1e-3);
    // One step more than the 30 still due, so that rounding in the summed frame times cannot leave
    // the fade just short of its end.
    driver.step(31);
    EXPECT_EQ(audio->getFadeState(), AudioManager::FadeNone);
    EXPECT_NEAR(recording->getVolume(id), 0.4f, 1e-6);
    const std::vector<float> fadeIn = volumesOf(id);
    // Without a minimum length the loop below would pass on an empty list and prove nothing.
    ASSERT_GE(fadeIn.size(), 59u);
    // The last difference is left out, since the final step sets the volume to the target and may
    // be shorter than the others. The rest are 0.4 / 60, about 0.0067 each.
    for (size_t i = 1; i + 1 < fadeIn.size(); ++i) {
        EXPECT_NEAR(fadeIn[i] - fadeIn[i - 1], 0.4f / 60.0f, 1e-4) << i;
    }

    // A fade-out begins at the stored volume (0.5), not where the fade-in ended.
    audio->pauseBgm(0.5f);
    EXPECT_FLOAT_EQ(audio->getFadeStartVolume(), 0.5f);
    // 0.5 s is 30 frames, with one to spare.
    driver.step(31);
    EXPECT_EQ(audio->getFadeState(), AudioManager::FadeNone);
    // The fade ends in a pause and not in a stop, so the id stays valid and can be resumed.
    EXPECT_EQ(recording->getState(id), engine::IdAudioEngine::State::Paused);

    // An instant resume after the fading pause brings the stored volume back.
    audio->resumeBgm(0.0f);
    EXPECT_EQ(recording->getState(id), engine::IdAudioEngine::State::Playing);
    EXPECT_FLOAT_EQ(recording->getVolume(id), 0.5f);

    // A fade-in whose target is 0 ends on its first step.
    audio->playBgm("song.mp3", 2.0f, false, 0.0f);
    // A fade-in starts from 0, so start and target are equal here and the fade is over at once,
    // although 2 s were asked for.
    driver.step();
    EXPECT_EQ(audio->getFadeState(), AudioManager::FadeNone);

    // A negative duration runs away from its target but never crashes.
    audio->resumeBgm(-1.0f);
    driver.step(10);
    // Still fading after ten frames: a fade ends by reaching its target, so a caller that needs it
    // to end must pass a duration of 0 or more.
    EXPECT_EQ(audio->getFadeState(), AudioManager::FadeInAfterResume);
}

TEST_F(AudioManagerTest, AStopWithAFadeAndNothingPlayingEndsAfterASecond) {
    // The fade is driven by its own start, target and duration and does not ask whether a play
    // exists. It runs from the stored 0.5 down to 0 even though the id is -1.
    audio->stopBgm(1.0f, true);
    EXPECT_EQ(audio->getFadeState(), AudioManager::FadeOutThenStop);
    EXPECT_FLOAT_EQ(audio->getFadeStartVolume(), 0.5f);
    EXPECT_FLOAT_EQ(audio->getFadeTargetVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio->getFadeDuration(), 1.0f);
    // After 59 of 60 frames the volume is still about 0.008, so the fade is not over; the two
    // steps below carry it past the end.
    driver.step(59);
    EXPECT_EQ(audio->getFadeState(), AudioManager::FadeOutThenStop);
    driver.step(2);
    EXPECT_EQ(audio->getFadeState(), AudioManager::FadeNone);
    EXPECT_EQ(audio->getBgmId(), -1);
    EXPECT_GE(volumesOf(-1).size(), 60u) << "each frame sets the volume of id -1, which the engine ignores";
    // The frames of the fade only set volumes; the stop itself is sent once, when the fade ends.
    EXPECT_EQ(journalCount("stop -1"), 1u);
    EXPECT_TRUE(recording->cachedFiles().empty());
    EXPECT_TRUE(driver.director().getScheduler()->isUpdateScheduled(audio)) << "the step stays scheduled";
}

TEST_F(AudioManagerTest, TheMusicRoomsStopCallFadesNothingAndStopsTheTrack) {
    // From here on the fixture's audio pointer no longer refers to a live object, so the test
    // fetches the new instance below and does not use the old one.
    AudioManager::deleteInstance(); // the music room makes it
    MusicPlayLayer* player = MusicPlayLayer::create();
    player->show(1);
    scene->addChild(player, 900);
    driver.step();
    ASSERT_TRUE(driver.tapNode(player->getPlayButton()));
    ASSERT_TRUE(player->isPlaying());
    ASSERT_TRUE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());

    // The player sounds through the simple engine, not through the manager. The call therefore
    // silences the track there directly, while the fade it starts on the manager has no play to
    // act on.
    player->onStopTouched();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    AudioManager* made = AudioManager::getInstance();
    EXPECT_EQ(made->getFadeState(), AudioManager::FadeOutThenStop);
    const double counted = player->getPlayedSeconds();
    // The manager's fade takes one second, which is 60 frames, plus one to spare. The same wait
    // would also show a played time that was still counting.
    driver.step(61);
    EXPECT_EQ(made->getFadeState(), AudioManager::FadeNone);
    EXPECT_DOUBLE_EQ(player->getPlayedSeconds(), counted) << "the end-of-track count ended";
    EXPECT_TRUE(recording->liveIds().empty()) << "nothing was played through the manager";

    // Had this second call reached the manager, the state would read as fading out again.
    player->onStopTouched(); // stopped already: nothing more happens
    EXPECT_EQ(made->getFadeState(), AudioManager::FadeNone);
}

TEST_F(AudioManagerTest, LoopPointsSeekBackToTheLoopStart) {
    ASSERT_TRUE(readList(R"({"BGM": {"loop": ["loop.ogg", 2.0, 5.0], "tail": ["tail.ogg", 2.0]}})"));
    // The files are empty, so the recording engine has to be told how long each track is before
    // time can run against it.
    recording->setTrackLength("loop.ogg", 10.0f);
    recording->setTrackLength("tail.ogg", 6.0f);

    // A loop end 5 s before the track's end: a seek once playback reaches it.
    const int id = audio->playBgm("loop", 0.0f, true);
    // The seek is due at 5 s. 299 steps are 4.98 s, just short of it, and the two below bring
    // playback to 5.02 s.
    driver.step(299);
    EXPECT_EQ(journalCount("seek " + std::to_string(id) + " 2"), 0u);
    driver.step(2);
    EXPECT_EQ(journalCount("seek " + std::to_string(id) + " 2"), 1u);
    // Playback was set to 2 s and has run for a frame or two at most, so it must lie below 2.1.
    EXPECT_LT(recording->getCurrentTime(id), 2.1f);
    EXPECT_TRUE(audio->getBgmLoops().at("loop").isPassedStart);

    // No loop end: the engine's own loop takes the track back to 0, and the step skips to the start.
    const int tail = audio->playBgm("tail", 0.0f, true);
    // The flag is false when a play starts, and the first two seconds are heard without a seek.
    // The jump to 2 s comes only once the track has wrapped, so the opening plays once and is left
    // out of the repeats.
    EXPECT_FALSE(audio->getBgmLoops().at("tail").isPassedStart) << "cleared by each play";
    // 359 steps are 5.98 s of a 6 s track, so it has not wrapped yet. Three more cross the end,
    // and the 0.05 s tolerance below covers those three frames.
    driver.step(359);
    EXPECT_EQ(journalCount("seek " + std::to_string(tail) + " 2"), 0u);
    driver.step(3);
    EXPECT_EQ(journalCount("seek " + std::to_string(tail) + " 2"), 1u);
    EXPECT_NEAR(recording->getCurrentTime(tail), 2.0f, 0.05f);
}

TEST_F(AudioManagerTest, ASlotStopsItsPreviousEffectAndOtherSlotsTouchNone) {
    const int first = audio->playSe("beep.ogg", 3);
    EXPECT_FLOAT_EQ(recording->getVolume(first), 0.6f) << "the stored effect volume";
    // A slot holds one effect at a time: the new play stops the old one and takes its place.
    const int second = audio->playSe("beep.ogg", 3);
    EXPECT_EQ(journalCount("stop " + std::to_string(first)), 1u);
    EXPECT_EQ(audio->getSlotId(3), second);

    // These numbers lie outside the slot range. The effect still plays and returns a valid id, but
    // it is not remembered, so nothing can later stop it through a slot.
    for (int slot : {-1, 8, 1000}) {
        SCOPED_TRACE(slot);
        // Compared with the count after the play, so that a stop caused by this very call would
        // show.
        const size_t stopsBefore = journalCount("stop " + std::to_string(second));
        const int other = audio->playSe("beep.ogg", slot);
        EXPECT_NE(other, -1);
        EXPECT_EQ(journalCount("stop " + std::to_string(second)), stopsBefore);
        EXPECT_EQ(audio->getSlotId(3), second);
        EXPECT_EQ(audio->getSlotId(slot), -1);
    }
    // A play that fails returns -1 but does not write that into the slot, which goes on naming the
    // effect it had.
    EXPECT_EQ(audio->playSe("missing.ogg", 3), -1);
    EXPECT_EQ(audio->getSlotId(3), second) << "a name that resolves to nothing leaves the slot";

    // The stored effect volume is read when a play starts, so the change reaches the next effect
    // and not the one in slot 3.
    audio->setSeVolume(0.2f);
    EXPECT_FLOAT_EQ(recording->getVolume(second), 0.6f) << "effects already playing keep their volume";
    EXPECT_FLOAT_EQ(recording->getVolume(audio->playSe("beep.ogg", true)), 0.2f);
}

TEST_F(AudioManagerTest, DeletingItWithAFadeRunningLeavesNoStepAndNoCallback) {
    // A looping play with a 2 s fade leaves two things that refer to the manager: the scheduled
    // step and the finish callback. Both must be gone after deletion, or they would call into a
    // destroyed object.
    const int id = audio->playBgm("theme.ogg", 2.0f, true);
    ASSERT_TRUE(recording->hasFinishCallback(id));
    // Ten of the fade's 120 frames, so the deletion falls in the middle of it.
    driver.step(10);
    // Kept only as a key for the scheduler lookup; it must not be dereferenced once the instance
    // is deleted.
    AudioManager* gone = audio;
    AudioManager::deleteInstance();
    EXPECT_FALSE(driver.director().getScheduler()->isUpdateScheduled(gone));
    EXPECT_FALSE(recording->hasFinishCallback(id));
    // Counted after the deletion, so engine calls made while deleting are not held against the
    // test. The 120 steps below span the whole 2 s fade.
    const size_t calls = recording->journal().size();
    driver.step(120);
    EXPECT_EQ(recording->journal().size(), calls) << "nothing steps the fade any more";
}
