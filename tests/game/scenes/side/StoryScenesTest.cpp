/*
 * Runs the opening and the epilogue pass by pass and checks which text, picture position, music
 * and scene are up at given story times, and what a skip or the back key does. The fixture notes
 * the frame in which a story was shown and steps forward to times measured from it, so a story has
 * to be started before a time is asked for, and times must rise. The epilogue takes its world from
 * the application's stage info, which the tests set before creating the scene. One test follows
 * the run's rewards from the epilogue through the credits to the result screen.
 */
#include "SideTestSupport.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "game/scenes/flow/ResultScene.h"
#include "game/scenes/flow/TitleScene.h"
#include "game/scenes/side/EndingScene.h"
#include "game/scenes/side/EndingStoryScene.h"
#include "game/scenes/side/OpeningScene.h"
#include "game/stage/actors/CompleteBox.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class StoryTest : public SideTest {
protected:
    // The frame size is passed on so that a derived fixture can run the same stories at another
    // layout factor.
    explicit StoryTest(engine::Size frame = {640.0f, 1136.0f}) : SideTest(frame) {}

    /// Shows `scene` and counts the story's time from the pass that showed it.
    void start(engine::Scene* scene) {
        show(scene);
        // Showing the scene has already run its first pass, and that pass counts as story time. If
        // the counter reads 101 after show, the story starts at frame 100.
        startFrame = driver.frame() - 1;
    }
    /// Steps until `seconds` of story time have passed.
    void at(double seconds) {
        // Story time is turned into whole frames at 60 a second, rounded to the nearest: 1.5 s is
        // frame 90 after the start. A time that has already passed steps nothing, so calls must
        // come in rising order.
        const uint64_t target = startFrame + static_cast<uint64_t>(seconds * 60.0 + 0.5);
        while (driver.frame() < target) {
            driver.step();
        }
    }
    std::string storyText() {
        auto* story = screen<StoryScrollLayer>();
        return story && story->getStoryLabel() ? story->getStoryLabel()->getString() : "<none>";
    }
    // Needs a story on screen, since the layer is used without a null check. A failed assertion
    // here ends only this helper; the calling test runs on.
    void tapSkip() { ASSERT_TRUE(driver.tapNode(screen<StoryScrollLayer>()->getSkipButton())); }

    uint64_t startFrame = 0;
};

