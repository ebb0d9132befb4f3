/*
 * Checks the gacha menu against the stored save: a test writes gold, tickets, cleared stages and
 * seen talks, opens the scene, presses nodes found by name, then reads back both the screen and
 * the database. The save has to be ready before openMenu, because the menu picks its message,
 * buttons and talk from it on opening. Rows and talk flags written for one table case are still
 * there for the next, so a case that needs fewer cleared stages empties stage_clear first. launch
 * runs before any save is written.
 */
#include "ShopTestSupport.h"
#include "game/app/TZButton.h"
#include "game/data/SqlOperation.h"
#include "game/scenes/flow/PrepareScene.h"
#include "game/scenes/flow/TitleScene.h"
#include "game/scenes/shop/GachaAnimeScene.h"
#include "game/scenes/shop/GachaScene.h"
#include "game/talk/TalkLayer.h"

#include <string>

namespace {

class GachaMenuTest : public ShopTest {
protected:
    /// A save with `tickets`, `gold`, stages 1..`cleared` of dungeon 1 cleared and the intro talks seen.
    void prepareSave(int tickets, int gold, int cleared, bool talksSeen = true) {
        UserDataController::updateMoney(gold);
        // addGachaTicket takes a change, not a total, so the difference brings the count to
        // exactly `tickets`: with 1 held and 0 wanted it adds -1.
        UserDataController::addGachaTicket(tickets - UserDataController::getGachaTicket());
        clearStages(1, 1, cleared);
        // False only skips the writing; flags stored earlier stay set, which lets a test choose
        // its own mix of seen and unseen talks.
        if (talksSeen) {
            for (int id : {1, 2, 3, 101, 102, 104}) {
                TalkManageController::insertTalkManage(0, id, true);
            }
        }
    }

    GachaScene* openMenu(int kind = 0, bool fromPrepare = false) {
        show(GachaScene::createScene(kind, fromPrepare));
        // One frame passes before the lookup; the result is null when a GachaScene is not what
        // screen finds.
        driver.step();
        return screen<GachaScene>();
    }

    // Null both for a missing node and for one that is not a TZButton, so the tests read null as
    // "this button is not offered".
    TZButton* button(const char* name) { return dynamic_cast<TZButton*>(driver.findByName(name)); }
};

} // namespace

TEST_F(GachaMenuTest, TheSaveDecidesTheMessageAndTheButtons) {
    struct Case {
        int tickets;
        int gold;
        int cleared;
        int kind;
        const char* messageKey;
        bool draw;
        // Width and x are shares of the window width; rows without a draw button leave them 0 and
        // they are not compared.
        float drawWidth;
        float drawX;
        const char* drawTitleKey;
        bool premium;
    };
    // The rows sit on the price limits: 2999 gold buys nothing, 3000 a normal draw, 30000 also the
    // premium one. One ticket replaces both gold offers even with 50000 gold. Three cleared stages
    // keep kind 0 shut, while kind 2 opens with none.
    const Case cases[] = {
        {0, 2999, 4, 0, "GACHA_MESSAGE_SHORTAGE2", false, 0, 0, "", false},
        {0, 3000, 4, 0, "GACHA_MESSAGE_SHORTAGE", true, 0.45f, 0.25f, "GACHA_BUTTON_NORMAL", false},
        {0, 30000, 4, 0, "GACHA_MESSAGE", true, 0.45f, 0.25f, "GACHA_BUTTON_NORMAL", true},
        {1, 50000, 4, 0, "GACHA_MESSAGE_TICKET", true, 0.8f, 0.5f, "GACHA_BUTTON_TICKET", false},
        {0, 50000, 3, 0, "GACHA_MESSAGE_NONE", false, 0, 0, "", false},
        {0, 30000, 0, 2, "GACHA_MESSAGE", true, 0.45f, 0.25f, "GACHA_BUTTON_NORMAL", true},
    };
    launch();
    const engine::Size win = UiSupport::winSize();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tickets << " " << c.gold << " " << c.cleared << " " << c.kind);
        // The fifth row needs three cleared stages after rows with four; a leftover fourth would
        // open the menu.
        SqlOperation::execute(DBType::User, "delete from stage_clear");
        prepareSave(c.tickets, c.gold, c.cleared);
        GachaScene* menu = openMenu(c.kind);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getMessageKey(), c.messageKey);
        TZButton* draw = button("drawButton");
        ASSERT_EQ(draw != nullptr, c.draw);
        if (draw) {
            EXPECT_FLOAT_EQ(draw->getContentSize().width, c.drawWidth * win.width);
            EXPECT_FLOAT_EQ(draw->getPositionX(), c.drawX * win.width);
            EXPECT_FLOAT_EQ(draw->getPositionY(), win.height / 6.0f);
            EXPECT_EQ(draw->getTitleText(), LocalizedString(c.drawTitleKey, ""));
        }
        EXPECT_EQ(button("premiumButton") != nullptr, c.premium);
        EXPECT_NE(button("backButton"), nullptr);
        // Event kinds show the event text directly behind the message in one label, so the kind 2
        // row looks for both joined.
        const std::string message =
            LocalizedString(c.messageKey, "") +
            std::string(c.kind != 0 ? LocalizedString("GACHA_EVENT_MESSAGE", "") : "");
        EXPECT_TRUE(hasLabel(menu, message));
    }
}

