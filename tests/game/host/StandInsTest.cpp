// The desktop stand-ins behind the bridge: the host activity answering from the settings, the
// browser switch, the ad module's flags and reward completion, and the store plugin that never
// answers on its own.
#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"
#include "engine/core/ScratchFolder.h"
#include "engine/core/TaskQueue.h"
#include "game/host/HostServices.h"
#include "game/host/JavaMethods.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

using namespace engine;
namespace m = java_methods;

namespace {

/// Stand-ins built from `settings`, posting to a TaskQueue the test drains as its main loop.
class StandIns : public ::testing::Test {
protected:
    // Each call replaces the HostServices from the call before, so a test that loops over cases
    // gets an empty journal and fresh flags every time. References taken from the old one, such as
    // ads() or settings(), are dead afterwards. The queue is kept. The posting callback holds
    // `this`, and a posted task waits there until the test drains the queue.
    void build(const DeploymentSettings& settings = DeploymentSettings()) {
        services = std::make_unique<HostServices>(
            settings, [this](std::function<void()> task) { queue.post(std::move(task)); });
    }

    // Like the helpers below, this needs build() first: services is null until then, and again
    // after a reset.
    JavaBridge& bridge() { return services->javaBridge(); }
    const DeploymentSettings& settings() const { return services->settings(); }

    // Takes the class path from the current settings, so a test that names another host activity
    // still reaches it. Name and signature come from the same constant, as the lookup needs both.
    bool hostBool(const JavaMethod& method) {
        return bridge().callStaticBool(settings().hostActivityClass, method.name, method.signature);
    }
    void hostVoid(const JavaMethod& method, const std::vector<JavaArg>& args = {}) {
        bridge().callStaticVoid(settings().hostActivityClass, method.name, method.signature, args);
    }
    // For classes other than the host activity, such as the ad classes, whose path the test passes
    // in.
    void call(const std::string& classPath, const JavaMethod& method, const std::vector<JavaArg>& args = {}) {
        bridge().callStaticVoid(classPath, method.name, method.signature, args);
    }
    bool callBool(const std::string& classPath, const JavaMethod& method) {
        return bridge().callStaticBool(classPath, method.name, method.signature);
    }

    // Declared before services and so destroyed after it. The posting callback inside services
    // refers to this queue, which must therefore live longer. It also lets a test destroy services
    // and still drain what was left behind.
    TaskQueue queue;
    std::unique_ptr<HostServices> services;
    // Read while the fixture is constructed, which is the thread the test body runs on. Callbacks
    // compare their own thread id with it.
    std::thread::id mainThread = std::this_thread::get_id();
};

} // namespace

TEST_F(StandIns, TheHostAnswersFromTheSettings) {
    struct Case {
        bool signedIn, scores, online;
    };
    // The scores answer is tried both ways with the other two switched off and with them switched
    // on, so it has to come from its own setting.
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, false},
                          Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.signedIn << c.scores << c.online);
        DeploymentSettings s;
        s.desktopSignedIn = c.signedIn;
        s.desktopScoresAnswer = c.scores;
        s.desktopNetworkOnline = c.online;
        build(s);
        EXPECT_EQ(hostBool(m::kIsSignIn), c.signedIn);
        EXPECT_EQ(hostBool(m::kShowScores), c.scores);
        EXPECT_EQ(hostBool(m::kIsNetworkConected), c.online);
        // Offline means the method is missing, as on a device whose Java side lacks it.
        EXPECT_EQ(bridge().hasStaticMethod(s.hostActivityClass, m::kIsNetworkConected.name,
                                           m::kIsNetworkConected.signature),
                  c.online);
        // The fresh build makes entry 0 the query made above in this same case. A call to a
        // missing method is still recorded, with found false, and the caller gets false as the
        // answer.
        EXPECT_EQ(services->journal().callsTo("isNetworkConected").at(0).found, c.online);
    }
}

