/*
 * Opens the popups in a scene, taps their buttons and checks the save, the sounds, the screen
 * shown and the calls that reach the owner. Recording owners stand behind the delegate interfaces
 * and keep the calls in order. The purchase tests replace the host services with ones that use the
 * recording store, whose results pass through the engine's task queue, so a driver step must
 * follow each delivery. Popups register with one shared store manager, which is why TearDown
 * removes them before destroying it. The last test counts live objects over many openings.
 */
#include "RetiredTestSupport.h"
#include "engine/core/Director.h"
#include "engine/core/TaskQueue.h"
#include "engine/core/TemplateFiller.h"
#include "engine/core/actions/ActionManager.h"
#include "engine/host/DesktopJavaBridge.h"
#include "engine/host/RecordingStorePlugin.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "game/app/LocalizedString.h"
#include "game/host/HostServices.h"
#include "game/host/JavaMethods.h"
#include "game/scenes/flow/TitleScene.h"
#include "game/scenes/retired/BonusPopupLayer.h"
#include "game/scenes/retired/ChargesPopupLayer.h"
#include "game/scenes/retired/MoviePopupLayer.h"
#include "game/scenes/retired/ProgressIndicator.h"
#include "game/scenes/retired/PromotionPopupLayer.h"
#include "game/scenes/retired/VideoRewardLayer.h"
#include "game/scenes/shop/ChargesPopupLayerDelegate.h"
#include "game/scenes/shop/GachaScene.h"
#include "game/scenes/shop/InAppPurchaseManager.h"
#include "game/scenes/shop/MoviePopupLayerDelegate.h"
#include "game/scenes/shop/PurchasePopupLayer.h"
#include "game/scenes/shop/PurchaseSelectPopupLayer.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

/// Writes down every call, with its number where it has one.
class RecordingMovieOwner : public MoviePopupLayerDelegate {
public:
    void callbackMoviePopupLayer() override { calls.push_back("callback"); }
    void setTicket(int tickets) override { calls.push_back("setTicket " + std::to_string(tickets)); }
    void setGold(int gold) override { calls.push_back("setGold " + std::to_string(gold)); }
    void updateMoney() override { calls.push_back("updateMoney"); }
    void closePurchaseSelectPopup() override { calls.push_back("closePurchaseSelectPopup"); }
    void GameOverContinue() override { calls.push_back("GameOverContinue"); }
    std::vector<std::string> calls;
};

/// An owner that is a node, as the screens that open the popup are.
class OwnerNode : public engine::Node, public RecordingMovieOwner {
public:
    // The node can be given to openOn as parent and as delegate at once, which lets the lifetime
    // test destroy an owner together with its popup.
    static OwnerNode* create() {
        auto* node = new OwnerNode();
        return engine::finishCreate(node, node->init());
    }
};

class RecordingChargesOwner final : public ChargesPopupLayerDelegate {
public:
    ~RecordingChargesOwner() = default;
    // Receives the new total, not the amount bought: a purchase that adds 150000 to 1000 is
    // recorded as 151000.
    void setGold(int gold) override { golds.push_back(gold); }
    std::vector<int> golds;
};

class RetiredPopupsTest : public RetiredTest {
protected:
    RetiredPopupsTest() = default;
    // Lets a derived fixture choose the settings, which have to be known before the base is built.
    explicit RetiredPopupsTest(DeploymentSettings settings) : RetiredTest(std::move(settings)) {}

    void TearDown() override {
        // The popups let go of the store manager first; the next test starts with no prices.
        show(engine::Scene::create());
        driver.step(2);
        InAppPurchaseManager::destroyInstance();
    }

    // A null sprite or one without a texture gives an empty name, so a picture check fails with a
    // message instead of crashing.
    static std::string fileOf(const engine::Sprite* sprite) {
        return sprite && sprite->getTexture() ? sprite->getTexture()->key() : std::string();
    }
    // The length is tested first because the subtraction is unsigned: for a text shorter than the
    // ending it would wrap to a huge position and compare would throw.
    static bool endsWith(const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    }
    // Counts over all effects played so far, so callers take the number before an action and
    // expect one more after it. Matching the ending leaves the folder out of the comparison.
    int playedCount(const std::string& file) {
        int n = 0;
        for (const std::string& played : effects()) {
            n += endsWith(played, file) ? 1 : 0;
        }
        return n;
    }
    // False means either that no node has the name or that the tap failed, so one assertion covers
    // both.
    bool tapNamed(engine::Node* root, const std::string& name) {
        engine::Node* node = driver.findByName(name, root);
        return node && driver.tapNode(node);
    }
};