TEST_F(StoryTest, TheOpeningRunsItsPagesAndMusicThenLeavesForTheTitle) {
    launch();
    start(OpeningScene::createScene());
    struct Case {
        double seconds;
        const char* key; // nullptr: not the opening any more
        bool opMusic;
    };
    // The times sit close around the changes. The music begins between 0.5 and 1.5 s, and the
    // scene leaves between 86.4 and 86.6 s, which are frames 5184 and 5196. A page lasts 10.3 s,
    // so page 4 begins at 41.2 s and is up at 41.5 s.
    const Case cases[] = {
        {0.5, "OP_MESSAGE_0", false}, {1.5, "OP_MESSAGE_0", true},  {11.0, "OP_MESSAGE_1", true},
        {41.5, "OP_MESSAGE_4", true}, {83.0, "OP_MESSAGE_8", true}, {86.4, "OP_MESSAGE_8", true},
        {86.6, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        at(c.seconds);
        if (c.key) {
            ASSERT_NE(screen<OpeningScene>(), nullptr);
            EXPECT_EQ(storyText(), LocalizedString(c.key, ""));
        } else {
            EXPECT_EQ(screen<OpeningScene>(), nullptr);
            EXPECT_NE(screen<TitleScene>(), nullptr);
        }
        // Both conditions are joined, so music of another name over the title still counts as no
        // opening music.
        EXPECT_EQ(audio().isBackgroundMusicPlaying() && audio().musicFile() == "op.mp3", c.opMusic);
    }
    // The first count demands one start without looping. The second matches a start with whatever
    // loop value, so together they rule out a further, looping start.
    EXPECT_EQ(journalCount("playMusic op.mp3 loop=0"), 1);
    EXPECT_EQ(journalCount("playMusic op.mp3"), 1);
}

TEST_F(StoryTest, TheOpeningPanIsNotScaledAndItsPagesFadeInHoldAndOut) {
    launch();
    start(OpeningScene::createScene());
    auto* opening = screen<OpeningScene>();
    engine::Node* column = opening->getPictureColumn();
    // Read before the pan has moved on, so the difference at the end is the distance travelled.
    const float top = column->getPositionY();
    EXPECT_EQ(opening->getStoryLabel()->getOpacity(), 0);
    at(7.0);
    EXPECT_EQ(opening->getStoryLabel()->getOpacity(), 255) << "held between the fades";
    // Only checks that the fade out has begun by 9.5 s, without fixing the exact opacity.
    at(9.5);
    EXPECT_LT(opening->getStoryLabel()->getOpacity(), 255);
    // Late enough for the whole pan, yet before the scene leaves at about 86.5 s and takes the
    // column with it.
    at(85.1);
    EXPECT_NEAR(column->getPositionY() - top, 5000.0f, 0.01f);
}

TEST_F(StoryTest, ASkipLeavesAtOnceAndTheDelayedMusicNeverStarts) {
    launch();
    // Where the music starts when nobody skips.
    start(OpeningScene::createScene());
    // Measures the music's delay in passes instead of assuming it. The limit of 200 makes an
    // opening that stays silent fail rather than loop forever.
    int musicPass = 0;
    while (journalCount("playMusic op.mp3") == 0 && musicPass < 200) {
        driver.step();
        ++musicPass;
    }
    ASSERT_LT(musicPass, 200);

    struct Case {
        const char* name;
        int passesBeforeTap;
    };
    // The second case stops one pass short of the measured start, so the tap falls at the very end
    // of the delay, where the skip and the music compete. If the music began on pass 70, the tap
    // follows pass 69.
    for (const Case& c : {Case{"at 1.0 s", 59}, Case{"in the frame the delay ends", musicPass - 1}}) {
        SCOPED_TRACE(c.name);
        show(engine::Scene::create());
        // Music left from the round before is stopped, and the plays so far are counted, because
        // the journal still holds the start measured above.
        audio().stopBackgroundMusic();
        const int playsBefore = journalCount("playMusic op.mp3");
        start(OpeningScene::createScene());
        driver.step(c.passesBeforeTap);
        tapSkip();
        driver.step();
        EXPECT_NE(screen<TitleScene>(), nullptr);
        // Two seconds of further passes, longer than the delay, give a start that was still
        // waiting time to show itself.
        driver.step(120);
        EXPECT_EQ(journalCount("playMusic op.mp3"), playsBefore) << "no opening music over the title";
        EXPECT_EQ(effects().back(), "click.mp3");
    }
}

TEST_F(StoryTest, TheBackKeyDoesNotLeaveTheStories) {
    launch();
    start(OpeningScene::createScene());
    driver.pressBack();
    driver.step();
    EXPECT_NE(screen<OpeningScene>(), nullptr);
    // The epilogue is created only after a stage info is set, here for world 1.
    app.setCurrentChallengeStageInfo(ChallengeStageInfo{1, 6, "", 5, ""});
    start(EndingStoryScene::createScene(0, 0, {}, {}, {}, {}, {}));
    driver.pressBack();
    driver.step();
    EXPECT_NE(screen<EndingStoryScene>(), nullptr);
}

class ScaledStoryTest : public StoryTest {
protected:
    // Twice the usual frame in both directions, which gives the layout factor of 2 that the test
    // asserts before relying on it.
    ScaledStoryTest() : StoryTest({1280.0f, 2272.0f}) {}
};

TEST_F(ScaledStoryTest, AtLayoutFactorTwoThePicturesHang2000ApartAndThePanStays5000) {
    launch();
    ASSERT_FLOAT_EQ(app.getPosAdjust(), 2.0f);
    start(OpeningScene::createScene());
    engine::Node* column = screen<OpeningScene>()->getPictureColumn();
    ASSERT_EQ(column->getChildrenCount(), 6u);
    for (size_t k = 0; k < 6; ++k) {
        // The pictures hang below one another at 0, -2000, -4000 and so on to -10000. The spacing
        // follows the layout factor, while the pan checked below stays at 5000.
        EXPECT_FLOAT_EQ(column->getChildren()[k]->getPositionY(), -2000.0f * static_cast<float>(k));
    }
    const float top = column->getPositionY();
    at(85.1);
    EXPECT_NEAR(column->getPositionY() - top, 5000.0f, 0.01f);

    // The epilogue scales neither its column nor its spacing.
    app.setCurrentChallengeStageInfo(ChallengeStageInfo{1, 6, "", 5, ""});
    start(EndingStoryScene::createScene(0, 0, {}, {}, {}, {}, {}));
    column = screen<EndingStoryScene>()->getPictureColumn();
    // Read straight after the start, before the column has moved noticeably. The sixth picture at
    // -5000 means a spacing of 1000, even at factor 2.
    EXPECT_FLOAT_EQ(column->getPositionY(), 6000.0f);
    EXPECT_FLOAT_EQ(column->getChildren()[5]->getPositionY(), -5000.0f);
}

TEST_F(StoryTest, TheEpilogueShowsItsWorldsTextsEveryNineSeconds) {
    launch();
    struct Case {
        int world;
        std::string prefix;
    };
    // World 1 has no number in its keys, so its page 5 is "ED_MESSAGE_5" and world 2's is
    // "ED_MESSAGE_2_5". Worlds 7 and 0 show that numbers other than 1 and 2 use the third set.
    for (const Case& c : {Case{1, "ED_MESSAGE_"}, Case{2, "ED_MESSAGE_2_"}, Case{3, "ED_MESSAGE_3_"},
                          Case{7, "ED_MESSAGE_3_"}, Case{0, "ED_MESSAGE_3_"}}) {
        SCOPED_TRACE(c.world);
        app.setCurrentChallengeStageInfo(ChallengeStageInfo{c.world, 6, "", 5, ""});
        start(EndingStoryScene::createScene(0, 0, {}, {}, {}, {}, {}));
        for (int page : {0, 1, 5, 9}) {
            // Half a second into the page: page 5 begins at 45 s and is read at 45.5 s.
            at(9.0 * page + 0.5);
            EXPECT_EQ(storyText(), LocalizedString((c.prefix + std::to_string(page)).c_str(), "")) << page;
            // Two empty strings would pass the comparison above, so the text must also have
            // content.
            EXPECT_FALSE(storyText().empty());
        }
    }
}

TEST_F(StoryTest, TheEpilogueLeadsIntoTheCreditsWithItsMusicPlaying) {
    launch();
    app.setCurrentChallengeStageInfo(ChallengeStageInfo{2, 6, "", 5, ""});
    start(EndingStoryScene::createScene(0, 0, {}, {}, {}, {}, {}));
    // Like the opening, the epilogue is still up at 86.4 s and gone at 86.6 s.
    at(86.4);
    EXPECT_NE(screen<EndingStoryScene>(), nullptr);
    at(86.6);
    EXPECT_NE(screen<EndingScene>(), nullptr);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(audio().musicFile(), "ed.mp3");
    EXPECT_EQ(journalCount("playMusic ed.mp3 loop=0"), 1);
}

TEST_F(StoryTest, ASkipAtOnceHandsTheRunsValuesUnchangedThroughTheCreditsToTheResult) {
    launch();
    struct Case {
        const char* name;
        std::vector<int> skills;
        std::vector<InventoryArtsData> arts;
        std::vector<MoneyData> money;
    };
    // The values differ from the defaults one would expect, so that a field lost on the way shows
    // in the result rows.
    InventoryArtsData sword;
    sword.artsId = 12;
    sword.plus = 3;
    sword.isNew = true;
    MoneyData gold;
    gold.money = 450;
    const Case cases[] = {{"found things", {3, 10}, {sword}, {gold, gold}}, {"found nothing", {}, {}, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.setCurrentChallengeStageInfo(ChallengeStageInfo{3, 6, "", 5, ""});
        // Counts plays of all music, since the journal also holds what earlier rounds and the
        // launch played.
        const int playsBefore = journalCount("playMusic");
        // The two rates differ so that the result can be seen to show the second one. Two lists
        // stay empty, which leaves skills, arts and money as the only sources of rows.
        start(EndingStoryScene::createScene(0.25f, 0.75f, c.skills, c.arts, {}, c.money, {}));
        tapSkip();
        driver.step();
        auto* credits = screen<EndingScene>();
        ASSERT_NE(credits, nullptr);
        // The credits must be skipped as well, so the values pass through two scenes before they
        // are read.
        ASSERT_TRUE(driver.tapNode(driver.findByName("skipButton")));
        driver.step();
        auto* result = screen<ResultScene>();
        ASSERT_NE(result, nullptr);
        // The values reach the result screen as its reward rows and its gauge.
        const std::vector<RewordListData>& rows = result->getRewordList();
        const size_t found = c.skills.size() + c.arts.size() + c.money.size();
        // The first case gives 2 + 1 + 2 = 5 rows. With nothing found the list still holds one
        // row, which says so.
        ASSERT_EQ(rows.size(), found == 0 ? 1u : found);
        // One index runs through all three loops and so fixes the order: skills in rows 0 and 1,
        // the arts in row 2, money in rows 3 and 4. It moves on in the last check of each loop.
        size_t row = 0;
        for (int skill : c.skills) {
            EXPECT_EQ(rows[row].type, RewordListData::Skill);
            EXPECT_EQ(rows[row++].id, skill);
        }
        for (const InventoryArtsData& arts : c.arts) {
            EXPECT_EQ(rows[row].type, RewordListData::Arts);
            EXPECT_EQ(rows[row].id, arts.artsId);
            // The plus value is part of the shown name, so the sword's row has to contain " + 3".
            EXPECT_NE(rows[row].name.find(" + " + std::to_string(arts.plus)), std::string::npos)
                << rows[row].name;
            EXPECT_EQ(rows[row++].isNew, arts.isNew);
        }
        for (const MoneyData& money : c.money) {
            EXPECT_EQ(rows[row].type, RewordListData::Money);
            EXPECT_EQ(rows[row++].name, std::to_string(money.money));
        }
        if (found == 0) {
            EXPECT_TRUE(rows[0].iconFile.empty()) << "the none-found row";
        }
        // A find result of 0 means that the label begins with "75", the 0.75 passed in as the
        // second rate.
        EXPECT_EQ(result->getCompleteBox()->getRateLabel()->getString().find("75"), 0u) << "the rate after";
        driver.step(120);
        EXPECT_EQ(journalCount("playMusic"), playsBefore) << "no ending music anywhere";
    }
}

/// The asset pack with a string table that lacks "OP_MESSAGE_3": links to the built pack, but for a
/// copy of the Japanese table without that line.
std::filesystem::path packWithoutPageThree(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    const fs::path pack = FENNARU_TEST_ASSET_DIR;
    for (const fs::directory_entry& entry : fs::directory_iterator(pack)) {
        // The text folder is not linked, because writing the changed table through a link would
        // alter the built pack itself.
        if (entry.path().filename() != "Text") {
            fs::create_directory_symlink(entry.path(), folder / entry.path().filename());
        }
    }
    // Also creates the "Text" folder, which must exist before the English table can be linked into
    // it.
    fs::create_directories(folder / "Text" / "ja.lproj");
    fs::create_directory_symlink(pack / "Text" / "en.lproj", folder / "Text" / "en.lproj");
    std::ifstream in(pack / "Text" / "ja.lproj" / "Localizable.strings");
    std::ofstream out(folder / "Text" / "ja.lproj" / "Localizable.strings");
    for (std::string line; std::getline(in, line);) {
        // The quotes are part of the search, so only the exact key matches and not a longer one
        // that begins the same way.
        if (line.find("\"OP_MESSAGE_3\"") == std::string::npos) {
            out << line << "\n";
        }
    }
    return folder;
}

/// Exits 0 when a missing page key shows an empty page for its 10.3 s and the next page comes on
/// time; 1 (with the reason) otherwise.
void runOpeningWithoutPageThree(engine::TestDriver& driver, GameApplication& app,
                                const std::filesystem::path& scratch) {
    std::filesystem::create_directories(scratch);
    // The asset root and the language are set before the launch, so that the table read is the
    // shortened one.
    engine::FileUtils::getInstance()->setAssetRoot(packWithoutPageThree(scratch).string());
    app.setLanguageCode("ja");
    if (!app.launch()) {
        std::fprintf(stderr, "no launch\n");
        std::exit(1);
    }
    driver.runScene(OpeningScene::createScene());
    // Counts story time as the fixture's start does; this is a free function and cannot use the
    // fixture's helpers.
    const uint64_t start = driver.frame() - 1;
    auto textAt = [&](double seconds) {
        while (driver.frame() < start + static_cast<uint64_t>(seconds * 60.0 + 0.5)) {
            driver.step();
        }
        return driver.findByType<OpeningScene>()->getStoryLabel()->getString();
    };
    // Page 3 lasts from 30.9 to 41.2 s. The first two readings lie just inside its ends and the
    // third falls in page 4, so a page that was skipped or cut short is noticed.
    const std::string third = textAt(31.5);
    const std::string stillThird = textAt(41.0);
    const std::string fourth = textAt(41.5);
    // Page 4 must also have text, or a table that failed to load would pass with every page empty.
    const bool ok = third.empty() && stillThird.empty() && fourth == LocalizedString("OP_MESSAGE_4", "") &&
                    !fourth.empty();
    std::fprintf(stderr, "page 3 \"%s\", page 4 \"%s\"\n", third.c_str(), fourth.c_str());
    // The exit code is the only result the parent process checks; the line printed above is there
    // to explain a failure.
    std::exit(ok ? 0 : 1);
}

// The string table is read once a process: the check runs in a process of its own.
TEST_F(StoryTest, AMissingPageKeyShowsAnEmptyPageAndTheNextComesOnTime) {
    // In this style the child runs the test binary afresh instead of going on from a copy of the
    // parent's memory, so strings read by earlier tests are not carried over. This test does not
    // call launch itself, which leaves the launch to the function run in the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runOpeningWithoutPageThree(driver, app, services.scratch / "pack"),
                ::testing::ExitedWithCode(0), "");
}

} // namespace