TEST_F(StandIns, HostCallsAreRecordedWithTheirArguments) {
    DeploymentSettings s;
    // A path unlike the default shows that both the lookup and the recorded target follow the
    // settings.
    s.hostActivityClass = "deploy/specific/Activity";
    build(s);
    hostVoid(m::kLogin);
    // Arguments of mixed types are journaled as text: the integer 100 is expected back as "100".
    hostVoid(m::kPostAchievement, {std::string("ach_3"), 100});
    hostVoid(m::kPostScore, {std::string("board_0"), 123000});
    hostVoid(m::kSendScreen, {std::string("Title")});
    hostVoid(m::kSendEvent, {std::string("stage"), std::string("clear"), std::string("3-2")});
    EXPECT_EQ(
        bridge().callStaticString(s.hostActivityClass, m::kGetAppVersion.name, m::kGetAppVersion.signature),
        RecordingHost::appVersion());
    // Without this, the comparison above would also pass if both sides were empty.
    EXPECT_STRNE(RecordingHost::appVersion(), "");

    // This is a copy, taken before the failing lookup at the end of the test. It holds six
    // entries: the five void calls and the version query.
    std::vector<HostCall> calls = services->journal().calls();
    ASSERT_EQ(calls.size(), 6u);
    for (const HostCall& c : calls) {
        EXPECT_TRUE(c.found) << c.method;
        EXPECT_EQ(c.target, "deploy/specific/Activity");
    }
    // Index 0 is the login, so the achievement is entry 1, the score entry 2 and the event entry
    // 4.
    EXPECT_EQ(calls[1].args, (std::vector<std::string>{"ach_3", "100"}));
    EXPECT_EQ(calls[2].args, (std::vector<std::string>{"board_0", "123000"}));
    EXPECT_EQ(calls[4].args, (std::vector<std::string>{"stage", "clear", "3-2"}));

    // The default class path no longer answers once the settings name another.
    EXPECT_FALSE(bridge().callStaticBool(DeploymentSettings().hostActivityClass, m::kShowScores.name,
                                         m::kShowScores.signature));
}

// A page is launched only if the switch is on and the address equals a configured one exactly. A
// configured page with "?x" added is refused, so a prefix match would fail here.
TEST_F(StandIns, TheBrowserOpensOnlyWhenSwitchedOnAndOnlyForConfiguredAddresses) {
    struct Case {
        const char* what;
        bool switchedOn;
        std::string url;
        bool opens;
    };
    // Supplies the addresses for the table. The settings built per case differ from it only in the
    // switch, so they hold the same pages and share link.
    DeploymentSettings base;
    const std::vector<Case> cases = {
        {"switched off, a configured page", false, base.webPages[0], false},
        {"on, a configured page", true, base.webPages[7], true},
        {"on, a share link", true, base.shareLinkAndroid, true},
        {"on, an address from elsewhere", true, "https://elsewhere.example/", false},
        {"on, a configured page with a suffix", true, base.webPages[0] + "?x", false},
        {"on, an option for the launcher", true, "--help", false},
        {"on, empty", true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeploymentSettings s;
        s.desktopOpenBrowser = c.switchedOn;
        build(s);
        std::vector<std::vector<std::string>> launched;
        // Takes the place of the real launcher, so no browser starts during the test. The lambda
        // refers to `launched`, which lives for one pass of the loop, so showWeb must not be
        // called after that until the next build.
        services->host().setBrowserLauncher([&](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
        hostVoid(m::kShowWeb, {c.url});
        // The request is recorded whether or not anything opens, even for an empty address.
        EXPECT_EQ(services->host().pagesShown(), std::vector<std::string>{c.url});
        if (c.opens) {
            ASSERT_EQ(launched.size(), 1u);
            // The address is its own argument after the program name, not part of a command line.
            // A text such as "--help" would be read there as an option, which is why the table has
            // a row for it.
            EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.url}));
        } else {
            EXPECT_TRUE(launched.empty());
        }
    }
}

