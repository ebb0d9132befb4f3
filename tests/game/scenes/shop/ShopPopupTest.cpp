/*
 * Opens the ticket shop in a launched game through simulated taps and compares what it shows with
 * what the save holds. The fixture stores a gold amount, shows the title and taps its shop button,
 * so the popup starts from that amount; the tests then read labels, money and tickets around
 * further taps. The game has to be launched before a shop is opened. Gold is set anew with each
 * opening while tickets carry over, so ticket checks are relative to a count read beforehand.
 */
#include "ShopTestSupport.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "game/data/SqlOperation.h"
#include "game/scenes/flow/TitleScene.h"
#include "game/scenes/shop/PurchasePopupLayer.h"

#include <string>

namespace {

class ShopPopupTest : public ShopTest {
protected:
    /// The title with the shop opened by its shop button, on a save holding `gold`.
    PurchasePopupLayer* openShop(int gold) {
        // Stored before the title and the shop exist, so the shop's labels and its buy button
        // start out from the amount under test.
        UserDataController::updateMoney(gold);
        show(TitleScene::createScene(false));
        driver.step();
        EXPECT_TRUE(driver.tapNode(driver.findByName("shopButton")));
        // Comes back null when no shop is on screen, since a failed EXPECT above does not stop the
        // helper.
        return screen<PurchasePopupLayer>();
    }

    engine::Node* buyButton() { return driver.findByName("buyButton"); }
    std::string shownGold() { return labelText("shopGold"); }
    std::string shownTickets() { return labelText("shopTickets"); }
    std::string labelText(const char* name) {
        // A missing node and a node of another type both end as "(none)", so a comparison fails
        // with readable text instead of following a null pointer.
        auto* label = dynamic_cast<engine::Label*>(driver.findByName(name));
        return label ? label->getString() : "(none)";
    }
    // A missing button counts like an invisible one, so the check holds whether the shop has no
    // button or merely hides it.
    static bool shown(engine::Node* node) { return node && node->isVisible(); }
};

} // namespace

TEST_F(ShopPopupTest, EachBuyChangesThreeThousandGoldIntoOneTicketWhileTheGoldCoversIt) {
    struct Case {
        int gold;
        int buys;
        bool buttonAtFirst;
    };
    // The edges of the 3000 price: 3000 pays for one ticket and leaves 0, 2999 is one short so
    // there is no button from the start, and 9000 pays for three, going down over 6000 and 3000 to
    // 0.
    const Case cases[] = {{3000, 1, true}, {2999, 0, false}, {9000, 3, true}};
    launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        const int ticketsBefore = UserDataController::getContinueTicket();
        PurchasePopupLayer* shop = openShop(c.gold);
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(buyButton() != nullptr, c.buttonAtFirst);
        EXPECT_EQ(shownGold(), std::to_string(c.gold));
        EXPECT_EQ(shownTickets(), std::to_string(ticketsBefore));
        for (int buy = 1; buy <= c.buys; ++buy) {
            SCOPED_TRACE(buy);
            ASSERT_TRUE(shown(buyButton()));
            const size_t effectsBefore = effects().size();
            ASSERT_TRUE(driver.tapNode(buyButton()));
            EXPECT_EQ(effects().size(), effectsBefore + 1);
            EXPECT_EQ(effects().back(), "click.mp3");
            EXPECT_EQ(UserDataController::getMoney(), c.gold - 3000 * buy);
            EXPECT_EQ(UserDataController::getContinueTicket(), ticketsBefore + buy);
            EXPECT_EQ(shownGold(), std::to_string(c.gold - 3000 * buy));
            EXPECT_EQ(shownTickets(), std::to_string(ticketsBefore + buy));
            // With 9000 gold the button has to be up after buys 1 and 2 and gone after buy 3, when
            // nothing is left to pay with.
            EXPECT_EQ(shown(buyButton()), buy < c.buys);
        }
        // A hidden button takes no more purchases.
        driver.tapNode(buyButton());
        EXPECT_EQ(UserDataController::getContinueTicket(), ticketsBefore + c.buys);
    }
}

TEST_F(ShopPopupTest, AGoldTotalLoweredBehindTheShopsBackRefusesTheNextBuy) {
    launch();
    const int tickets = UserDataController::getContinueTicket();
    openShop(6000);
    // Changes the table without telling the open shop, which was built for 6000. The buy has to
    // look at the stored gold again: 2500 is under 3000, so no ticket is added, nothing is
    // deducted, and label and button catch up with the save.
    SqlOperation::execute(DBType::User, "update user_data set money = 2500");
    ASSERT_TRUE(driver.tapNode(buyButton()));
    EXPECT_EQ(UserDataController::getMoney(), 2500);
    EXPECT_EQ(UserDataController::getContinueTicket(), tickets);
    EXPECT_EQ(shownGold(), "2500");
    EXPECT_FALSE(shown(buyButton()));
}