// ---- reward popup ------------------------------------------------------------------------------

TEST_F(RetiredPopupsTest, RewardPopupGrantsWhenShownReportsInOrderAndClosesByMode) {
    struct Case {
        const char* name;
        int gold;
        int tickets;
        int mode;
        bool withDelegate;
        std::vector<std::string> callsAfterShow;  ///< "G" and "T" stand for the totals
        std::vector<std::string> callsAfterClose; ///< "callback" when the popup has gone
    };
    // The mode alone decides the closing calls. The shop cases reach the owner through the
    // callback, the notice first asks for the selection popup to be closed, and the game-over case
    // asks to continue while the popup stays open.
    const std::vector<Case> cases = {
        {"shop ticket",
         0,
         1,
         MoviePopupLayer::kModeTitleShop,
         true,
         {"setTicket T", "setGold G", "updateMoney"},
         {"callback"}},
        {"shop gold",
         3000,
         0,
         MoviePopupLayer::kModeTitleShop,
         true,
         {"setTicket T", "setGold G", "updateMoney"},
         {"callback"}},
        {"notice",
         3000,
         0,
         MoviePopupLayer::kModeShortageNotice,
         true,
         {"setTicket T", "setGold G", "updateMoney"},
         {"closePurchaseSelectPopup", "callback"}},
        {"game over, owner",
         0,
         0,
         MoviePopupLayer::kModeGameOverContinue,
         true,
         {"setTicket T", "setGold G", "updateMoney"},
         {"GameOverContinue"}},
        {"game over, alone", 0, 0, MoviePopupLayer::kModeGameOverContinue, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Money is set to a known 500 in each round, while tickets are left to add up and are read
        // as a base below. The movie value is set to 1 so that its return to 0 can be seen.
        UserDataController::updateMoney(500);
        UserDataController::updateMovie(1);
        const int tickets = UserDataController::getContinueTicket();
        RecordingMovieOwner owner;
        engine::Scene* scene = emptyScreen();
        // openOn also shows the popup, so the reward is stored and the owner informed by the time
        // it returns.
        MoviePopupLayer* popup =
            MoviePopupLayer::openOn(scene, c.gold, c.tickets, "X", c.mode, c.withDelegate ? &owner : nullptr);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getLocalZOrder(), MoviePopupLayer::kOpenerZ);
        // The reward is stored before any button is touched.
        EXPECT_EQ(UserDataController::getMoney(), 500 + c.gold);
        EXPECT_EQ(UserDataController::getContinueTicket(), tickets + c.tickets);
        EXPECT_EQ(UserDataController::getMovieUpdate(), 0);
        std::vector<std::string> expected;
        // Taken by value because the placeholders are rewritten. With 3000 gold "setGold G"
        // becomes "setGold 3500", while "updateMoney" ends in neither letter and passes unchanged.
        for (std::string call : c.callsAfterShow) {
            if (call.back() == 'T') {
                call = "setTicket " + std::to_string(tickets + c.tickets);
            } else if (call.back() == 'G') {
                call = "setGold " + std::to_string(500 + c.gold);
            }
            expected.push_back(call);
        }
        EXPECT_EQ(owner.calls, expected);

        // Forgets the calls made on opening, so that the list compared after the tap holds only
        // those made on closing.
        owner.calls.clear();
        const int cancels = playedCount("cancel.mp3");
        ASSERT_TRUE(tapNamed(popup, "okButton"));
        driver.step(5);
        EXPECT_EQ(playedCount("cancel.mp3"), cancels + 1);
        EXPECT_EQ(owner.calls, c.callsAfterClose);
        if (c.mode == MoviePopupLayer::kModeTitleShop) {
            EXPECT_NE(screen<TitleScene>(), nullptr);
        } else if (c.mode == MoviePopupLayer::kModeShortageNotice) {
            EXPECT_EQ(driver.findByType<MoviePopupLayer>(), nullptr) << "squashed and removed";
        } else {
            // The game-over owner removes what it owns; alone, the popup stays open.
            EXPECT_EQ(driver.findByType<MoviePopupLayer>(), popup);
            // Nobody else removes the popup in this mode, and it would otherwise still be open
            // when the next round starts.
            popup->removeFromParent();
        }
        // Lets the popup go while the owner, which is local to this round, still exists.
        driver.step();
    }
}

