/*
 * Drives the overlays of the stage HUD, the tutorial window and the in-stage talk, and checks who
 * pauses and resumes the game and where touches go. pauseGameTutorial shows the window and posts
 * the pause; a tap on OK calls back into the HUD, which resumes the director while the window
 * shrinks away. FixtureHud counts those calls before passing them on, and a listener on the opener
 * layer counts the touches that the overlays let through.
 */
#include "game/talk/TutorialLayer.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/render/Label.h"
#include "engine/ui/Button.h"
#include "game/stage/SystemLayer.h"
#include "game/talk/TalkLayerStage.h"
#include "game/talk/TalkStandObject.h"
#include "game/talk/TalkTestSupport.h"

namespace {

/// The HUD with its own overlays, counting the resumes they ask for.
class FixtureHud : public SystemLayer {
public:
    static FixtureHud* create() {
        auto* hud = new FixtureHud();
        return engine::finishCreate(hud, hud->init());
    }
    // Counts first, then runs the real resume, so the tests can check both the call and its effect
    // on the director.
    void resumeTutorial() override {
        ++tutorialResumes;
        SystemLayer::resumeTutorial();
    }
    void resumeTalk() override {
        ++talkResumes;
        SystemLayer::resumeTalk();
        // Null until a test hands over an overlay of its own, so a resume asked for by the HUD's
        // built-in overlay is only counted.
        if (talk) {
            talk->dismiss();
        }
    }

    TutorialLayer* tutorial = nullptr;
    TalkLayerStage* talk = nullptr;
    int tutorialResumes = 0;
    int talkResumes = 0;

protected:
    FixtureHud() = default;
};

class TutorialLayerTest : public TalkTest {
protected:
    // The base goes first: it makes the scene, the opener and the audio backend used here.
    void SetUp() override {
        TalkTest::SetUp();
        auto* below = engine::EventListenerTouchOneByOne::create();
        below->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++touchesBelow;
            return true;
        };
        // The listener's priority follows the opener's place in the scene. The HUD is added above
        // it at 160, so a touch arrives here only if no overlay has swallowed it.
        driver.director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, opener);
        hud = FixtureHud::create();
        hud->tutorial = hud->getTutorialLayer();
        ASSERT_NE(hud->tutorial, nullptr);
        scene->addChild(hud, 160);
        // The baseline for later: a longer history would mean that a tutorial had changed the
        // music volume.
        volumes = audio->musicVolumeHistory().size();
    }

    // In world coordinates, as taps are. Read it while the window has its full size, because the
    // button shrinks with it.
    engine::Rect okRect() const { return driver.worldRect(hud->tutorial->getOkButton()); }

    FixtureHud* hud = nullptr;
    int touchesBelow = 0;
    size_t volumes = 0;
};

TEST_F(TutorialLayerTest, ItStartsHiddenWithTouchesOffAndDoesNotDim) {
    TutorialLayer* tutorial = hud->tutorial;
    EXPECT_FALSE(tutorial->isVisible());
    EXPECT_FALSE(tutorial->isLayerTouchEnabled());
    EXPECT_FALSE(tutorial->getOkButton()->isTouchEnabled());
    EXPECT_EQ(tutorial->getOpacity(), 0);
    EXPECT_EQ(hud->tutorialResumes, 1) << "entering the scene resumes through the HUD";
    EXPECT_FALSE(driver.director().isPaused());
}

TEST_F(TutorialLayerTest, OkEndsThePauseAndTheWindowShrinksAway) {
    TutorialLayer* tutorial = hud->tutorial;
    hud->pauseGameTutorial(true, "hold the screen to walk slowly");
    driver.step(); // the pause is posted for the next pass
    EXPECT_TRUE(driver.director().isPaused());
    EXPECT_TRUE(driver.isShown(tutorial->getWindow()));
    EXPECT_EQ(tutorial->getMessageLabel()->getString(), "hold the screen to walk slowly");

    // Both points lie outside the OK button, and the overlay must swallow them without ending the
    // pause.
    driver.tap({5.0f, 5.0f});
    driver.tap({320.0f, 1000.0f});
    EXPECT_EQ(touchesBelow, 0) << "the stage behind takes no touch";
    EXPECT_TRUE(driver.director().isPaused());

    clearSounds();
    // Entering the scene has already counted one resume, so the tap is measured as a difference.
    const int resumesBefore = hud->tutorialResumes;
    engine::Rect ok = okRect();
    driver.tap({ok.midX(), ok.midY()});
    EXPECT_EQ(timesPlayed("click.mp3"), 1);
    EXPECT_EQ(hud->tutorialResumes, resumesBefore + 1);
    EXPECT_FALSE(driver.director().isPaused());
    EXPECT_FALSE(tutorial->isLayerTouchEnabled());

    driver.tap({ok.midX(), ok.midY()}); // during the shrink
    // The button's old place is tapped again, and neither a second resume nor a second click may
    // follow.
    EXPECT_EQ(hud->tutorialResumes, resumesBefore + 1);
    EXPECT_EQ(timesPlayed("click.mp3"), 1);
    EXPECT_LT(tutorial->getWindow()->getScaleY(), 1.0f);
    driver.step(4);
    EXPECT_FALSE(tutorial->isVisible());
    EXPECT_EQ(audio->musicVolumeHistory().size(), volumes) << "the music is left alone";
}