TEST_F(ShopPopupTest, ItSwallowsTouchesAndClosesBySquashingItsWindow) {
    launch();
    UserDataController::updateMoney(3000);
    show(TitleScene::createScene(false));
    driver.step();
    auto* title = screen<TitleScene>();
    ASSERT_NE(title, nullptr);
    // A counting listener on the screen underneath: it sees a tap before the shop opens, none after.
    int reached = 0;
    auto* counter = engine::EventListenerTouchOneByOne::create();
    // Returning false declines the touch, so the listener counts without claiming and the shop
    // button below still gets its tap.
    counter->onTouchBegan = [&reached](engine::Touch*, engine::Event*) {
        ++reached;
        return false;
    };
    // Tied to the title node, the listener ranks by drawing order: the popup above it is offered a
    // touch first and can swallow it.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(counter,
                                                                                                  title);
    const engine::Vec2 empty(20.0f, 300.0f);
    driver.tap(empty);
    ASSERT_EQ(reached, 1);
    ASSERT_TRUE(driver.tapNode(driver.findByName("shopButton")));
    // The tap on the shop button may have been counted too, so the count starts over before the
    // popup is tested.
    reached = 0;
    PurchasePopupLayer* shop = screen<PurchasePopupLayer>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getOpacity(), 230);
    driver.tap(empty);
    EXPECT_EQ(reached, 0);
    EXPECT_EQ(UserDataController::getMoney(), 3000);

    ASSERT_TRUE(driver.tapNode(driver.findByName("shopClose")));
    EXPECT_EQ(effects().back(), "cancel.mp3");
    EXPECT_EQ(screen<PurchasePopupLayer>(), shop) << "the window squashes first";
    runSeconds(0.1);
    EXPECT_EQ(screen<PurchasePopupLayer>(), nullptr);
    EXPECT_EQ(screen<TitleScene>(), title);
    driver.tap(empty);
    EXPECT_EQ(reached, 1) << "the touch guard went with the shop";
}

TEST_F(ShopPopupTest, TheDelegateCallsChangeOnlyTheLabels) {
    launch();
    PurchasePopupLayer* shop = openShop(3000);
    // The casts choose the interface through which the call arrives; both ways have to end at the
    // same gold label.
    static_cast<MoviePopupLayerDelegate*>(shop)->setGold(123);
    EXPECT_EQ(shownGold(), "123");
    static_cast<ChargesPopupLayerDelegate*>(shop)->setGold(456);
    EXPECT_EQ(shownGold(), "456");
    static_cast<MoviePopupLayerDelegate*>(shop)->setTicket(9);
    EXPECT_EQ(shownTickets(), "9");
    // The labels now read 456 and 9, yet the purchase below is judged and paid from the 3000 in
    // the save, which leaves 0.
    EXPECT_EQ(UserDataController::getMoney(), 3000);
    ASSERT_TRUE(driver.tapNode(buyButton()));
    EXPECT_EQ(UserDataController::getMoney(), 0);
}

TEST_F(ShopPopupTest, TheWindowAndTheStatusBoxSitWhereTheTitleExpectsThem) {
    launch();
    openShop(3000);
    const engine::Size win = UiSupport::winSize();
    auto* buy = dynamic_cast<engine::Button*>(buyButton());
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->getTitleText(), LocalizedString("PURCHASE_CONTINUE_MESSAGE"));
    EXPECT_NE(buy->getTitleText().find('\n'), std::string::npos) << "a line break, not a backslash-n";
    EXPECT_FLOAT_EQ(buy->getContentSize().width, 0.65f * win.width);
    // The status box's origin, around which its contents sit, is at (3W/4, 14H/15).
    engine::Node* status = driver.findByName("shopStatus");
    ASSERT_NE(status, nullptr);
    // Converting the node's own (0, 0) gives its place on the screen, whereas its position would
    // be relative to its parent.
    const engine::Vec2 origin = status->convertToWorldSpace(engine::Vec2(0.0f, 0.0f));
    EXPECT_NEAR(origin.x, 0.75f * win.width, 0.01f);
    EXPECT_NEAR(origin.y, 14.0f * win.height / 15.0f, 0.01f);
    const engine::Rect gold = driver.worldRect(driver.findByName("shopGold"));
    EXPECT_NEAR(gold.midY(), origin.y + 25.0f, 1.0f);
}