TEST_F(RetiredPopupsTest, TheGachaOpenerGrantsThreeThousandAndClosesIntoANewGachaMenu) {
    UserDataController::updateMoney(100);
    show(GachaScene::createScene());
    GachaScene* menu = screen<GachaScene>();
    ASSERT_NE(menu, nullptr);
    // Called directly, this is where the menu opens the popup: 100 gold plus the 3000 granted
    // gives the 3100 checked below.
    menu->onSuccessCallback();
    MoviePopupLayer* popup = driver.findByType<MoviePopupLayer>(menu);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getParent(), menu);
    EXPECT_EQ(popup->getMode(), MoviePopupLayer::kModeGacha);
    EXPECT_EQ(UserDataController::getMoney(), 3100);
    EXPECT_EQ(popup->getMessage(),
              engine::TemplateFiller::fill(LocalizedString("STAGE_GET_MESSAGE", ""), {"3000G"}));
    EXPECT_TRUE(hasLabel(popup, popup->getMessage()));

    // The menu's first-visit talk lies above the popup, so the close comes straight from here.
    engine::WeakPtr<GachaScene> old(menu);
    popup->closeMoviePopup();
    driver.step(3);
    // The old menu has been freed and took the popup with it, so neither raw pointer may be used
    // from here on. The scene found next is a new one.
    EXPECT_EQ(old.get(), nullptr);
    EXPECT_NE(screen<GachaScene>(), nullptr);
    // Neither the closing nor the new menu grants the reward a second time.
    EXPECT_EQ(UserDataController::getMoney(), 3100);
}

TEST_F(RetiredPopupsTest, TheShopOpenersGrantTheirRewardInsideTheShopThatOpensThem) {
    struct Case {
        const char* name;
        bool notice;
        bool ticket;
        int gold;
        int tickets;
        int mode;
        std::string reward;
    };
    const std::vector<Case> cases = {
        {"shop ticket", false, true, 0, 1, MoviePopupLayer::kModeTitleShop,
         LocalizedString("CONTINUE_TICKET", "")},
        {"shop gold", false, false, 3000, 0, MoviePopupLayer::kModeTitleShop, "3000G"},
        {"shortage notice", true, false, 3000, 0, MoviePopupLayer::kModeShortageNotice, "3000G"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Scene* scene = emptyScreen();
        // Each round starts again from 100 gold, so what an earlier round granted does not count.
        UserDataController::updateMoney(100);
        const int tickets = UserDataController::getContinueTicket();
        engine::Node* opener = nullptr;
        if (c.notice) {
            auto* notice = PurchaseSelectPopupLayer::create();
            scene->addChild(notice, 100);
            notice->showPopup();
            // The same callback name gives gold here but a ticket in the purchase shop below,
            // where gold has a callback of its own.
            notice->onSuccessCallback();
            opener = notice;
        } else {
            auto* shop = PurchasePopupLayer::create();
            scene->addChild(shop, 100);
            shop->showPopup();
            // The ticket flag matters only in this branch; the notice has a single reward.
            c.ticket ? shop->onSuccessCallback() : shop->onSuccessCallbackG();
            opener = shop;
        }
        MoviePopupLayer* popup = driver.findByType<MoviePopupLayer>(opener);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getParent(), opener);
        EXPECT_EQ(popup->getLocalZOrder(), MoviePopupLayer::kOpenerZ);
        EXPECT_EQ(popup->getMode(), c.mode);
        // The opener is held as a plain node, so a cast across to the delegate interface is needed
        // before the two addresses can be compared.
        EXPECT_EQ(popup->getDelegate(), dynamic_cast<MoviePopupLayerDelegate*>(opener));
        EXPECT_EQ(popup->getMessage(),
                  engine::TemplateFiller::fill(LocalizedString("STAGE_GET_MESSAGE", ""), {c.reward}));
        EXPECT_EQ(UserDataController::getMoney(), 100 + c.gold);
        EXPECT_EQ(UserDataController::getContinueTicket(), tickets + c.tickets);
    }
}

