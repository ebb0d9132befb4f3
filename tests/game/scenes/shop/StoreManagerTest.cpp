/*
 * Tests the manager that sends purchases and restores to a store plugin and turns the plugin's
 * results into gold and prices. The fixture launches a game whose host services queue their
 * callbacks on the director's task queue, so a test delivers a result, steps the driver and then
 * reads the money, the pay flag and the delegate's count. A recording plugin keeps the requests,
 * and a test echoes a request's payload to make a result count as its answer. Offline or without a
 * plugin, a request has to end within the call.
 */
#include "engine/core/Log.h"
#include "engine/core/TaskQueue.h"
#include "game/app/ComPopupLayer.h"
#include "game/app/LocalizedString.h"
#include "game/host/JavaMethods.h"
#include "game/scenes/flow/FlowTestSupport.h"
#include "game/scenes/retired/NetworkManager.h"
#include "game/scenes/shop/InAppPurchaseManager.h"

#include <set>
#include <string>

namespace {

// The test settings with a plugin name and the app key that the launch test expects to find in the
// plugin's configuration.
DeploymentSettings storeSettings(const std::string& pluginName) {
    DeploymentSettings settings = AppServices::testSettings();
    settings.storePluginName = pluginName;
    settings.storeAppKey = "test-public-key";
    return settings;
}

// Counts dismissProgress, the call by which the manager reports that a request or a result is
// finished with, whether or not gold was granted.
class CountingDelegate : public InAppPurchaseDelegate {
public:
    void dismissProgress() override { ++calls; }
    int calls = 0;
};

/// A launched game whose host services post to the director's main loop, so store results arrive
/// at the next pass as on a device.
class StoreManagerTest : public FlowTest {
protected:
    explicit StoreManagerTest(const std::string& pluginName = engine::RecordingStorePlugin::kPluginName)
        : FlowTest({640.0f, 1136.0f}, storeSettings(pluginName)) {
        // The lambda below holds a shared handle, so the queue lives at least as long as the host
        // services that post to it.
        std::shared_ptr<engine::TaskQueue> queue = engine::Director::getInstance()->getTaskQueueHandle();
        // Replaced before SetUp launches the game, so the launch configures the plugin of this
        // instance. A posted task waits until the main loop runs, which is why results take effect
        // at the step after their delivery.
        HostServices::setInstance(
            std::make_unique<HostServices>(storeSettings(pluginName), [queue](std::function<void()> task) {
                queue->post(std::move(task));
            }));
    }

    void SetUp() override {
        launch();
        manager()->setDelegate(&delegate);
    }
    // The manager is a shared instance while the delegate is part of this fixture, so the pointer
    // must not stay behind when the fixture goes.
    void TearDown() override { manager()->setDelegate(nullptr); }

    static InAppPurchaseManager* manager() { return InAppPurchaseManager::getInstance(); }
    static engine::RecordingStorePlugin& store() {
        return HostServices::getInstance()->recordingStorePlugin();
    }

    // Sets what the Java network query answers. A test that does not call this counts as offline,
    // which the offline tests rely on.
    static void setOnline(bool online) {
        const auto& method = java_methods::kIsNetworkConected;
        HostServices* host = HostServices::getInstance();
        host->desktopBridge().setHandler(host->settings().hostActivityClass, method.name, method.signature,
                                         [online](const auto&) {
                                             return engine::DesktopJavaBridge::Answer{online, ""};
                                         });
    }

    /// The payload the last payment request carried.
    static std::string lastPayload() {
        // The check comes first because back() on an empty list is undefined.
        return store().payRequests().empty() ? "" : store().payRequests().back().at("IAPSecKey");
    }

    CountingDelegate delegate;
};

// The same fixture with a name for which the manager ends up with no plugin.
class NoStorePluginTest : public StoreManagerTest {
protected:
    NoStorePluginTest() : StoreManagerTest("") {}
};

} // namespace

TEST_F(StoreManagerTest, TheLaunchConfiguresThePluginOnceWithTheSixProducts) {
    // The journal already holds what SetUp's launch did, so a count of 1 means that launching
    // configured the plugin a single time.
    EXPECT_EQ(AppServices::journal().callsTo("loadPlugin").size(), 1u);
    EXPECT_EQ(AppServices::journal().callsTo("setResultListener").size(), 1u);
    ASSERT_EQ(AppServices::journal().callsTo("configDeveloperInfo").size(), 1u);
    EXPECT_EQ(store().configuration().at("ProductIds"),
              "quimbel_gold_0,quimbel_gold_1,quimbel_gold_2,quimbel_gold_3,quimbel_gold_4,quimbel_gold_5");
    EXPECT_EQ(store().configuration().at("GooglePlayAppKey"), "test-public-key");
    EXPECT_EQ(manager()->getIsPay(), true);
}