TEST_F(TutorialLayerTest, TheSecondTutorialOfAStageReusesTheWindowAtFullSize) {
    TutorialLayer* tutorial = hud->tutorial;
    hud->pauseGameTutorial(true, "first");
    engine::Rect ok = okRect();
    driver.tap({ok.midX(), ok.midY()});
    // Lets the shrink finish, so the second tutorial starts from a hidden window that was scaled
    // down.
    driver.step(10);
    ASSERT_FALSE(tutorial->isVisible());

    hud->pauseGameTutorial(true, "second");
    EXPECT_TRUE(tutorial->isVisible());
    // Checked without a step in between: the scale left by the shrink must be reset as the window
    // is shown.
    EXPECT_FLOAT_EQ(tutorial->getWindow()->getScaleY(), 1.0f);
    EXPECT_EQ(tutorial->getMessageLabel()->getString(), "second");
    EXPECT_EQ(driver.findAllByType<TutorialLayer>().size(), 1u);
    // The first rectangle still fits because the window returns to the same place and size. No
    // frame was stepped after the second request, so its pause may still be posted when OK is
    // tapped; the game must be running afterwards all the same.
    driver.tap({ok.midX(), ok.midY()});
    EXPECT_FALSE(driver.director().isPaused());
}

TEST_F(TutorialLayerTest, OverlaysUnderAnotherParentResumeNothing) {
    TutorialLayer* loose = TutorialLayer::create();
    TalkLayerStage* looseTalk = TalkLayerStage::create();
    // Paused before the overlays are added, so a resume on entering the scene would show as well
    // as one from OK. Their parent is the opener, which is no HUD and gives them nothing to
    // resume.
    driver.director().pause();
    opener->addChild(loose);
    opener->addChild(looseTalk);
    loose->show();
    engine::Rect ok = driver.worldRect(loose->getOkButton());
    driver.tap({ok.midX(), ok.midY()});
    EXPECT_TRUE(driver.director().isPaused());
    // Nothing else ends this pause, so the test does it itself.
    driver.director().resume();
}

TEST_F(TutorialLayerTest, TheInStageTalkOverlayIsBuiltHiddenAndResumesItsHudOnEnter) {
    // Handed to the HUD before it is added, so that the resume on entering finds it and can
    // dismiss it.
    hud->talk = TalkLayerStage::create();
    ASSERT_NE(hud->talk, nullptr);
    EXPECT_FALSE(hud->talk->isVisible());
    EXPECT_FALSE(hud->talk->isLayerTouchEnabled());
    EXPECT_EQ(hud->talk->getOpacity(), TalkLayer::kDimOpacity);
    EXPECT_NE(hud->talk->getSkipButton(), nullptr);
    EXPECT_NE(hud->talk->getLeftSide(), nullptr);
    EXPECT_NE(hud->talk->getRightSide(), nullptr);

    // Paused by hand, so that the resume made inside addChild can be seen without stepping a
    // frame.
    driver.director().pause();
    const int resumesBefore = hud->talkResumes; // the HUD's own overlay resumed once already
    hud->addChild(hud->talk, 180);
    EXPECT_EQ(hud->talkResumes, resumesBefore + 1);
    EXPECT_FALSE(driver.director().isPaused());
    EXPECT_FALSE(hud->talk->isVisible());

    driver.tap({320.0f, 300.0f});
    EXPECT_EQ(touchesBelow, 1) << "hidden with its touches off";
    // Half a second is time for a talk to start by mistake; the table of seen talks must still be
    // empty.
    driver.step(30);
    EXPECT_TRUE(seenRows().empty()) << "it never plays a talk";
}

} // namespace
