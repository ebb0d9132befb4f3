/*
 * Checks the music room, from the list of tracks that saved progress unlocks to the popup that
 * plays one of them. The list tests write stage clears, open the room and look up its rows by
 * track key. The player tests start from a finished world, tap a row and then drive play, pause,
 * resume, close and the natural end through frames. What reached the audio engine is read from its
 * state and from a journal of calls that grows throughout a test, so repeated rounds compare
 * against an earlier count. launch() has to come before progress is written or a scene is shown.
 */
#include "SideTestSupport.h"
#include "game/app/TZButton.h"
#include "game/scenes/collection/PicturebookSelectScene.h"
#include "game/scenes/side/MusicListScene.h"
#include "game/scenes/side/MusicPlayLayer.h"

#include <set>
#include <string>
#include <vector>

namespace {

// Each key is both the node name of a row and the key of its localized title. The order is not the
// track number: MUSIC_GACHA stands third here, while gacha.mp3 is track 4.
const std::vector<std::string> kAllTracks = {"MUSIC_OP",     "MUSIC_TITLE",  "MUSIC_GACHA",  "MUSIC_SELECTED",
                                             "MUSIC_STAGE1", "MUSIC_STAGE2", "MUSIC_STAGE3", "MUSIC_STAGE4",
                                             "MUSIC_STAGE5", "MUSIC_STAGE6", "MUSIC_ED",     "MUSIC_OP2",
                                             "MUSIC_GACHA2", "MUSIC_STAGE7"};

class MusicRoomTest : public SideTest {
protected:
    MusicListScene* openRoom() {
        show(MusicListScene::createScene());
        return screen<MusicListScene>();
    }

    // Only keys in kAllTracks are looked up, so a row with a new key stays unnoticed until it is
    // added there.
    std::set<std::string> listedTracks() {
        std::set<std::string> listed;
        for (const std::string& key : kAllTracks) {
            if (driver.findByName(key)) {
                listed.insert(key);
            }
        }
        return listed;
    }

    /// Taps the track button `key` and returns the player it opened.
    MusicPlayLayer* openTrack(const std::string& key) {
        // EXPECT instead of ASSERT because the function returns a value. After a missed tap it
        // carries on and may return null.
        EXPECT_TRUE(driver.tapNode(driver.findByName(key)));
        return driver.findByType<MusicPlayLayer>();
    }

    // Erases a wider range than the cases ever write, which is worlds 1 and 2 with dungeons up to
    // 6, so nothing leaks from one case into the next.
    static void forgetProgress() {
        for (int world = 1; world <= 3; ++world) {
            for (int dungeon = 1; dungeon <= 7; ++dungeon) {
                for (int stage = 1; stage <= 5; ++stage) {
                    StageClearController::deleteData(StageClearData{world, dungeon, stage});
                }
            }
        }
    }

    // One button plays, pauses and resumes, so the effect of a tap depends on the player's state
    // at that moment.
    void tapPlay(MusicPlayLayer* player) { ASSERT_TRUE(driver.tapNode(player->getPlayButton())); }
};

TEST_F(MusicRoomTest, TheListGrowsWithTheSavedProgress) {
    struct Case {
        const char* name;
        int world;    // cleared in this world:
        int dungeons; // every stage of dungeons 1..dungeons-1,
        int stages;   // and stages 1..stages of the last one
        std::set<std::string> expected;
    };
    const std::set<std::string> first = {"MUSIC_OP", "MUSIC_TITLE", "MUSIC_GACHA", "MUSIC_SELECTED",
                                         "MUSIC_STAGE1"};
    std::set<std::string> second = first;
    second.insert("MUSIC_STAGE2");
    std::set<std::string> sixDungeons = second;
    // These ten tracks are the most an unfinished world gives in the cases below. The other four,
    // MUSIC_ED, MUSIC_OP2, MUSIC_GACHA2 and MUSIC_STAGE7, are expected only once a world is
    // finished.
    sixDungeons.insert({"MUSIC_STAGE3", "MUSIC_STAGE4", "MUSIC_STAGE5", "MUSIC_STAGE6"});
    const std::set<std::string> all(kAllTracks.begin(), kAllTracks.end());
    // For example {1, 6, 2} clears all five stages of dungeons 1 to 5 and then stages 1 and 2 of
    // dungeon 6. {1, 1, 0} skips the loop and clears nothing.
    const Case cases[] = {
        {"nothing cleared", 1, 1, 0, first},
        {"dungeon 1 cleared", 1, 1, 5, second},
        {"next stage in dungeon 6", 1, 6, 2, sixDungeons},
        {"world 1 finished", 1, 6, 5, all},
        {"world 2 finished, world 1 untouched", 2, 6, 5, all},
    };
    launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forgetProgress();
        for (int dungeon = 1; dungeon < c.dungeons; ++dungeon) {
            clearStages(c.world, dungeon, 5);
        }
        clearStages(c.world, c.dungeons, c.stages);
        openRoom();
        EXPECT_EQ(listedTracks(), c.expected);
    }
}

