// The music fade action on the simple audio engine, stepped at 1/60 s on a node of the running scene.
#include "game/scenes/retired/MusicFade.h"

#include "UtilityTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"

#include <vector>

namespace {

class MusicFadeTest : public UtilityTest {
protected:
    // Each test starts with music playing at 0.8. The node is put in the running scene because the
    // fade advances only with the node that runs it.
    MusicFadeTest() {
        music().playBackgroundMusic("theme.ogg", true);
        music().setBackgroundMusicVolume(0.8f);
        node = engine::Node::create();
        scene->addChild(node);
    }

    static engine::AudioEngine& music() { return *engine::AudioEngine::getInstance(); }
    // Relies on the test setup having installed the recording backend; with another one the cast
    // gives null.
    static engine::RecordingAudioBackend& backend() {
        return *dynamic_cast<engine::RecordingAudioBackend*>(music().backend());
    }

    engine::Node* node = nullptr;
};

} // namespace

TEST_F(MusicFadeTest, TheVolumeMovesLinearlyFromItsStartToTheTarget) {
    MusicFade* fade = MusicFade::create(1.0f, 0.2f, false);
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getStartVolume(), 0.0f) << "0 until it starts";
    node->runAction(fade);
    const size_t before = backend().musicVolumeHistory().size();
    // The first step only starts the action at time zero, so 31 steps are 30/60 s: 0.8 - 0.6 * 0.5
    // = 0.5.
    driver.step(31);
    EXPECT_FLOAT_EQ(fade->getStartVolume(), 0.8f);
    EXPECT_NEAR(music().getBackgroundMusicVolume(), 0.5f, 1e-4) << "halfway after 30 steps of 1/60 s";
    driver.step(40);
    EXPECT_FLOAT_EQ(music().getBackgroundMusicVolume(), 0.2f);
    EXPECT_TRUE(music().isBackgroundMusicPlaying()) << "no pause without the flag";

    const std::vector<float>& history = backend().musicVolumeHistory();
    ASSERT_GE(history.size(), before + 60);
    // Each difference needs two entries written by the fade, hence the start at before + 1. A step
    // lowers the volume by 0.6 / 60 = 0.01.
    for (size_t i = before + 1; i < before + 60; ++i) {
        EXPECT_NEAR(history[i] - history[i - 1], -0.6f / 60.0f, 1e-4) << i;
    }
}

TEST_F(MusicFadeTest, StoppedHalfwayWithTheFlagItPausesAndKeepsTheVolume) {
    node->runAction(MusicFade::create(1.0f, 0.0f, true));
    driver.step(31);
    EXPECT_TRUE(music().isBackgroundMusicPlaying());
    // Stopping the action early counts as its stop, so the flag pauses the music at the volume
    // reached, 0.8 * 0.5 = 0.4, instead of jumping to 0.
    node->stopAllActions();
    EXPECT_TRUE(music().isMusicPaused());
    EXPECT_NEAR(music().getBackgroundMusicVolume(), 0.4f, 1e-4);
    driver.step(30);
    EXPECT_NEAR(music().getBackgroundMusicVolume(), 0.4f, 1e-4);
}

TEST_F(MusicFadeTest, ItsCopyKeepsTheFlagAndItsReverseDropsIt) {
    MusicFade* fade = MusicFade::create(0.5f, 0.0f, true);
    const engine::RefPtr<MusicFade> copy(fade->clone()); // run after the pool has drained
    MusicFade* back = fade->reverse();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.5f);
    EXPECT_FLOAT_EQ(copy->getTargetVolume(), 0.0f);
    EXPECT_TRUE(copy->isPauseAtStop());
    EXPECT_FLOAT_EQ(back->getDuration(), 0.5f);
    EXPECT_FLOAT_EQ(back->getTargetVolume(), 0.0f) << "the reverse of a fade to 0 is a fade to 0";
    EXPECT_FALSE(back->isPauseAtStop());

    // The reversed fade has to run first. The copy leaves the music paused, which would spoil the
    // check that the reverse does not pause.
    node->runAction(back);
    driver.step(40);
    EXPECT_FLOAT_EQ(music().getBackgroundMusicVolume(), 0.0f);
    EXPECT_FALSE(music().isMusicPaused());
    node->runAction(copy.get());
    driver.step(40);
    EXPECT_TRUE(music().isMusicPaused()) << "the copy pauses at its end";
}

TEST_F(MusicFadeTest, AFadeToTheCurrentVolumeSetsThatVolumeEachStep) {
    // Start and target are equal, so the change is zero, yet the volume is still written on each
    // of the 15 steps in 0.25 s.
    node->runAction(MusicFade::create(0.25f, 0.8f, false));
    const size_t before = backend().musicVolumeHistory().size();
    driver.step(20);
    const std::vector<float>& history = backend().musicVolumeHistory();
    ASSERT_GE(history.size(), before + 15);
    for (size_t i = before; i < history.size(); ++i) {
        EXPECT_FLOAT_EQ(history[i], 0.8f);
    }
}
