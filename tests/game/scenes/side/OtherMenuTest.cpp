// The "other" menu and the privacy notice: what each row opens, the way back to the title, and the
// notice's way back to a new menu.
#include "SideTestSupport.h"
#include "game/scenes/flow/TitleScene.h"
#include "game/scenes/side/ManualLayer.h"
#include "game/scenes/side/OtherSelectScene.h"
#include "game/scenes/side/PrivacyPolicyLayer.h"
#include "game/scenes/side/SettingLayer.h"
#include "game/scenes/side/TextEditPopupLayer.h"

#include <functional>

namespace {

class OtherMenuTest : public SideTest {
protected:
    // Every test starts on the menu with one pass already run. A test that loops shows a fresh
    // screen itself for each round.
    void SetUp() override {
        launch();
        show(OtherSelectScene::createScene());
        driver.step();
    }

    // Row names count from 1, so the menu's rows are "row1" to "row8".
    engine::Node* row(int index) { return driver.findByName("row" + std::to_string(index)); }
};

TEST_F(OtherMenuTest, EachRowClicksAndOpensItsScreen) {
    // Row n opens pages[n - 1] for rows 4 to 7, so row 4 must hand over pages[3]. The lambdas
    // below hold this reference, which stays valid as long as the settings object does.
    const auto& pages = HostServices::getInstance()->settings().webPages;
    struct Case {
        int row;
        std::function<bool()> opened;
        // How many "sendEvent" calls the tap may leave in the journal. Only rows 2 and 3 report
        // one.
        size_t buttonEvents;
    };
    const Case cases[] = {
        {1, [this] { return screen<ManualLayer>() && screen<ManualLayer>()->getLocalZOrder() == 900; }, 0},
        {2, [this] { return screen<SettingLayer>() && screen<SettingLayer>()->getLocalZOrder() == 100; }, 1},
        {3, [this] { return screen<PrivacyPolicyLayer>() != nullptr; }, 1},
        {4,
         [&pages] {
             // Comparing the whole list demands exactly one call with exactly one argument, so a
             // second page opened by the same tap would fail too.
             return AppServices::argsOf("showWeb") == std::vector<std::vector<std::string>>{{pages[3]}};
         },
         0},
        {5,
         [&pages] {
             return AppServices::argsOf("showWeb") == std::vector<std::vector<std::string>>{{pages[4]}};
         },
         0},
        {6,
         [&pages] {
             return AppServices::argsOf("showWeb") == std::vector<std::vector<std::string>>{{pages[5]}};
         },
         0},
        {7,
         [&pages] {
             return AppServices::argsOf("showWeb") == std::vector<std::vector<std::string>>{{pages[6]}};
         },
         0},
        {8,
         [this] {
             return screen<TextEditPopupLayer>() && screen<TextEditPopupLayer>()->getLocalZOrder() == 99;
         },
         0},
    };
    for (const Case& c : cases) {
        // Each row gets a new menu, because the row before it may have left a popup or another
        // scene on screen. The journal is cleared only after the menu is up, so that calls made
        // while showing it are not counted for the tap.
        show(OtherSelectScene::createScene());
        driver.step();
        AppServices::journal().clear();
        const size_t before = effects().size();
        tapAt(row(c.row));
        driver.step();
        // Stops the test before effects()[before] could read past the end. That index is the first
        // sound after the tap, so later sounds do not disturb the check.
        ASSERT_GT(effects().size(), before) << c.row;
        EXPECT_EQ(effects()[before], "click.mp3") << c.row;
        EXPECT_TRUE(c.opened()) << c.row;
        const auto events = AppServices::argsOf("sendEvent");
        EXPECT_EQ(events.size(), c.buttonEvents) << c.row;
    }
}

TEST_F(OtherMenuTest, BackKeyAndBackButtonLeaveForTheTitleTakingAPopupAlong) {
    for (bool key : {true, false}) {
        show(OtherSelectScene::createScene());
        driver.step();
        tapAt(row(2));
        driver.step();
        ASSERT_NE(screen<SettingLayer>(), nullptr);
        const size_t before = effects().size();
        // The key is pressed with the popup still open, which shows that the popup leaves together
        // with the menu. The button round takes the popup off by hand first and checks only the
        // way out.
        if (key) {
            driver.pressBack();
        } else {
            screen<SettingLayer>()->removeFromParent();
            tapAt(driver.findByName("backButton"));
        }
        driver.step(2);
        ASSERT_GT(effects().size(), before);
        EXPECT_EQ(effects()[before], "cancel.mp3");
        EXPECT_NE(screen<TitleScene>(), nullptr) << key;
        EXPECT_EQ(screen<SettingLayer>(), nullptr) << key;
    }
}

TEST_F(OtherMenuTest, PrivacyHidesTheBannerAndBothWaysBackGiveANewMenu) {
    for (bool key : {true, false}) {
        // Cleared before the notice is shown, because the call counted below is made while showing
        // it. Without this the second round would also count the first round's call.
        AppServices::journal().clear();
        show(PrivacyPolicyLayer::createScene());
        driver.step();
        EXPECT_EQ(AppServices::argsOf("hideAdView").size(), 1u);
        auto* text = dynamic_cast<engine::Label*>(driver.findByName("policyText"));
        ASSERT_NE(text, nullptr);
        EXPECT_NE(text->getString().find("プライバシーポリシー"), std::string::npos);
        const engine::Size win = driver.director().getWinSize();
        // The anchor is the text's top left corner, so the position puts its top edge 100 below
        // the top of the window and lets it grow downwards. In a window 1136 high that is y =
        // 1036.
        EXPECT_EQ(text->getAnchorPoint(), engine::Vec2(0.0f, 1.0f));
        EXPECT_EQ(text->getPosition(), engine::Vec2(0.0f, win.height - 100.0f));
        const size_t before = effects().size();
        if (key) {
            driver.pressBack();
        } else {
            tapAt(driver.findByName("backButton"));
        }
        // Both ways out must play the cancel sound and end on a menu, though this test never
        // showed one before.
        driver.step(2);
        ASSERT_GT(effects().size(), before);
        EXPECT_EQ(effects()[before], "cancel.mp3");
        EXPECT_NE(screen<OtherSelectScene>(), nullptr) << key;
    }
}

} // namespace