TEST_F(RetiredPopupsTest, TheNoticeModeRestoresTheVolumeSetting) {
    // One setting covers both channels. Music and effects are then set to two other values, so
    // each has to be changed for the checks to pass.
    app.setIsMusic(0.5f);
    audio().setBackgroundMusicVolume(0.1f);
    audio().setEffectsVolume(0.2f);
    RecordingMovieOwner owner;
    MoviePopupLayer* popup = MoviePopupLayer::openOn(emptyScreen(), 3000, 0, "3000G",
                                                     MoviePopupLayer::kModeShortageNotice, &owner);
    popup->closeMoviePopup();
    // The volumes are back as soon as the close is called, before the closing animation has run.
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.5f);
    EXPECT_NE(driver.findByType<MoviePopupLayer>(), nullptr) << "the squash takes a few frames";
    driver.step(5);
    EXPECT_EQ(driver.findByType<MoviePopupLayer>(), nullptr);
}

TEST_F(RetiredPopupsTest, TheOwnerIsToldOfTheEndOnlyWhileItLives) {
    engine::Scene* scene = emptyScreen();
    OwnerNode* owner = OwnerNode::create();
    scene->addChild(owner);
    MoviePopupLayer::openOn(owner, 0, 0, "", MoviePopupLayer::kModeGameOverContinue, owner);
    driver.findByType<MoviePopupLayer>()->removeFromParent();
    driver.step();
    // The opening calls are already in the list, so only the last entry is looked at: the popup
    // reports its end when it goes.
    EXPECT_EQ(owner->calls.back(), "callback");

    // An owner that has gone before its popup is told nothing.
    OwnerNode* gone = OwnerNode::create();
    scene->addChild(gone);
    MoviePopupLayer* orphan =
        MoviePopupLayer::openOn(scene, 0, 0, "", MoviePopupLayer::kModeGameOverContinue, gone);
    // The owner is freed here while its popup stays in the scene, still set up with that owner as
    // its delegate.
    gone->removeFromParent();
    driver.step();
    // No expectation follows. The test passes if the popup goes without touching the freed owner.
    orphan->removeFromParent();
    driver.step();

    // The owner goes first, taking its popup with it: nothing reaches the owner's remains.
    OwnerNode* doomed = OwnerNode::create();
    scene->addChild(doomed);
    MoviePopupLayer::openOn(doomed, 0, 0, "", MoviePopupLayer::kModeGameOverContinue, doomed);
    engine::WeakPtr<MoviePopupLayer> popup(driver.findByType<MoviePopupLayer>(doomed));
    // The recording part is the second base of OwnerNode, so it is destroyed before the node part.
    // A popup released along with the node's children must therefore no longer call it.
    doomed->removeFromParent();
    driver.step();
    EXPECT_EQ(popup.get(), nullptr);
}

// ---- spinner -----------------------------------------------------------------------------------

TEST_F(RetiredPopupsTest, TheSpinnerTurnsItsEightPicturesPopsInAndSwallowsTouches) {
    engine::Scene* scene = emptyScreen();
    int pressed = 0;
    auto* below = engine::Button::create("common_button.png");
    below->setPosition(320.0f, 568.0f);
    UiSupport::onRelease(below, [&pressed] { ++pressed; });
    scene->addChild(below);
    ProgressIndicator* spinner = ProgressIndicator::create();
    scene->addChild(spinner, 100);
    driver.step();
    auto* wheel = dynamic_cast<engine::Sprite*>(driver.findByName("wheel", spinner));
    ASSERT_NE(wheel, nullptr);
    // After its first step the wheel shows picture k for the six frames from 6k on, 48 frames a turn.
    for (int frame = 0; frame < 96; ++frame) {
        // Two full turns are followed: frame 5 still shows picture 0, frame 6 shows 1, frame 47
        // shows 7 and frame 48 is back at 0.
        const int picture = (frame / 6) % 8;
        ASSERT_TRUE(endsWith(fileOf(wheel), "indicator_" + std::to_string(picture) + ".png"))
            << "frame " << frame << " shows " << fileOf(wheel);
        // By this frame the pop-in has ended and the wheel has its full size.
        if (frame == 6) {
            EXPECT_FLOAT_EQ(spinner->getWheelNode()->getScale(), 1.0f);
        }
        driver.step();
    }
    // The tap itself succeeds, but the spinner above takes it, so the counter stays at 0.
    ASSERT_TRUE(driver.tapNode(below));
    EXPECT_EQ(pressed, 0);
    spinner->removeFromParent();
    driver.step();
    // The same tap now reaches the button, which proves that the spinner, not the button's own
    // setup, had stopped it.
    ASSERT_TRUE(driver.tapNode(below));
    EXPECT_EQ(pressed, 1);
}

