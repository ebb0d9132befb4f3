// The number and code entry: what each typed text changes, and the code's gold granted only for a
// sane amount, once per popup, and never after the popup is gone.
#include "SideTestSupport.h"
#include "engine/core/Scene.h"
#include "game/app/TZMathUtils.h"
#include "game/scenes/side/OtherSelectScene.h"
#include "game/scenes/side/TextEditPopupLayer.h"

#include <climits>

namespace {

// The address contains the code the tests type, and the prepared answers are registered for it
// alone. A grant therefore also shows that the typed code reached the request.
constexpr const char* kCodeUrl = "https://example.invalid/quimbel/ABC123.html";

class TextEditPopupTest : public SideTest {
protected:
    void SetUp() override {
        launch();
        show(engine::Scene::create());
        driver.step();
    }

    // Adds the popup to whatever scene is running, without the menu. The popup may remove itself
    // later, so the returned pointer is good only while isOpen is true.
    TextEditPopupLayer* open(TextEditPopupType type) {
        TextEditPopupLayer* popup = TextEditPopupLayer::create(type);
        driver.runningScene()->addChild(popup, 99);
        driver.step();
        return popup;
    }

    bool isOpen() { return screen<TextEditPopupLayer>() != nullptr; }
};

TEST_F(TextEditPopupTest, LevelAndGoldEntriesFollowTheirRules) {
    struct Case {
        TextEditPopupType type;
        const char* text;
        int level;
        int money;
        bool open;
    };
    const int level = UserDataController::getLevel();
    const int money = UserDataController::getMoney();
    // A refused text changes nothing and leaves the popup open; an accepted one stores the value
    // and closes it. Reading stops at the first character that is no digit, so "12abc" gives 12
    // and "abc" gives 0. A level of 0 is refused while 0 gold is accepted, and so is neither an
    // empty text nor a number too large for an int.
    const Case cases[] = {
        {TextEditPopupLevel, "0", level, money, true},
        {TextEditPopupLevel, "-3", level, money, true},
        {TextEditPopupLevel, "12abc", 12, money, false},
        {TextEditPopupLevel, "9999", 9999, money, false},
        {TextEditPopupMoney, "", level, money, true},
        {TextEditPopupMoney, "abc", level, 0, false},
        {TextEditPopupMoney, "99999999999", level, money, true},
        {TextEditPopupMoney, "007", level, 7, false},
        {TextEditPopupMoney, "+5", level, 5, false},
        {TextEditPopupMoney, "0", level, 0, false},
    };
    for (const Case& c : cases) {
        // Puts level and gold back for each case, since an accepted entry before it has changed
        // them.
        UserDataController::updateLevelWithExp(level, TZMathUtils::getNextExp(level));
        UserDataController::updateMoney(money);
        TextEditPopupLayer* popup = open(c.type);
        popup->updateValue(c.text);
        driver.step();
        EXPECT_EQ(UserDataController::getLevel(), c.level) << c.text;
        EXPECT_EQ(UserDataController::getMoney(), c.money) << c.text;
        EXPECT_EQ(isOpen(), c.open) << c.text;
        // The pointer is used only when the popup is still open, because an accepted entry has
        // already removed it.
        if (isOpen()) {
            popup->removeFromParent();
            driver.step();
        }
    }
}

TEST_F(TextEditPopupTest, ACodeGrantsOnlyASaneAmountAndAlwaysCloses) {
    struct Case {
        const char* body;
        int before;
        int after;
    };
    // The largest amount granted here is 999999999; one more is refused, as are zero and negative
    // amounts. The last case starts 10 below INT_MAX, where adding 5000 must stop at INT_MAX
    // instead of overflowing.
    const Case cases[] = {
        {"5000", 100, 5100},
        {"0", 100, 100},
        {"-500", 100, 100},
        {"2147483647", 100, 100},
        {"1000000000", 100, 100},
        {"999999999", 0, 999999999},
        {"5000", INT_MAX - 10, INT_MAX},
    };
    for (const Case& c : cases) {
        UserDataController::updateMoney(c.before);
        http->respond(kCodeUrl, 200, c.body);
        TextEditPopupLayer* popup = open(Compensation);
        popup->updateValue("ABC123");
        // Checked before the next step, when the answer has not been handled yet. The popup closes
        // afterwards even if the amount was refused.
        EXPECT_TRUE(isOpen()) << "waits for the reply: " << c.body;
        driver.step(3);
        EXPECT_EQ(UserDataController::getMoney(), c.after) << c.body;
        EXPECT_FALSE(isOpen()) << c.body;
    }
}

TEST_F(TextEditPopupTest, TwoConfirmsBeforeTheAnswerGrantOnce) {
    UserDataController::updateMoney(0);
    http->hold(kCodeUrl, 200, "5000");
    TextEditPopupLayer* popup = open(Compensation);
    popup->updateValue("ABC123");
    popup->updateValue("ABC123");
    // A result of 2 shows that both confirms sent a request and both were answered, so the single
    // grant is decided when the answers arrive. Two grants would give 10000.
    EXPECT_EQ(http->release(kCodeUrl), 2);
    driver.step(3);
    EXPECT_EQ(UserDataController::getMoney(), 5000);
}

TEST_F(TextEditPopupTest, NoGrantAfterTheCloseButtonOrAfterTheMenuIsLeft) {
    for (bool viaMenu : {false, true}) {
        UserDataController::updateMoney(0);
        http->hold(kCodeUrl, 200, "5000");
        // One round leaves the whole menu with the back key while the popup is open; the other
        // closes just the popup with its own button.
        if (viaMenu) {
            show(OtherSelectScene::createScene());
            driver.step();
            tapAt(driver.findByName("row8"));
            driver.step();
            ASSERT_TRUE(isOpen());
            screen<TextEditPopupLayer>()->updateValue("ABC123");
            driver.pressBack();
        } else {
            TextEditPopupLayer* popup = open(Compensation);
            popup->updateValue("ABC123");
            tapAt(popup->getChildByName("panel")->getChildByName("closeButton"));
        }
        driver.step(10);
        EXPECT_FALSE(isOpen()) << viaMenu;
        // A result of 1 proves that a request was still waiting when the popup went. Without this
        // check, the gold could stay at 0 merely because nothing had been asked for.
        EXPECT_EQ(http->release(kCodeUrl), 1);
        driver.step(3);
        EXPECT_EQ(UserDataController::getMoney(), 0) << viaMenu;
        show(engine::Scene::create());
        driver.step();
    }
}

} // namespace
