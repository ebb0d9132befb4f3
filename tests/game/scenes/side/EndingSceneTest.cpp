/*
 * Runs the credits roll in a launched game and checks its timing, the heroine who rides and breaks
 * its labels, the dialogs at its end and its backdrop. A world is stored in the app, the scene is
 * created from it and then stepped frame by frame. The roll ends by time or by the skip button,
 * and any dialogs have to be answered before the result scene appears. Some tests place the roll
 * and the heroine by hand instead of waiting. Recorded events and sounds pile up within a test, so
 * repeated endings are compared with earlier counts.
 */
#include "game/scenes/side/EndingScene.h"

#include "SideTestSupport.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/app/TZButton.h"
#include "game/scenes/flow/ResultScene.h"
#include "game/scenes/side/EndingBackground.h"
#include "game/stage/actors/CompleteBox.h"
#include "game/stage/actors/PlayerObject.h"

#include <string>
#include <vector>

namespace {

using Args = std::vector<std::vector<std::string>>;

class EndingSceneTest : public SideTest {
protected:
    EndingScene* startCredits(int world) {
        // One launch per test: starting the credits again swaps the scene but keeps the game and
        // its records.
        if (!launched) {
            launch();
            launched = true;
        }
        // Stored before the scene is created, because createScene is not given the world and the
        // ending has to find it in the app.
        app.setCurrentChallengeStageInfo(ChallengeStageInfo{world, 6, "", 5, ""});
        // The 0.75 and the 4 come out again in the result scene, as a rate that begins with 75 and
        // a reward with id 4.
        show(EndingScene::createScene(0.25f, 0.75f, {4}, {}, {}, {}, {}));
        return screen<EndingScene>();
    }

    bool launched = false;

    ComPopupLayer* popup(const char* name) { return dynamic_cast<ComPopupLayer*>(driver.findByName(name)); }

    /// Answers a dialog and lets its closing run out.
    void answer(ComPopupLayer* dialog, bool ok) {
        // A failed ASSERT leaves this helper but not the test that called it, so the caller
        // carries on with its own checks.
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(driver.tapNode(ok ? dialog->getOkButton() : dialog->getCloseButton()));
        driver.step(10);
    }

    // Counts the events that have the world's name as a whole argument, so "World1" does not match
    // "World10". The break keeps an event from counting twice.
    int worldEvents(int world) {
        int count = 0;
        for (const auto& args : AppServices::argsOf("sendEvent")) {
            for (const std::string& arg : args) {
                if (arg == "World" + std::to_string(world)) {
                    ++count;
                    break;
                }
            }
        }
        return count;
    }

    /// Puts the heroine's contact point on `label`, `screenHeight` points above the screen's bottom.
    void placeOn(EndingScene* credits, engine::Label* label, float screenHeight) {
        PlayerObject* heroine = credits->getHeroine();
        const float frameHeight = heroine->getSprite()->getContentSize().height;
        const engine::Rect box = label->getBoundingBox();
        // A child's screen height is the roll's position plus its own: a label centred at 200 and
        // wanted at 700 needs the roll at 500.
        credits->setPositionY(screenHeight - box.midY());
        // Her contact point lies 0.65 of a frame below her position, so she is set that much above
        // the label's centre, in the roll's coordinates.
        heroine->setPosition(box.midX(), box.midY() + 0.65f * frameHeight);
    }