TEST_F(MusicRoomTest, EnteringSilencesTheMusicAndTheRowsOpenTheirTracks) {
    launch();
    audio().playBackgroundMusic("title.mp3", true);
    openRoom();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    // Entering stops the title music with release=1, whereas the player's own stops in the tests
    // below are logged with release=0.
    EXPECT_EQ(journalCount("stopMusic release=1"), 1);
    EXPECT_EQ(AppServices::argsOf("sendScreen").size() >= 1, true);

    struct Case {
        const char* key;
        const char* file;
    };
    for (const Case& c : {Case{"MUSIC_GACHA", "gacha.mp3"}, Case{"MUSIC_SELECTED", "selected.mp3"},
                          Case{"MUSIC_TITLE", "title.mp3"}}) {
        SCOPED_TRACE(c.key);
        MusicPlayLayer* player = openTrack(c.key);
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->getLocalZOrder(), 900);
        EXPECT_EQ(player->getTrackFile(), c.file);
        EXPECT_EQ(player->getTrackName(), LocalizedString(c.key));
        ASSERT_TRUE(driver.tapNode(player->getCloseButton()));
        EXPECT_EQ(driver.findByType<MusicPlayLayer>(), nullptr);
    }
}

// Leaving the room by the back key lets the track play on, in contrast to the popup's close
// button, which stops it.
TEST_F(MusicRoomTest, TheBackKeyLeavesForThePictureBookWithTheTrackStillPlaying) {
    launch();
    openRoom();
    MusicPlayLayer* player = openTrack("MUSIC_STAGE1");
    tapPlay(player);
    ASSERT_TRUE(audio().isBackgroundMusicPlaying());
    driver.pressBack();
    driver.step();
    EXPECT_NE(screen<PicturebookSelectScene>(), nullptr);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(audio().musicFile(), "stage_1.mp3");
    EXPECT_EQ(effects().back(), "cancel.mp3");
}

TEST_F(MusicRoomTest, TheBackButtonLeavesToo) {
    launch();
    openRoom();
    ASSERT_TRUE(driver.tapNode(driver.findByName("backButton")));
    driver.step();
    EXPECT_NE(screen<PicturebookSelectScene>(), nullptr);
}

class MusicPlayerTest : public MusicRoomTest {
protected:
    /// A finished world: every track is listed.
    void SetUp() override {
        launch();
        // The same progress as the case "world 1 finished": six dungeons of five stages each.
        for (int dungeon = 1; dungeon <= 6; ++dungeon) {
            clearStages(1, dungeon, 5);
        }
        openRoom();
    }
};

TEST_F(MusicPlayerTest, ATrackPlaysOnceForItsLengthThenStops) {
    MusicPlayLayer* player = openTrack("MUSIC_TITLE");
    tapPlay(player);
    EXPECT_EQ(normalPicture(player->getPlayButton()), "music_pause.png");
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(audio().musicFile(), "title.mp3");
    EXPECT_FALSE(audio().isMusicLooping());

    // The title track lasts 60 s, or 3600 frames. This runs 3598 of them, so the track must still
    // be playing, and the two steps below take it past its end.
    runSeconds(60.0 - 2.0 / 60.0);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    driver.step(2);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(normalPicture(player->getPlayButton()), "music_play.png");
    EXPECT_EQ(journalCount("stopMusic release=0"), 1) << "the data stays loaded";

    // Played again, it starts from its beginning with a fresh count.
    tapPlay(player);
    // The journal still holds the first start, so a true restart shows as 2, where a mere resume
    // would leave it at 1.
    EXPECT_EQ(journalCount("playMusic title.mp3 loop=0"), 2);
    EXPECT_LT(player->getPlayedSeconds(), 0.1);
}