// A ticket is spent before gold, a normal draw takes 3000 and a premium one 30000. The ticket row
// keeps 50000 gold in hand, so a second charge in gold would show in the total.
TEST_F(GachaMenuTest, DrawsPayFromTheStoredTotalsOnce) {
    struct Case {
        int tickets;
        int gold;
        const char* buttonName;
        int ticketsAfter;
        int goldAfter;
    };
    const Case cases[] = {
        {1, 50000, "drawButton", 0, 50000},
        {0, 3000, "drawButton", 0, 0},
        {0, 30000, "premiumButton", 0, 0},
    };
    launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        prepareSave(c.tickets, c.gold, 4);
        openMenu();
        TZButton* pressed = button(c.buttonName);
        ASSERT_NE(pressed, nullptr);
        // Two fingers lifted from the button in the same pass charge once.
        const engine::Rect r = driver.worldRect(pressed);
        const engine::Vec2 at(r.midX(), r.midY());
        // Both touches are down before either is lifted, so each of them could count as a press of
        // its own.
        driver.touchesDown({{0, at}, {1, at}});
        driver.touchesUp({{0, at}, {1, at}});
        driver.step();
        EXPECT_NE(screen<GachaAnimeScene>(), nullptr);
        EXPECT_EQ(UserDataController::getGachaTicket(), c.ticketsAfter);
        EXPECT_EQ(UserDataController::getMoney(), c.goldAfter);
    }
}

TEST_F(GachaMenuTest, AStaleTotalIsRefusedAndTheMenuStaysUsable) {
    launch();
    prepareSave(0, 3000, 4);
    GachaScene* menu = openMenu();
    // Changed behind the open menu, which still offers the draw it built for 3000 gold; the press
    // has to go by the stored 2999.
    SqlOperation::execute(DBType::User, "update user_data set money = 2999");
    // With both inventories emptied, a count of 0 after the press proves that the refused draw
    // stored no item.
    SqlOperation::execute(DBType::User, "delete from inventory_arts");
    SqlOperation::execute(DBType::User, "delete from inventory_protector");
    ASSERT_TRUE(driver.tapNode(button("drawButton")));
    EXPECT_EQ(screen<GachaScene>(), menu);
    EXPECT_EQ(UserDataController::getMoney(), 2999);
    EXPECT_EQ(SqlOperation::firstInt(DBType::User, "select count(*) from inventory_arts"), 0);
    EXPECT_EQ(SqlOperation::firstInt(DBType::User, "select count(*) from inventory_protector"), 0);
    // The refusal also brings the label up to date with the stored total.
    EXPECT_TRUE(hasLabel(menu, "     G: 2,999"));
    EXPECT_TRUE(button("drawButton")->isEnabled());
}

TEST_F(GachaMenuTest, SetGoldChangesTheLabelOnlyThroughEitherInterface) {
    launch();
    prepareSave(0, 3000, 4);
    GachaScene* menu = openMenu();
    static_cast<MoviePopupLayerDelegate*>(menu)->setGold(123456);
    EXPECT_TRUE(hasLabel(menu, "     G: 123,456"));
    static_cast<ChargesPopupLayerDelegate*>(menu)->setGold(7);
    EXPECT_TRUE(hasLabel(menu, "     G: 7"));
    // The label says 7, less than a draw costs, yet the draw goes through and takes the stored
    // 3000 down to 0: payment ignores the displayed number.
    ASSERT_TRUE(driver.tapNode(button("drawButton")));
    EXPECT_EQ(UserDataController::getMoney(), 0);
}