TEST_F(StandIns, SharePostsAreRecordedAndNotedBesideTheCapture) {
    build();
    ScratchFolder folder;
    std::string notes = folder / "share.txt";
    // Set before the posts, as the notes are expected to hold both of them in call order.
    services->host().setShareNotesFile(notes);
    hostVoid(m::kPostWithImage, {std::string("I cleared it"), std::string("/w/shot.png")});
    hostVoid(m::kPostWithImageSize,
             {std::string("crop"), std::string("/w/shot.png"), 1.0f, 2.0f, 30.0f, 40.5f});
    // One line per post with tabs between the fields. The plain post gives two fields and the
    // sized one six. Floats are written without trailing zeros, so 30.0f becomes "30" and 40.5f
    // stays "40.5".
    EXPECT_EQ(ScratchFolder::read(notes), "I cleared it\t/w/shot.png\ncrop\t/w/shot.png\t1\t2\t30\t40.5\n");
    EXPECT_EQ(services->journal().callsTo("postWithImageSize").size(), 1u);
}

TEST_F(StandIns, BannerFlagsFollowTheCalls) {
    DeploymentSettings s;
    s.bannerClass = "ads/Banner";
    build(s);
    AdModuleStandIn& ads = services->ads();
    // A call followed by the three flags expected after it. The flags carry over from row to row,
    // so the order of the rows matters.
    struct Step {
        const JavaMethod* method;
        bool created, visible, paused;
    };
    // Creating alone does not show the banner, pausing leaves it visible, and hiding leaves it
    // created. A change to one flag must therefore not clear the others.
    const std::vector<Step> steps = {
        {&m::kShowAdView, false, false, false}, // show before create stays hidden
        {&m::kCreateAdView, true, false, false}, {&m::kShowAdView, true, true, false},
        {&m::kPauseAdView, true, true, true},    {&m::kResumeAdView, true, true, false},
        {&m::kHideAdView, true, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.method->name);
        std::vector<JavaArg> args;
        // Comparing addresses works because the table points at the constants themselves. Only the
        // create call takes a spot id.
        if (step.method == &m::kCreateAdView) {
            args.push_back(std::string("spot-banner"));
        }
        call("ads/Banner", *step.method, args);
        EXPECT_EQ(ads.bannerCreated(), step.created);
        EXPECT_EQ(ads.bannerVisible(), step.visible);
        EXPECT_EQ(ads.bannerPaused(), step.paused);
    }
    EXPECT_EQ(ads.bannerSpotId(), "spot-banner");
    // All six calls are journaled, including the early show that changed nothing.
    EXPECT_EQ(services->journal().size(), steps.size());
}

TEST_F(StandIns, RewardedVideoAndInterstitialAnswerOnlyAfterCreate) {
    build();
    AdModuleStandIn& ads = services->ads();
    const std::string& movie = settings().rewardedClass;
    // Set to true before the movie exists, so the false below can only come from the missing
    // create and not from the configured answer.
    ads.setMovieAnswer(true);
    EXPECT_FALSE(callBool(movie, m::kShowMovieReward)) << "show before create must be false";
    call(movie, m::kCreateMovie, {std::string("spot-movie")});
    EXPECT_TRUE(ads.movieCreated());
    EXPECT_EQ(ads.movieSpotId(), "spot-movie");
    EXPECT_TRUE(callBool(movie, m::kShowMovieReward));
    ads.setMovieAnswer(false);
    EXPECT_FALSE(callBool(movie, m::kShowMovieReward));

    const std::string& inter = settings().interstitialClass;
    call(inter, m::kShowInterstitialView);
    // A show before create is not counted. Of the three shows in this test, only the two after
    // create make up the final count of 2.
    EXPECT_EQ(ads.interstitialShows(), 0);
    call(inter, m::kCreateInterstitial, {std::string("spot-inter"), 1, 2});
    call(inter, m::kShowInterstitialView);
    call(inter, m::kShowInterstitialView);
    EXPECT_TRUE(ads.interstitialCreated());
    EXPECT_EQ(ads.interstitialShows(), 2);
}

