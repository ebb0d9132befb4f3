/*
 * Checks the calls the game makes to the host's ad classes and the one answer that comes back.
 * Calls go through the banner, video and manager classes to the host services, and the tests look
 * both at the simulated ad state and at the journal of Java calls. A finished video travels the
 * other way, through a task posted to the main loop. The listener at the end is tested without a
 * launched game.
 */
#include "engine/core/TaskQueue.h"
#include "game/host/JavaMethods.h"
#include "game/scenes/flow/FlowTestSupport.h"
#include "game/scenes/shop/AdManager.h"
#include "game/scenes/shop/BannerAd.h"
#include "game/scenes/shop/NativeListener.h"
#include "game/scenes/shop/SimpleMovieReward.h"

#include <string>

namespace {

/// A launched game whose host services post to the director's main loop, as the runner's do.
class AdBridgeTest : public FlowTest {
protected:
    // Replaces the host services before any test calls launch(), so the game starts with these.
    // The task handler keeps its own shared handle to the queue, so posting does not depend on the
    // director's pointer staying valid.
    AdBridgeTest() {
        std::shared_ptr<engine::TaskQueue> queue = engine::Director::getInstance()->getTaskQueueHandle();
        HostServices::setInstance(
            std::make_unique<HostServices>(AppServices::testSettings(), [queue](std::function<void()> task) {
                queue->post(std::move(task));
            }));
    }

    static HostServices& host() { return *HostServices::getInstance(); }
    /// The journal's Java calls (store calls left out).
    static std::vector<engine::HostCall> javaCalls() {
        std::vector<engine::HostCall> calls;
        for (const engine::HostCall& call : AppServices::journal().calls()) {
            // Screen reports are dropped as well, so that the counts compare only the calls that
            // matter to the ad tests.
            if (call.target != "store" && call.method != "sendScreen") {
                calls.push_back(call);
            }
        }
        return calls;
    }
};

} // namespace

TEST_F(AdBridgeTest, HidingTheBannerReachesTheBannerClassAndNothingElseIsPrepared) {
    launch();
    EXPECT_TRUE(AppServices::journal().callsTo("createMovie").empty()) << "the launch prepares no video";
    EXPECT_FALSE(host().ads().movieCreated());

    BannerAd::createAdView("spot-b");
    BannerAd::showAdView();
    ASSERT_TRUE(host().ads().bannerVisible());
    AdManager::getInstance()->hiddenBannerAdfuri();
    EXPECT_FALSE(host().ads().bannerVisible());
    const auto hides = AppServices::journal().callsTo("hideAdView");
    ASSERT_EQ(hides.size(), 1u);
    // The class name is compared with the settings, and "()V" is the JNI signature of a method
    // that takes nothing and returns nothing. Both must match for the host to find the method.
    EXPECT_EQ(hides[0].target, host().settings().bannerClass);
    EXPECT_EQ(hides[0].signature, "()V");
    EXPECT_TRUE(hides[0].found);
    // Hiding does not forget the banner: its spot id is still there for pausing and resuming.
    EXPECT_EQ(host().ads().bannerSpotId(), "spot-b");
    BannerAd::pauseAdView();
    EXPECT_TRUE(host().ads().bannerPaused());
    BannerAd::resumeAdView();
    EXPECT_FALSE(host().ads().bannerPaused());
    EXPECT_EQ(BannerAd::sharedBannerAd(), BannerAd::sharedBannerAd());
}

TEST_F(AdBridgeTest, TheManagerShowsNothingAndNeverRunsTheCompletion) {
    launch();
    // The launch may already have made Java calls, so the test compares with this count instead of
    // zero.
    const size_t before = javaCalls().size();
    bool ran = false;
    EXPECT_FALSE(AdManager::getInstance()->createMovie());
    EXPECT_FALSE(AdManager::getInstance()->showBannerAdfuri());
    EXPECT_FALSE(AdManager::getInstance()->showMovie([&ran] { ran = true; }));
    AdManager::getInstance()->showInterstitialAdfuri(INTERSTITIAL_LAUNCHER_DEFAULT);
    AdManager::getInstance()->showInterstitialAdfuriClear();
    // The passes give a posted completion the chance to run before the test claims that it did
    // not.
    driver.step(2);
    EXPECT_FALSE(ran);
    EXPECT_EQ(javaCalls().size(), before) << "no Java call at all";
}

TEST_F(AdBridgeTest, AWatchedVideoSetsTheMovieFlagOnTheMainLoopOnce) {
    launch();
    UserDataController::updateMovie(0);
    SimpleMovieReward::createMovie("spot-m");
    EXPECT_TRUE(host().ads().movieCreated());
    EXPECT_EQ(host().ads().movieSpotId(), "spot-m");
    EXPECT_FALSE(SimpleMovieReward::showMovie()) << "the stand-in has no video to show";
    // With the answer set to true the same call succeeds, so the earlier false came from the host
    // and not from the bridge.
    host().ads().setMovieAnswer(true);
    EXPECT_TRUE(SimpleMovieReward::showMovie());

    // The completion only posts a task. The flag stays 0 until the next pass runs it, which keeps
    // the save from being written outside the main loop.
    host().ads().simulateRewardCompleted();
    EXPECT_EQ(UserDataController::getMovieUpdate(), 0) << "not on the module's thread";
    driver.step();
    EXPECT_EQ(UserDataController::getMovieUpdate(), 1);
    // Clearing the flag and running another pass would expose a second write from the same
    // completion.
    UserDataController::updateMovie(0);
    driver.step();
    EXPECT_EQ(UserDataController::getMovieUpdate(), 0) << "one completion, one write";
}

TEST_F(AdBridgeTest, AMissingAdMethodMakesTheCallANoOp) {
    launch();
    namespace m = java_methods;
    const DeploymentSettings& settings = host().settings();
    BannerAd::createAdView("spot-b");
    BannerAd::showAdView();
    // A handler is identified by class, method name and signature together, so all three are
    // needed to remove the right one.
    host().desktopBridge().removeHandler(settings.bannerClass, m::kHideAdView.name, m::kHideAdView.signature);
    host().desktopBridge().removeHandler(settings.rewardedClass, m::kShowMovieReward.name,
                                         m::kShowMovieReward.signature);
    // The host is set to answer yes, so a false from showMovie() can only come from the removed
    // method.
    host().ads().setMovieAnswer(true);
    SimpleMovieReward::createMovie("spot-m");
    AdManager::getInstance()->hiddenBannerAdfuri();
    EXPECT_TRUE(host().ads().bannerVisible()) << "nothing reached the banner";
    EXPECT_FALSE(SimpleMovieReward::showMovie());
    const auto hides = AppServices::journal().callsTo("hideAdView");
    // The attempt is still written to the journal, marked as not found, while the banner stays
    // visible.
    ASSERT_EQ(hides.size(), 1u);
    EXPECT_FALSE(hides[0].found);
}

TEST(NativeListenerTest, OnSuccessRunsTheHeldCompletion) {
    int runs = 0;
    NativeListener listener([&runs] { ++runs; });
    // The listener keeps its completion after running it, so two successes run it twice. A null
    // completion is skipped without a crash.
    listener.onSuccess();
    listener.onSuccess();
    EXPECT_EQ(runs, 2);
    NativeListener empty(nullptr);
    empty.onSuccess();
}