    /// Steps until `label`'s hit points drop (at most `frames` passes); false when they did not.
    bool stepUntilHit(engine::Label* label, int frames) {
        // The tag holds the hit points left. The last blow takes the label out of the roll, so a
        // caller who goes that far has to keep a reference to it.
        const int before = label->getTag();
        return driver.runUntil([&] { return label->getTag() != before; }, frames);
    }
};

TEST_F(EndingSceneTest, TheEndOfEachWorldAnnouncesWhatOpensAndLeadsToTheResult) {
    struct Case {
        int world;
        bool reviewYes;
    };
    // World 1 runs twice because it also asks for a review, once accepted and once declined. World
    // 2 has the unlock dialog alone, and world 3 goes straight to the result.
    for (const Case& c : {Case{1, true}, Case{1, false}, Case{2, false}, Case{3, false}}) {
        SCOPED_TRACE(std::to_string(c.world) + (c.reviewYes ? " review yes" : ""));
        EndingScene* credits = startCredits(c.world);
        // The records grow from case to case, so the checks below look at the increase over these
        // counts.
        const size_t webBefore = AppServices::argsOf("showWeb").size();
        const int eventsBefore = worldEvents(c.world);
        const size_t levelUpsBefore = std::count(effects().begin(), effects().end(), "level_up.mp3");
        ASSERT_TRUE(driver.tapNode(driver.findByName("skipButton")));
        driver.step();
        EXPECT_EQ(worldEvents(c.world), eventsBefore + 1);
        if (c.world == 3) {
            EXPECT_NE(screen<ResultScene>(), nullptr);
        } else {
            ASSERT_EQ(screen<ResultScene>(), nullptr);
            ComPopupLayer* unlock = popup("unlockPopup");
            ASSERT_NE(unlock, nullptr);
            EXPECT_EQ(unlock->getParent(), credits->getOverlay());
            EXPECT_EQ(std::count(effects().begin(), effects().end(), "level_up.mp3"), levelUpsBefore + 1);
            if (c.world == 1) {
                ComPopupLayer* review = popup("reviewPopup");
                ASSERT_NE(review, nullptr);
                EXPECT_LT(review->getLocalZOrder(), unlock->getLocalZOrder()) << "under the unlock dialog";
                // The unlock dialog lies on top and is answered first. The result scene has to
                // wait until the review is answered as well.
                answer(unlock, false);
                EXPECT_EQ(screen<ResultScene>(), nullptr) << "the review is still open";
                answer(review, c.reviewYes);
            } else {
                EXPECT_EQ(popup("reviewPopup"), nullptr);
                answer(unlock, false);
            }
            driver.step();
            EXPECT_NE(screen<ResultScene>(), nullptr);
        }
        // A web page is opened for an accepted review and in no other case.
        EXPECT_EQ(AppServices::argsOf("showWeb").size(), webBefore + (c.reviewYes ? 1 : 0));
        ASSERT_NE(screen<ResultScene>(), nullptr);
        ResultScene* result = screen<ResultScene>();
        ASSERT_EQ(result->getRewordList().size(), 1u);
        EXPECT_EQ(result->getRewordList()[0].id, 4) << "the skill the run found";
        // A find result of 0 means that the text begins with "75", whatever follows it.
        EXPECT_EQ(result->getCompleteBox()->getRateLabel()->getString().find("75"), 0u) << "the rate after";
    }
    // Four endings were played, so the same achievement has to be posted four times, once for each
    // of them.
    EXPECT_EQ(AppServices::argsOf("postAchievement"), (Args(4, {"ach-6", "100"})));
}

TEST_F(EndingSceneTest, TheRollRisesPerFrameThenDriftsThenEndsOnceAt88AndAHalfSeconds) {
    EndingScene* credits = startCredits(3);
    // 0.003 of a height of 1136 is 3.408 points a frame, so 100 frames lift the roll by about
    // 340.8.
    const float rise = 0.003f * 1136.0f;
    // Effects are silent from the start of the credits and through the drift; the volume returns
    // to the app's setting when the roll ends.
    EXPECT_EQ(audio().getEffectsVolume(), 0.0f);
    const float y0 = credits->getPositionY();
    driver.step(100);
    EXPECT_NEAR(credits->getPositionY() - y0, 100 * rise, 0.05f) << "one rise per frame since the start";

    driver.runUntil([&] { return credits->getElapsed() >= 83.0; }, 6000);
    EXPECT_TRUE(driver.isShown(credits->getLeftButton()));
    // The comma expression steps first and reads the position afterwards, so this is the height
    // just after the rise stopped.
    const float yAtRiseEnd =
        (driver.runUntil([&] { return credits->getElapsed() > 83.6; }, 6000), credits->getPositionY());
    // The steering button, still shown at 83 seconds, has to be gone by now.
    driver.runUntil([&] { return credits->getElapsed() >= 84.0; }, 6000);
    EXPECT_FALSE(driver.isShown(credits->getLeftButton()));
    EXPECT_EQ(credits->getPositionY(), yAtRiseEnd) << "no rise after 83.5 s";
    EXPECT_EQ(audio().getEffectsVolume(), 0.0f);

    // Stops just short of the end to show that nothing has been reported yet; the result then has
    // to appear within 10 frames.
    driver.runUntil([&] { return credits->getElapsed() >= 88.45; }, 6000);
    EXPECT_EQ(worldEvents(3), 0);
    driver.runUntil([&] { return screen<ResultScene>() != nullptr; }, 10);
    EXPECT_NE(screen<ResultScene>(), nullptr);
    EXPECT_EQ(worldEvents(3), 1);
    EXPECT_EQ(audio().getEffectsVolume(), app.getIsMusic());
}

TEST_F(EndingSceneTest, TwoSkipTouchesInOneFrameOrALateCallEndTheRollOnce) {
    // World 2 brings one dialog and no review, so a roll that ended twice would show as a second
    // child of the overlay.
    EndingScene* credits = startCredits(2);
    const engine::Rect skip = driver.worldRect(driver.findByName("skipButton"));
    const engine::Vec2 centre(skip.midX(), skip.midY());
    // Two fingers press and lift before a step runs, so both taps fall into the same frame.
    driver.touchDown(centre, 0);
    driver.touchUp(centre, 0);
    driver.touchDown(centre, 1);
    driver.touchUp(centre, 1);
    driver.step();
    ASSERT_TRUE(credits->isEnded());
    // A late call from outside, on a roll that has already ended, has to change nothing.
    credits->endEnding();
    driver.step(5);
    EXPECT_EQ(worldEvents(2), 1);
    EXPECT_EQ(AppServices::argsOf("postAchievement").size(), 1u);
    EXPECT_EQ(credits->getOverlay()->getChildrenCount(), 1u) << "one unlock dialog";
    EXPECT_EQ(std::count(effects().begin(), effects().end(), "level_up.mp3"), 1);
    EXPECT_TRUE(credits->isPaused());
}

TEST_F(EndingSceneTest, ALabelBlinksAtTheFirstBlowAndBreaksAtTheSecondTheTopTitleAtTheFifth) {
    EndingScene* credits = startCredits(1);
    ASSERT_NE(credits->getHeroine(), nullptr);
    struct Case {
        size_t index;
        int hits;
    };
    // The row at index 1 goes first: breaking it leaves the top title at index 0, while losing the
    // title first would move the rows up by one.
    for (const Case& c : {Case{1, EndingScene::kRowLabelHits}, Case{0, EndingScene::kTopTitleHits}}) {
        SCOPED_TRACE(c.index);
        engine::Label* label = credits->getLabels()[c.index];
        // Kept alive here: the roll lets go of a broken label.
        const engine::RefPtr<engine::Label> keep(label);
        ASSERT_EQ(label->getTag(), c.hits);
        for (int blow = 1; blow <= c.hits; ++blow) {
            // Placed anew for each blow, since the roll and the heroine move on in between. At 700
            // points she is high enough to attack, unlike in the next test.
            placeOn(credits, label, 700.0f);
            ASSERT_TRUE(stepUntilHit(label, 600)) << "blow " << blow;
            if (blow < c.hits) {
                EXPECT_GT(label->getNumberOfRunningActions(), 0u) << "it blinks";
                EXPECT_EQ(label->getParent(), credits);
            }
        }
        EXPECT_EQ(label->getParent(), nullptr);
        const auto& labels = credits->getLabels();
        EXPECT_EQ(std::find(labels.begin(), labels.end(), label), labels.end());
    }
}

TEST_F(EndingSceneTest, LowOnTheScreenSheRidesALabelWithoutAttacking) {
    EndingScene* credits = startCredits(1);
    engine::Label* label = credits->getLabels()[1];
    const float frameHeight = credits->getHeroine()->getSprite()->getContentSize().height;
    // Two frame heights above the bottom is too low for an attack, so 60 frames on the label must
    // not cost it a hit point.
    placeOn(credits, label, 2.0f * frameHeight);
    // Measured in the roll's coordinates: a value that stays the same while the roll rises means
    // she is carried along with the label.
    const float heightOnLabel = credits->getHeroine()->getPositionY();
    driver.step(60);
    EXPECT_EQ(label->getTag(), EndingScene::kRowLabelHits);
    EXPECT_EQ(credits->getHeroine()->getPositionY(), heightOnLabel) << "she keeps her height on the label";
}

TEST_F(EndingSceneTest, SteeringMovesHerSixPointsAFrameAndBothHeldMovesNothing) {
    EndingScene* credits = startCredits(1);
    PlayerObject* heroine = credits->getHeroine();
    ASSERT_FALSE(heroine->getFlippedX());
    const engine::Rect left = driver.worldRect(credits->getLeftButton());
    const engine::Rect right = driver.worldRect(credits->getRightButton());

    driver.touchDown(engine::Vec2(left.midX(), left.midY()), 0);
    driver.step();
    ASSERT_TRUE(credits->isLeftHeld());
    // Read after one step, when the button already counts as held, so the ten frames that follow
    // all move her: 10 times 6 is 60 points.
    const float x0 = heroine->getPositionX();
    driver.step(10);
    EXPECT_NEAR(heroine->getPositionX(), x0 - 60.0f, 0.01f);
    EXPECT_TRUE(heroine->getFlippedX()) << "turned once to face the move, and not back";

    // The second finger has its own id because the first one is still down on the left button.
    driver.touchDown(engine::Vec2(right.midX(), right.midY()), 1);
    driver.step();
    ASSERT_TRUE(credits->isRightHeld());
    const engine::Vec2 p = heroine->getPosition();
    driver.step(10);
    EXPECT_EQ(heroine->getPositionX(), p.x);
    EXPECT_LT(heroine->getPositionY(), p.y) << "off a label she falls";

    driver.touchUp(engine::Vec2(left.midX(), left.midY()), 0);
    driver.touchUp(engine::Vec2(right.midX(), right.midY()), 1);
    driver.step();
    EXPECT_FALSE(credits->isLeftHeld());
    EXPECT_FALSE(credits->isRightHeld());
}

TEST_F(EndingSceneTest, TheBackdropRecyclesTilesWithTheSpeedStepsPictureAndDropsItsSheet) {
    launch();
    show(engine::Scene::create());
    // A plain node takes the place of the credits, so the test can lift the backdrop by any amount
    // at once.
    engine::Node* roll = engine::Node::create();
    driver.runningScene()->addChild(roll);
    EndingBackground* backdrop = EndingBackground::create();
    roll->addChild(backdrop);
    ASSERT_EQ(backdrop->getTiles().size(), 14u);
    engine::Sprite* top = backdrop->getTiles()[0];
    EXPECT_EQ(baseName(top->getPictureName()), "ed_background_stage1.png");
    const float tileHeight = top->getContentSize().height;
    const float y = top->getPositionY();

    struct Case {
        int speed;
        const char* picture;
    };
    float lift = 0.0f;
    // The speed chooses the picture of a recycled tile, but not one to one: 7 leads to the stage 6
    // picture. The tile's tag keeps the speed itself.
    for (const Case& c : {Case{1, "ed_background_stage1.png"}, Case{2, "ed_background_stage2.png"},
                          Case{7, "ed_background_stage6.png"}}) {
        SCOPED_TRACE(c.speed);
        // The roll rises by 7 tile heights a round and the top tile is set down by as much within
        // it, so on the screen the tile is back where it began. After three rounds both have moved
        // 21 tile heights.
        lift += 7.0f * tileHeight;
        roll->setPositionY(lift); // the top tile's anchor is now above the screen
        backdrop->moveBackground(c.speed);
        EXPECT_FLOAT_EQ(top->getPositionY(), y - lift);
        EXPECT_EQ(baseName(top->getPictureName()), c.picture);
        EXPECT_EQ(top->getTag(), c.speed);
    }

    // The frame has to be in the cache at this point, or finding it absent after the scene change
    // would prove nothing.
    ASSERT_NE(engine::SpriteFrameCache::getInstance()->findSpriteFrame("ed_background_stage1.png"), nullptr);
    // Showing another scene takes the backdrop off the screen, and its sheet has to leave the
    // cache along with it.
    show(engine::Scene::create());
    driver.step();
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->findSpriteFrame("ed_background_stage1.png"), nullptr);
}

} // namespace