TEST_F(StandIns, RewardCompletionFromAHelperThreadRunsOnceOnTheMainLoop) {
    build();
    const std::string& movie = settings().rewardedClass;
    const JavaMethod& done = m::kVideoCompletedCallback;

    // The problem count is a running total, so tests compare the difference and not the value
    // itself.
    long problems = Log::problemCount();
    services->ads().simulateRewardCompleted(); // nothing registered yet
    EXPECT_EQ(Log::problemCount() - problems, 1);
    // With no native registered, the completion logs one problem and leaves no task behind for a
    // later pass.
    EXPECT_EQ(queue.drain(), 0);

    int rewards = 0;
    bool onMainThread = false;
    // The callback refers to locals of this test, so the completion must be drained before the
    // test returns.
    bridge().registerNative(movie, done.name, done.signature, [&] {
        ++rewards; // the game's updateMovie(1)
        onMainThread = std::this_thread::get_id() == mainThread;
    });
    services->ads().simulateRewardCompleted();
    EXPECT_EQ(rewards, 0) << "the completion ran before the next pass";
    queue.drain();
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(onMainThread);
    // A second pass must find nothing left. If the task stayed queued, the player would be
    // rewarded twice.
    queue.drain();
    EXPECT_EQ(rewards, 1);
}

TEST_F(StandIns, StorePluginLoadsByNameOnly) {
    build();
    struct Case {
        std::string name;
        bool loads;
    };
    // Only the plugin's own name loads it. An empty name and the two other names give null, which
    // callers have to check.
    for (const Case& c : {Case{"", false}, Case{"StoreGoogle", false}, Case{"storerecording", false},
                          Case{RecordingStorePlugin::kPluginName, true}}) {
        SCOPED_TRACE(c.name);
        StorePlugin* plugin = services->loadStorePlugin(c.name);
        EXPECT_EQ(plugin != nullptr, c.loads);
        if (plugin) {
            // The pointer is to the plugin that services holds, not to a new one. The caller must
            // not delete it, and it dies with services.
            EXPECT_EQ(plugin, &services->recordingStorePlugin());
        }
    }
}

namespace {

/// Counts what the store reports, and whether it came on the main thread.
class StoreListener : public StoreResultListener {
public:
    // The message is stored as the pay's productId, because deliverPayResult() hands the product
    // over in that argument.
    void onPayResult(int code, const std::string& message, const StoreStringMap& info) override {
        note();
        pays.push_back({code, message, info});
    }
    void onRequestProductsResult(int request, const std::vector<StoreStringMap>& list) override {
        note();
        productRequest = request;
        products = list;
    }
    void onRequestProducts(const std::string& text) override {
        note();
        productText = text;
    }

    struct Pay {
        int code;
        std::string productId;
        StoreStringMap info;
    };
    // Counts all three kinds of callback together, so 0 means that nothing at all arrived.
    int results = 0;
    // Stays false once any callback has come on another thread. It is also true when none came, so
    // it proves something only together with a count.
    bool allOnMainThread = true;
    std::vector<Pay> pays;
    // Stays at -1 until product records arrive, so it can't be mistaken for the request number 7
    // used below.
    int productRequest = -1;
    std::vector<StoreStringMap> products;
    std::string productText;
    // The listener must be constructed on the test's own thread, since that thread is taken as the
    // main one.
    std::thread::id mainThread = std::this_thread::get_id();

private:
    void note() {
        ++results;
        allOnMainThread = allOnMainThread && std::this_thread::get_id() == mainThread;
    }
};

} // namespace