// ---- gold purchase popup -----------------------------------------------------------------------

TEST_F(RetiredPopupsTest, GoldButtonsShowTheirTitlesAndThePricesTheStoreReported) {
    // An empty price stays empty, without the dashes, so a product with no reported price gets no
    // half-filled line.
    EXPECT_EQ(ChargesPopupLayer::getPriceName(""), "");
    EXPECT_EQ(ChargesPopupLayer::getPriceName("1200 JPY"), "------ 1200 JPY");
    // The unpriced round has to come first: the manager is shared and keeps the reported prices
    // until TearDown destroys it.
    for (bool priced : {false, true}) {
        SCOPED_TRACE(priced ? "after the product list" : "before any product list");
        if (priced) {
            // Entries are separated by semicolons, each with an id and a price. Only products 0
            // and 5 are listed, so the others must still show no price in this round.
            InAppPurchaseManager::getInstance()->onRequestProducts(
                "quimbel_gold_0,1200 JPY;quimbel_gold_5,9800 JPY");
        }
        engine::Scene* scene = emptyScreen();
        ChargesPopupLayer* popup = ChargesPopupLayer::create();
        scene->addChild(popup, 100);
        // A new popup is hidden, and callers have to use showPopup after adding it.
        EXPECT_FALSE(popup->isVisible());
        popup->showPopup();
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(InAppPurchaseManager::getInstance()->getDelegate(), popup);
        for (int k = 0; k < ChargesPopupLayer::kProducts; ++k) {
            auto* button =
                dynamic_cast<engine::Button*>(driver.findByName("goldButton" + std::to_string(k), popup));
            ASSERT_NE(button, nullptr) << k;
            std::string price;
            if (priced && k == 0) {
                price = "------ 1200 JPY";
            } else if (priced && k == 5) {
                price = "------ 9800 JPY";
            }
            const std::string key = "PURCHASE_GOLD_" + std::to_string(k);
            // The line break stays even when there is no price, so an unpriced title ends with an
            // empty second line.
            EXPECT_EQ(button->getTitleText(), std::string(LocalizedString(key.c_str(), "")) + "\n" + price)
                << k;
        }
        // Index 6 is turned away: no button is added under that number.
        popup->setGoldButton(6, 1.0f, 0.0f, engine::Size(10.0f, 10.0f));
        EXPECT_EQ(driver.findByName("goldButton6", popup), nullptr);
    }
}