TEST_F(StoreManagerTest, OnlyTheAnswerToThePendingPurchaseGrantsItsGoldOnce) {
    // Without a connection no payment request would go out, and there would be no payload to echo.
    setOnline(true);
    struct Case {
        const char* what;
        const char* requested; ///< null: no purchase sent before the result
        int code;
        const char* answered;
        bool echoPayload;
        int granted;
    };
    // The first row meets the conditions for a grant: code 0, a known product, the product that
    // was requested and the payload sent with it, so 1000 becomes 361000. The other rows miss at
    // least one of them and stay at 1000.
    const Case cases[] = {
        {"the pending purchase", "quimbel_gold_3", 0, "quimbel_gold_3", true, 360000},
        {"a failed payment", "quimbel_gold_0", 1, "quimbel_gold_0", true, 0},
        {"an unknown product", "quimbel_gold_9", 0, "quimbel_gold_9", true, 0},
        {"another product than the pending one", "quimbel_gold_1", 0, "quimbel_gold_5", true, 0},
        {"a forged payload", "quimbel_gold_2", 0, "quimbel_gold_2", false, 0},
        {"no purchase pending", nullptr, 0, "quimbel_gold_4", false, 0},
        {"an empty product id", "quimbel_gold_0", 0, "", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserDataController::updateMoney(1000);
        if (c.requested) {
            manager()->requestPurchaseProcess(c.requested, nullptr);
            // The flag is up while a purchase is under way and has to be down again once its
            // result is handled, granted or not.
            EXPECT_TRUE(manager()->getIsPay());
        }
        // In the row without a purchase, lastPayload would still give the previous row's payload,
        // so that row uses the made-up text.
        const std::string payload = c.echoPayload ? lastPayload() : "guessed";
        delegate.calls = 0;
        store().deliverPayResult(c.code, c.answered, {{"IAPSecKey", payload}});
        EXPECT_EQ(delegate.calls, 0) << "results come through the main loop";
        driver.step();
        EXPECT_EQ(UserDataController::getMoney(), 1000 + c.granted);
        EXPECT_FALSE(manager()->getIsPay());
        EXPECT_EQ(delegate.calls, 1);
        // The same result again grants nothing.
        store().deliverPayResult(c.code, c.answered, {{"IAPSecKey", payload}});
        driver.step();
        // The first result used up the pending purchase: the first row stays at 361000 instead of
        // reaching 721000. The delegate is told all the same.
        EXPECT_EQ(UserDataController::getMoney(), 1000 + c.granted);
        EXPECT_EQ(delegate.calls, 2);
    }
}

TEST_F(StoreManagerTest, APurchaseSendsTheProductAndAFreshPayloadARestoreGrantsNothing) {
    setOnline(true);
    manager()->requestPurchaseProcess("quimbel_gold_0", nullptr);
    manager()->requestPurchaseProcess("quimbel_gold_0", nullptr);
    // Two requests for the same product, so that their payloads can be compared and the first one
    // is outdated.
    ASSERT_EQ(store().payRequests().size(), 2u);
    const auto& first = store().payRequests()[0];
    EXPECT_EQ(first.at("IAPId"), "quimbel_gold_0");
    EXPECT_EQ(first.at("IAPSecKey").size(), 25u);
    EXPECT_NE(first.at("IAPSecKey"), store().payRequests()[1].at("IAPSecKey"));
    // Only the latest purchase is pending: an answer with the earlier payload grants nothing.
    UserDataController::updateMoney(0);
    store().deliverPayResult(0, "quimbel_gold_0", {{"IAPSecKey", first.at("IAPSecKey")}});
    driver.step();
    EXPECT_EQ(UserDataController::getMoney(), 0);

    manager()->requestRestorePurchaseProcess(nullptr);
    ASSERT_EQ(store().functionCalls().size(), 1u);
    EXPECT_EQ(store().functionCalls()[0], "restoreCompletedTransactions");
    // A restore goes out as a plugin function call, not as a payment request. This result has code
    // 0 and a valid product but no payload that answers a purchase, so the gold stays at 0.
    store().deliverPayResult(0, "quimbel_gold_5");
    driver.step();
    EXPECT_EQ(UserDataController::getMoney(), 0);
}

TEST_F(StoreManagerTest, OfflineRequestsShowTheErrorOnTheLayerAndEndAtOnce) {
    show(engine::Scene::create());
    engine::Layer* layer = engine::Layer::create();
    engine::Director::getInstance()->getRunningScene()->addChild(layer);
    manager()->requestPurchaseProcess("quimbel_gold_0", layer);
    EXPECT_EQ(driver.findAllByType<ComPopupLayer>(layer).size(), 1u);
    EXPECT_TRUE(store().payRequests().empty());
    EXPECT_FALSE(manager()->getIsPay());
    // No step has run, so the delegate was called within the request itself and not through the
    // main loop.
    EXPECT_EQ(delegate.calls, 1);

    manager()->requestRestorePurchaseProcess(layer);
    // The first dialog is still open, hence two.
    EXPECT_EQ(driver.findAllByType<ComPopupLayer>(layer).size(), 2u);
    EXPECT_TRUE(store().functionCalls().empty());
    EXPECT_EQ(delegate.calls, 2);

    // With no layer the dialog has nowhere to go, and the request still ends.
    manager()->requestPurchaseProcess("quimbel_gold_0", nullptr);
    EXPECT_EQ(delegate.calls, 3);
    EXPECT_TRUE(store().payRequests().empty());
}

TEST_F(StoreManagerTest, TheNetworkCheckAnswersNullOnlineAndAnUnattachedErrorOffline) {
    // The dialog comes back without a parent: attaching it to a layer is left to the caller.
    ComPopupLayer* offline = NetworkManager::isConected();
    ASSERT_NE(offline, nullptr);
    EXPECT_EQ(offline->getParent(), nullptr);
    EXPECT_EQ(offline->getOkButton(), nullptr) << "an error dialog has no OK button";
    EXPECT_TRUE(hasLabel(offline, LocalizedString("ComDialogInAppErrorTimeoutMes", "")));
    setOnline(true);
    EXPECT_EQ(NetworkManager::isConected(), nullptr);
}

TEST_F(StoreManagerTest, PricesFillFromEitherListAndTheFirstRealPriceStays) {
    EXPECT_EQ(manager()->getPrice("quimbel_gold_2"), "");
    // Three records: a complete one, an id without a price and a price without an id. Only the
    // first can set a price.
    store().deliverProducts(0, {{{"productId", "quimbel_gold_2"}, {"productPrice", "¥480"}},
                                {{"productId", "quimbel_gold_3"}},
                                {{"productPrice", "¥1"}}});
    driver.step();
    EXPECT_EQ(manager()->getPrice("quimbel_gold_2"), "¥480");
    EXPECT_EQ(manager()->getPrice("quimbel_gold_3"), "") << "a record without a price";
    EXPECT_FALSE(manager()->getIsPay());
    EXPECT_EQ(delegate.calls, 1);

    // Raised by hand, because the record list above has just cleared it; otherwise the check below
    // could not show that the text list leaves it alone.
    manager()->setIsPay(true);
    // Semicolons part the entries and commas the fields. The comma inside "1,200 JPY" splits the
    // price too, and its pieces are joined to "1200 JPY". The blank entry does no harm, and
    // other_item is not among the products.
    store().deliverProductsText(
        "quimbel_gold_1,1,200 JPY;other_item,5;;quimbel_gold_4;quimbel_gold_3,360 JPY;quimbel_gold_2,1 JPY");
    driver.step();
    EXPECT_EQ(manager()->getPrice("quimbel_gold_1"), "1200 JPY");
    EXPECT_EQ(manager()->getPrice("other_item"), "");
    EXPECT_EQ(manager()->getPrice("quimbel_gold_4"), "") << "an entry without a price field";
    EXPECT_EQ(manager()->getPrice("quimbel_gold_3"), "360 JPY") << "an empty price did not keep it out";
    EXPECT_EQ(manager()->getPrice("quimbel_gold_2"), "¥480") << "the first price stays";
    EXPECT_TRUE(manager()->getIsPay()) << "the text list leaves the flag and the delegate alone";
    EXPECT_EQ(delegate.calls, 1);

    // Taken before the next list arrives, whose 9 JPY must neither replace the first price nor
    // disturb the text already handed out.
    const std::string& kept = manager()->getPrice("quimbel_gold_1");
    store().deliverProductsText("quimbel_gold_1,9 JPY;;");
    driver.step();
    EXPECT_EQ(kept, "1200 JPY");
}

TEST_F(StoreManagerTest, PayloadsAreLettersAndDigitsAndDoNotRepeat) {
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // A set drops repeats, so 20 texts leave 20 entries only when they all differ. The loop runs
    // well within a second, so a generator that depended on the clock's seconds alone would fail
    // here.
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const std::string text = InAppPurchaseManager::makeRand(25);
        ASSERT_EQ(text.size(), 25u);
        EXPECT_EQ(text.find_first_not_of(alphabet), std::string::npos) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 20u) << "calls within one second differ";
    EXPECT_EQ(InAppPurchaseManager::makeRand(0), "");
}

TEST_F(NoStorePluginTest, WithoutAPluginEveryRequestEndsAtOnce) {
    EXPECT_EQ(manager()->plugin(), nullptr);
    EXPECT_TRUE(AppServices::journal().callsTo("configDeveloperInfo").empty());
    // Online, so that it is the absent plugin and not the network check that ends the requests.
    setOnline(true);
    // The counter may already hold earlier problems, so the test compares with this reading
    // instead of 0.
    const long problems = engine::Log::problemCount();
    manager()->requestPurchaseProcess("quimbel_gold_0", nullptr);
    manager()->requestRestorePurchaseProcess(nullptr);
    EXPECT_EQ(engine::Log::problemCount(), problems) << "not a problem, only a note";
    EXPECT_EQ(delegate.calls, 2);
    EXPECT_FALSE(manager()->getIsPay());
    EXPECT_TRUE(store().payRequests().empty());
    EXPECT_EQ(manager()->getPrice("quimbel_gold_0"), "");
}