TEST_F(StandIns, StoreRecordsConfigurationAndNeverAnswersAPendingPay) {
    build();
    StorePlugin* store = services->loadStorePlugin(RecordingStorePlugin::kPluginName);
    ASSERT_NE(store, nullptr);
    StoreListener listener;
    store->setResultListener(&listener);
    const StoreStringMap config = {{"GooglePlayAppKey", "public-key"},
                                   {"ProductIds", "quimbel_gold_0,quimbel_gold_1,quimbel_gold_2"}};
    store->configure(config);
    store->payForProduct({{"productId", "quimbel_gold_2"}, {"payload", "p-1"}});
    store->callFunction("restoreCompletedTransactions");

    RecordingStorePlugin& recording = services->recordingStorePlugin();
    EXPECT_EQ(recording.configuration(), config);
    ASSERT_EQ(recording.payRequests().size(), 1u);
    EXPECT_EQ(recording.payRequests()[0].at("productId"), "quimbel_gold_2");
    EXPECT_EQ(recording.functionCalls(), std::vector<std::string>{"restoreCompletedTransactions"});
    // configure() appears in the journal under this method name, with one "key=value" argument for
    // each entry of the map.
    std::vector<HostCall> configured = services->journal().callsTo("configDeveloperInfo");
    ASSERT_EQ(configured.size(), 1u);
    EXPECT_EQ(configured[0].args,
              (std::vector<std::string>{"GooglePlayAppKey=public-key",
                                        "ProductIds=quimbel_gold_0,quimbel_gold_1,quimbel_gold_2"}));

    // Stands for many passes of the main loop. The pay request above is still open, and draining
    // must not produce an answer to it.
    for (int frame = 0; frame < 10000; ++frame) {
        queue.drain();
    }
    EXPECT_EQ(listener.results, 0) << "the stand-in answered a request on its own";
    // The plugin keeps a plain pointer to the listener, which is a local and dies before the
    // fixture's services. It is detached here so that no dead pointer remains.
    store->setResultListener(nullptr);
}

TEST_F(StandIns, TriggeredStoreResultsArriveOnceAfterTheCallReturned) {
    build();
    RecordingStorePlugin& store = services->recordingStorePlugin();
    StoreListener listener;
    store.setResultListener(&listener);

    struct Trigger {
        const char* what;
        std::function<void()> fire;
    };
    // The triggers refer to the plugin and are fired again for each thread setting, so they must
    // not use up their data.
    const std::vector<Trigger> triggers = {
        {"pay result",
         [&] {
             store.deliverPayResult(0, "quimbel_gold_9", {{"orderId", "o-1"}});
         }},
        {"product records",
         [&] {
             store.deliverProducts(7, {{{"productId", "quimbel_gold_0"}, {"productPrice", "120"}}});
         }},
        {"product text", [&] { store.deliverProductsText("quimbel_gold_0,120;quimbel_gold_1,240"); }},
    };
    for (bool fromHelperThread : {false, true}) {
        for (const Trigger& t : triggers) {
            SCOPED_TRACE(testing::Message() << t.what << (fromHelperThread ? " from a helper" : " on main"));
            int before = listener.results;
            if (fromHelperThread) {
                // Joining first means the result is already queued when the checks below run, and
                // that no other thread touches the listener's counters meanwhile.
                std::thread(t.fire).join();
            } else {
                t.fire();
            }
            // A result must be queued and not delivered at once, even when the trigger fires on
            // the main thread. Game code would otherwise be re-entered from within its own store
            // call.
            EXPECT_EQ(listener.results, before) << "delivered inside the triggering call";
            queue.drain();
            EXPECT_EQ(listener.results, before + 1);
            queue.drain();
            EXPECT_EQ(listener.results, before + 1);
        }
    }
    EXPECT_TRUE(listener.allOnMainThread);
    // The pay trigger fires once on the main thread and once on a helper, which makes two. The
    // product fields below are overwritten and hold the values of the last delivery.
    ASSERT_EQ(listener.pays.size(), 2u);
    EXPECT_EQ(listener.pays[0].productId, "quimbel_gold_9") << "an unknown product is passed through";
    EXPECT_EQ(listener.pays[0].info.at("orderId"), "o-1");
    EXPECT_EQ(listener.productRequest, 7);
    EXPECT_EQ(listener.products.at(0).at("productPrice"), "120");
    EXPECT_EQ(listener.productText, "quimbel_gold_0,120;quimbel_gold_1,240");
}