/// The gold purchase popup on the recording store, whose results come through the main loop.
class GoldPurchaseTest : public RetiredPopupsTest {
protected:
    // Static because it is called while the base is still being constructed. The host services
    // made below get a second copy of the same settings.
    static DeploymentSettings withStore() {
        DeploymentSettings settings = AppServices::testSettings();
        settings.storePluginName = engine::RecordingStorePlugin::kPluginName;
        return settings;
    }
    GoldPurchaseTest() : RetiredPopupsTest(withStore()) {
        // The task function holds a shared handle to the queue, so the queue lives as long as
        // anything can still post to it. Posted results run on a later driver step, not inside the
        // delivery call.
        std::shared_ptr<engine::TaskQueue> queue = engine::Director::getInstance()->getTaskQueueHandle();
        HostServices::setInstance(std::make_unique<HostServices>(
            withStore(), [queue](std::function<void()> task) { queue->post(std::move(task)); }));
    }
    // In this fixture the name means the store plugin, not the key and value store that the debug
    // menu tests reach by the same name.
    static engine::RecordingStorePlugin& store() {
        return HostServices::getInstance()->recordingStorePlugin();
    }
    static void setOnline(bool online) {
        const auto& method = java_methods::kIsNetworkConected;
        HostServices* host = HostServices::getInstance();
        // The handler is found by class, method name and signature together, so all three must be
        // those the network check asks for. It replaces the answer that the settings would give.
        host->desktopBridge().setHandler(host->settings().hostActivityClass, method.name, method.signature,
                                         [online](const auto&) {
                                             return engine::DesktopJavaBridge::Answer{online, ""};
                                         });
    }
    ChargesPopupLayer* openPopup(RecordingChargesOwner* owner) {
        engine::Scene* scene = emptyScreen(); // first: showing it drains the objects made before
        ChargesPopupLayer* popup = ChargesPopupLayer::create();
        // The owner is set before the popup is shown and before any purchase can report to it.
        popup->setDelegate(owner);
        scene->addChild(popup, 100);
        popup->showPopup();
        driver.step();
        return popup;
    }
};

TEST_F(GoldPurchaseTest, APurchaseShowsTheSpinnerUntilTheStoreAnswers) {
    // The purchase asks for the network at the moment of the tap, so the answer has to be in place
    // before then.
    setOnline(true);
    UserDataController::updateMoney(1000);
    RecordingChargesOwner owner;
    ChargesPopupLayer* popup = openPopup(&owner);
    EXPECT_EQ(popup->getGoldLabel()->getString(), "1000");

    const int clicks = playedCount("click.mp3");
    ASSERT_TRUE(tapNamed(popup, "goldButton2"));
    EXPECT_EQ(playedCount("click.mp3"), clicks + 1);
    ASSERT_NE(popup->getProgress(), nullptr);
    EXPECT_EQ(popup->getProgress()->getParent(), popup);
    EXPECT_EQ(popup->getProgress()->getLocalZOrder(), 100);
    ASSERT_EQ(store().payRequests().size(), 1u);
    // The product id ends with the number of the button.
    EXPECT_EQ(store().payRequests().back().at("IAPId"), "quimbel_gold_2");
    // The spinner takes every touch: a second product cannot be bought meanwhile.
    ASSERT_TRUE(tapNamed(popup, "goldButton3"));
    // tapNode reports success for the covered button too, so the unchanged number of requests is
    // the real check.
    EXPECT_EQ(store().payRequests().size(), 1u);

    // Result 0 leads to the grant. The answer carries back the IAPSecKey value of the request it
    // belongs to.
    store().deliverPayResult(0, "quimbel_gold_2",
                             {{"IAPSecKey", store().payRequests().back().at("IAPSecKey")}});
    // The result waits in the task queue until this step; before it the spinner is still up and
    // the money unchanged.
    driver.step();
    EXPECT_EQ(popup->getProgress(), nullptr);
    EXPECT_EQ(driver.findByType<ProgressIndicator>(), nullptr);
    // 1000 at the start plus the 150000 granted for this product.
    EXPECT_EQ(UserDataController::getMoney(), 151000);
    EXPECT_EQ(popup->getGoldLabel()->getString(), "151000");
    EXPECT_EQ(owner.golds, std::vector<int>{151000});

    // With no spinner an answer only refreshes the label.
    popup->dismissProgress();
    // The owner hears the same total again, and nothing more is granted.
    EXPECT_EQ(owner.golds, (std::vector<int>{151000, 151000}));
}

TEST_F(GoldPurchaseTest, OfflineTheErrorDialogShowsAndTheSpinnerGoesInTheSameFrame) {
    setOnline(false);
    RecordingChargesOwner owner;
    ChargesPopupLayer* popup = openPopup(&owner);
    ASSERT_TRUE(tapNamed(popup, "goldButton0"));
    // Checked without a driver step, so the spinner has to be gone by the time the tap returns.
    EXPECT_EQ(popup->getProgress(), nullptr);
    EXPECT_NE(driver.findByType<ComPopupLayer>(popup), nullptr);
    // The purchase stops at the network check and nothing reaches the store.
    EXPECT_TRUE(store().payRequests().empty());
}