TEST_F(GachaMenuTest, TheGateAndTheIntroTalks) {
    launch();
    SqlOperation::execute(DBType::User, "delete from stage_clear");
    EXPECT_FALSE(GachaScene::isGacha(0));
    // Three cleared stages are one short; the fourth opens kind 0.
    clearStages(1, 1, 3);
    EXPECT_FALSE(GachaScene::isGacha(0));
    clearStages(1, 1, 4);
    EXPECT_TRUE(GachaScene::isGacha(0));
    EXPECT_TRUE(GachaScene::isGacha(2));

    SqlOperation::execute(DBType::User, "delete from stage_clear");
    prepareSave(0, 30000, 0, false);
    openMenu();
    TalkLayer* talk = screen<TalkLayer>();
    ASSERT_NE(talk, nullptr);
    EXPECT_FALSE(button("backButton")->isEnabled());
    // The talk ends on taps; the buttons come back 100 ms (6 frames) later.
    for (int taps = 0; screen<TalkLayer>() && taps < 100; ++taps) {
        // The cap of 100 taps keeps a talk that never closes from hanging the test; the assertion
        // after the loop reports it instead.
        driver.tap(engine::Vec2(10.0f, 10.0f));
    }
    ASSERT_EQ(screen<TalkLayer>(), nullptr);
    EXPECT_FALSE(button("backButton")->isEnabled());
    // At 60 frames a second 4 frames are about 67 ms, still inside the delay; 3 more make about
    // 117 ms, just past it.
    driver.step(4);
    EXPECT_FALSE(button("backButton")->isEnabled());
    driver.step(3);
    EXPECT_TRUE(button("backButton")->isEnabled());
    EXPECT_TRUE(TalkManageController::getTalkManage(0, 101));
}

TEST_F(GachaMenuTest, TheBackPathsLeadWhereTheMenuWasOpened) {
    launch();
    prepareSave(0, 3000, 4);
    openMenu(0, true);
    ASSERT_TRUE(driver.tapNode(button("backButton")));
    driver.step();
    EXPECT_NE(screen<PrepareScene>(), nullptr);
    // The first leave replaced the menu, so it is opened again to try the back key from the same
    // origin.
    openMenu(0, true);
    driver.pressBack();
    driver.step();
    EXPECT_NE(screen<PrepareScene>(), nullptr);
    openMenu(0, false);
    driver.pressBack();
    driver.step();
    EXPECT_NE(screen<TitleScene>(), nullptr);
}

TEST_F(GachaMenuTest, TheLateTalkComesOnceFromTheThirdDungeonAndEventKindsAskForTheirOwn) {
    launch();
    struct Case {
        const char* what;
        int dungeonsCleared;
        int kind;
        int expectedTalk; ///< 0: none
    };
    // Row order matters: the second row shows talk 104 and stores it as seen, and the third
    // repeats the same save to prove it stays away.
    const Case cases[] = {
        {"next stage in dungeon 2", 1, 0, 0},
        {"next stage in dungeon 3", 2, 0, 104},
        {"the second visit", 2, 0, 0},
        {"event kind 2", 0, 2, 2},
    };
    // Every intro talk seen but the late one and the event's.
    for (int id : {1, 3, 101, 102}) {
        TalkManageController::insertTalkManage(0, id, true);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SqlOperation::execute(DBType::User, "delete from stage_clear");
        for (int dungeon = 1; dungeon <= c.dungeonsCleared; ++dungeon) {
            clearStages(1, dungeon, StageClearController::kStagesPerDungeon);
        }
        // Passing true for the talks would mark 104 and 2 as seen and hide what is tested. The
        // stage count repeats the loop's value for dungeon 1, or 0 when no dungeon is cleared.
        prepareSave(0, 30000, c.dungeonsCleared == 0 ? 0 : StageClearController::kStagesPerDungeon, false);
        openMenu(c.kind);
        TalkLayer* talk = screen<TalkLayer>();
        ASSERT_EQ(talk != nullptr, c.expectedTalk != 0);
        if (!talk) {
            continue;
        }
        EXPECT_FALSE(button("backButton")->isEnabled());
        for (int taps = 0; screen<TalkLayer>() && taps < 100; ++taps) {
            driver.tap(engine::Vec2(10.0f, 10.0f));
        }
        // This stored flag is what keeps talk 104 from opening in the following row.
        EXPECT_TRUE(TalkManageController::getTalkManage(0, c.expectedTalk));
    }
}

TEST_F(GachaMenuTest, LeavingRightAfterATalkDropsItsPendingTouchReturn) {
    launch();
    SqlOperation::execute(DBType::User, "delete from stage_clear");
    prepareSave(0, 30000, 0, false);
    openMenu();
    ASSERT_NE(screen<TalkLayer>(), nullptr);
    for (int taps = 0; screen<TalkLayer>() && taps < 100; ++taps) {
        driver.tap(engine::Vec2(10.0f, 10.0f));
    }
    // Within the 100 ms the back key leaves; the menu's timer goes with it.
    driver.pressBack();
    // Ten frames are about 167 ms, so a timer that outlived the menu would fire while the title is
    // showing.
    driver.step(10);
    EXPECT_NE(screen<TitleScene>(), nullptr);
    EXPECT_EQ(screen<GachaScene>(), nullptr);
}