TEST_F(StandIns, AStoreResultWithNoListenerOrNoPluginIsDropped) {
    build();
    StoreListener listener;
    services->recordingStorePlugin().setResultListener(&listener);
    services->recordingStorePlugin().deliverPayResult(0, "quimbel_gold_0");
    // The result was queued while a listener was attached. The listener is looked up when the task
    // runs, so this one is dropped with one logged problem and never reaches the old pointer.
    services->recordingStorePlugin().setResultListener(nullptr); // detached before the pass
    long problems = Log::problemCount();
    queue.drain();
    EXPECT_EQ(listener.results, 0);
    EXPECT_EQ(Log::problemCount() - problems, 1);

    services->recordingStorePlugin().setResultListener(&listener);
    services->recordingStorePlugin().deliverPayResult(0, "quimbel_gold_0");
    // The queue outlives the plugin, so the waiting task has to notice that its plugin is gone.
    // bridge() and settings() can't be used after this line.
    services.reset(); // the plugin dies with the result still queued
    queue.drain();
    EXPECT_EQ(listener.results, 0);
}

TEST_F(StandIns, TheJournalMirrorsToAFileAndTheDumpIsJson) {
    build();
    ScratchFolder folder;
    std::string mirror = folder / "host.log";
    ASSERT_TRUE(services->journal().setMirrorFile(mirror));
    hostVoid(m::kLogin);
    // A call to an unknown class does not fail the caller. It is recorded and marked as not found
    // in both the mirror and the dump.
    bridge().callStaticVoid("no/such/Class", "gone", "()V");
    call(settings().bannerClass, m::kCreateAdView, {std::string("b")});
    services->journal().setMirrorFile("");
    EXPECT_EQ(ScratchFolder::read(mirror),
              settings().hostActivityClass + ".login()V []\n" + "no/such/Class.gone()V [] (not found)\n" +
                  settings().bannerClass + ".createAdView(Ljava/lang/String;)V [b]\n");
    // Missing parent folders are not created, so opening the file fails and the caller is told by
    // the return value.
    EXPECT_FALSE(services->journal().setMirrorFile(folder / "no/such/dir/host.log"));

    JsonWriter writer;
    services->writeDump(writer);
    // Parsing throws on malformed text, so this also proves that the writer's output is valid
    // JSON.
    nlohmann::json dump = nlohmann::json::parse(writer.str());
    // The dump comes from the calls held in memory, so changing the mirror file loses none of the
    // three.
    ASSERT_EQ(dump["calls"].size(), 3u);
    EXPECT_EQ(dump["calls"][1]["target"], "no/such/Class");
    EXPECT_EQ(dump["calls"][1]["found"], false);
    EXPECT_EQ(dump["calls"][2]["args"], nlohmann::json({"b"}));
    EXPECT_EQ(dump["ads"]["bannerCreated"], true);
    EXPECT_EQ(dump["ads"]["bannerVisible"], false);
}

TEST(HostInstance, AnInstanceIsAlwaysThereAndCanBeReplaced) {
    // Starts from no instance, whatever ran earlier. getInstance() then has to build one itself
    // instead of returning null.
    HostServices::destroyInstance();
    HostServices* fallback = HostServices::getInstance();
    ASSERT_NE(fallback, nullptr);
    EXPECT_FALSE(fallback->javaBridge().callStaticBool(fallback->settings().hostActivityClass,
                                                       m::kIsSignIn.name, m::kIsSignIn.signature));
    DeploymentSettings s;
    s.desktopSignedIn = true;
    // The instance takes ownership of the new services, and `fallback` is not used past this
    // point. The null second argument means there is nowhere to post tasks.
    HostServices::setInstance(std::make_unique<HostServices>(s, nullptr));
    HostServices* replaced = HostServices::getInstance();
    EXPECT_TRUE(replaced->javaBridge().callStaticBool(s.hostActivityClass, m::kIsSignIn.name,
                                                      m::kIsSignIn.signature));
    // No main loop: a reward completion is ignored (one line) instead of running on the wrong thread.
    int rewards = 0;
    const JavaMethod& done = m::kVideoCompletedCallback;
    replaced->javaBridge().registerNative(s.rewardedClass, done.name, done.signature, [&] { ++rewards; });
    long problems = Log::problemCount();
    replaced->ads().simulateRewardCompleted();
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(Log::problemCount() - problems, 1);
    // Removes the signed-in instance so that later tests don't find it, and with it the callback
    // that refers to the local `rewards`.
    HostServices::destroyInstance();
}