TEST_F(GoldPurchaseTest, AResultAfterThePopupHasGoneStillGrantsAndCallsNothing) {
    setOnline(true);
    UserDataController::updateMoney(0);
    RecordingChargesOwner owner;
    ChargesPopupLayer* popup = openPopup(&owner);
    ASSERT_TRUE(tapNamed(popup, "goldButton1"));
    // Copied while the purchase is open, because the answer delivered later has to carry it.
    const std::string payload = store().payRequests().back().at("IAPSecKey");
    popup->removeFromParent();
    driver.step();
    EXPECT_EQ(driver.findByType<ChargesPopupLayer>(), nullptr);
    store().deliverPayResult(0, "quimbel_gold_1", {{"IAPSecKey", payload}});
    driver.step();
    // The grant does not depend on the popup. Any gain will do here, since the exact amount is
    // checked in the first purchase test.
    EXPECT_GT(UserDataController::getMoney(), 0);
    // The owner is still alive, but it was linked only through the popup, so it hears nothing.
    EXPECT_TRUE(owner.golds.empty());
}

TEST_F(RetiredPopupsTest, TheGoldPopupClosesWithTheSquashAndLetsGoOfTheStore) {
    engine::Scene* scene = emptyScreen();
    ChargesPopupLayer* popup = ChargesPopupLayer::create();
    scene->addChild(popup, 100);
    popup->showPopup();
    driver.step();
    ASSERT_TRUE(tapNamed(popup, "closeButton"));
    // The closing animation needs a few frames, so the popup is still present right after the tap.
    EXPECT_NE(driver.findByType<ChargesPopupLayer>(), nullptr);
    driver.step(5);
    EXPECT_EQ(driver.findByType<ChargesPopupLayer>(), nullptr);
    // The popup must clear its registration as it goes, or the manager would pass later results to
    // freed memory.
    EXPECT_EQ(InAppPurchaseManager::getInstance()->getDelegate(), nullptr);
    // A result that arrives later reaches nobody.
    InAppPurchaseManager::getInstance()->onPayResult(0, "", {});
}

// ---- video-reward offers -----------------------------------------------------------------------

template <class Offer>
void checkOffer(RetiredPopupsTest* test, engine::TestDriver& driver, engine::Scene* scene) {
    Offer* offer = Offer::create();
    ASSERT_NE(offer, nullptr);
    scene->addChild(offer);
    offer->show();
    driver.step();
    engine::Node* video = driver.findByName("videoButton", offer);
    ASSERT_NE(video, nullptr);
    // Ten taps must leave this count unchanged: the video button neither plays a sound nor closes
    // the offer.
    const size_t played = engine::AudioEngine::getInstance()->effectsPlayed().size();
    for (int tap = 0; tap < 10; ++tap) {
        ASSERT_TRUE(driver.tapNode(video));
    }
    EXPECT_EQ(engine::AudioEngine::getInstance()->effectsPlayed().size(), played);
    EXPECT_EQ(driver.template findByType<Offer>(), offer);
    ASSERT_TRUE(driver.tapNode(driver.findByName("closeButton", offer)));
    driver.step();
    EXPECT_EQ(driver.template findByType<Offer>(), nullptr);
    (void)test;
}

TEST_F(RetiredPopupsTest, VideoOffersIgnoreTheirVideoButtonAndCloseOnTheCross) {
    checkOffer<BonusPopupLayer>(this, driver, emptyScreen());
    checkOffer<VideoRewardLayer>(this, driver, emptyScreen());
    // One window under two names.
    show(BonusPopupLayer::createScene());
    EXPECT_NE(driver.findByPath("@BonusPopupLayer"), nullptr);
    // The window is shared but the types remain distinct, so looking for one does not find the
    // other.
    EXPECT_EQ(screen<VideoRewardLayer>(), nullptr);
    show(VideoRewardLayer::createScene());
    EXPECT_NE(driver.findByPath("@VideoRewardLayer"), nullptr);
    EXPECT_EQ(screen<BonusPopupLayer>(), nullptr);
    EXPECT_EQ(driver.findByName("videoButton"), nullptr) << "the scene holds the popup unshown";
}

// ---- promotion ---------------------------------------------------------------------------------