TEST_F(MusicPlayerTest, PausedTimeDoesNotCountAndAResumeDoesNotRestart) {
    MusicPlayLayer* player = openTrack("MUSIC_ED");
    tapPlay(player);
    runSeconds(10.0);
    tapPlay(player); // pause
    // isPlaying() stays true during a pause, since the track is not finished. The button picture
    // and the audio engine are what tell the two states apart.
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(audio().isMusicPaused());
    EXPECT_EQ(normalPicture(player->getPlayButton()), "music_play.png");
    runSeconds(20.0);
    tapPlay(player); // resume
    EXPECT_EQ(journalCount("resumeMusic"), 1);
    EXPECT_EQ(journalCount("playMusic ed.mp3"), 1);
    EXPECT_EQ(normalPicture(player->getPlayButton()), "music_pause.png");

    // 197 s of playback: the end comes 217 s after the first play (three frames went to the taps).
    runSeconds(197.0 - 10.0 - 4.0 / 60.0);
    // The track needs 197 * 60 = 11820 frames. The two runs give 600 + 11216 = 11816 and the three
    // taps add at most 3, so it is still playing, and the three steps below complete it. The 20 s
    // of pause must add nothing.
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    driver.step(3);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(MusicPlayerTest, ClosingStopsTheMusicAndNoEndHandlingFollows) {
    for (bool pauseFirst : {false, true}) {
        SCOPED_TRACE(pauseFirst ? "paused" : "playing");
        MusicPlayLayer* player = openTrack("MUSIC_STAGE1");
        tapPlay(player);
        if (pauseFirst) {
            tapPlay(player);
        }
        // The journal keeps the stop of the first round, so only the difference counts.
        const int stopsBefore = journalCount("stopMusic release=0");
        ASSERT_TRUE(driver.tapNode(player->getCloseButton()));
        EXPECT_EQ(journalCount("stopMusic release=0"), stopsBefore + 1);
        EXPECT_FALSE(audio().isBackgroundMusicPlaying());
        // The popup is gone and its pointer must not be used any more. The minute gives a count
        // left running the chance to log a second stop.
        runSeconds(60.0);
        EXPECT_EQ(journalCount("stopMusic release=0"), stopsBefore + 1) << "the count ended with the popup";
    }
}

TEST_F(MusicPlayerTest, WhilePausedTheListBeneathTakesNoTouch) {
    MusicPlayLayer* player = openTrack("MUSIC_OP");
    tapPlay(player);
    tapPlay(player);
    // Had the row beneath heard its tap, there would be two players, and had the back button heard
    // its own, the list scene would be gone.
    tapAt(driver.findByName("MUSIC_TITLE"));
    tapAt(driver.findByName("backButton"));
    EXPECT_EQ(driver.findAllByType<MusicPlayLayer>().size(), 1u);
    EXPECT_NE(screen<MusicListScene>(), nullptr);
}

TEST(MusicPlayLayerTable, UnknownTracksAreEmptyAndKnownOnesKeepTheirLengths) {
    struct Case {
        int track;
        const char* file;
        float seconds;
    };
    // Valid tracks run from 1 to 14, and 0 and 15 lie just outside. They must give an empty string
    // and not null, because EXPECT_STREQ treats the two as different.
    const Case cases[] = {{1, "op.mp3", 85},   {4, "gacha.mp3", 61},   {11, "stage_7.mp3", 54},
                          {12, "ed.mp3", 197}, {14, "gacha2.mp3", 45}, {0, "", 0},
                          {15, "", 0}};
    for (const Case& c : cases) {
        const MusicPlayLayer::Track t = MusicPlayLayer::trackFor(c.track);
        EXPECT_STREQ(t.file, c.file) << c.track;
        EXPECT_EQ(t.seconds, c.seconds) << c.track;
    }
}

TEST_F(MusicPlayerTest, AnUnknownTrackPlaysNothingAndItsCountEndsAtOnce) {
    // Built by hand because no row leads to an unknown track. Its length is 0, so the count is
    // over in the first frame after the tap, and the button returns to its play picture.
    MusicPlayLayer* player = MusicPlayLayer::create();
    player->show(99);
    screen<MusicListScene>()->addChild(player, 900);
    driver.step();
    tapPlay(player);
    driver.step();
    EXPECT_EQ(journalCount("playMusic"), 0);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(normalPicture(player->getPlayButton()), "music_play.png");
}

} // namespace