TEST_F(RetiredPopupsTest, ThePromotionBannerOpensItsGachaAndTheScreenBeneathStaysUsable) {
    // The kind picks the banner and is handed on to the gacha. Kind 0 uses the file without a
    // number and kind 2 the one ending in _2.
    for (int kind : {0, 2}) {
        SCOPED_TRACE(kind);
        engine::Scene* scene = emptyScreen();
        int pressed = 0;
        auto* beneath = engine::Button::create("common_button.png");
        beneath->setPosition(100.0f, 80.0f);
        UiSupport::onRelease(beneath, [&pressed] { ++pressed; });
        scene->addChild(beneath);
        PromotionPopupLayer* popup = PromotionPopupLayer::create(kind);
        scene->addChild(popup);
        driver.step();
        EXPECT_TRUE(endsWith(fileOf(popup->getBanner()),
                             kind == 0 ? "/promotion_bigbanner.png" : "/promotion_bigbanner_2.png"));
        // Unlike the spinner, this popup lets touches through, so the button below it counts the
        // press.
        ASSERT_TRUE(driver.tapNode(beneath));
        EXPECT_EQ(pressed, 1);

        ASSERT_TRUE(driver.tapNode(popup->getBanner()));
        // The banner changes the scene, which takes effect over the next steps. The popup and the
        // button beneath belong to the old scene and must not be used afterwards.
        driver.step(2);
        GachaScene* gacha = screen<GachaScene>();
        ASSERT_NE(gacha, nullptr);
        EXPECT_EQ(gacha->getKind(), kind);
        EXPECT_EQ(gacha->getParentTypeGacha(), 0);
    }
}

TEST_F(RetiredPopupsTest, ThePromotionCloseButtonRemovesIt) {
    engine::Scene* scene = emptyScreen();
    scene->addChild(PromotionPopupLayer::create(1));
    driver.step();
    ASSERT_TRUE(tapNamed(scene, "closeButton"));
    driver.step();
    EXPECT_EQ(driver.findByType<PromotionPopupLayer>(), nullptr);
    // Closing only removes the popup; the gacha opens from the banner alone.
    EXPECT_EQ(screen<GachaScene>(), nullptr);
}

// ---- lifetime ----------------------------------------------------------------------------------

TEST_F(RetiredPopupsTest, OpeningAndClosingEachPopupAHundredTimesLeavesNothingBehind) {
    const std::vector<std::pair<const char*, std::function<engine::Node*()>>> popups = {
        {"reward", [] { return MoviePopupLayer::create(); }},
        {"gold purchase", [] { return ChargesPopupLayer::create(); }},
        {"spinner", [] { return ProgressIndicator::create(); }},
        {"promotion", [] { return PromotionPopupLayer::create(3); }},
        {"bonus", [] { return BonusPopupLayer::create(); }},
        {"video reward", [] { return VideoRewardLayer::create(); }},
    };
    engine::Scene* scene = emptyScreen();
    for (const auto& [name, make] : popups) {
        SCOPED_TRACE(name);
        long baseline = 0;
        // There are 101 rounds: round 0 fills the caches and the 100 after it are measured.
        for (int round = 0; round <= 100; ++round) {
            if (round == 1) {
                baseline = engine::Ref::liveObjectCount(); // after the pictures are cached
            }
            engine::Node* popup = make();
            ASSERT_NE(popup, nullptr);
            scene->addChild(popup, 100);
            // Each type has its own way of being shown. The spinner and the promotion match none
            // of these branches and work as soon as they are added.
            if (auto* reward = dynamic_cast<MoviePopupLayer*>(popup)) {
                reward->show();
            } else if (auto* shop = dynamic_cast<ChargesPopupLayer*>(popup)) {
                shop->showPopup();
                // Starts a purchase so that the popup is also removed with one begun, including
                // whatever it put up for it.
                shop->buyGold("quimbel_gold_1");
            } else if (auto* offer = dynamic_cast<VideoOfferPopup*>(popup)) {
                offer->show();
            }
            driver.step(2);
            popup->removeFromParent();
            driver.step();
        }
        // The count must match exactly. One object left behind in each round would show up as
        // baseline + 100.
        EXPECT_EQ(engine::Ref::liveObjectCount(), baseline);
    }
}

} // namespace
