/*
 * Opens the gacha result screen with chosen values and checks what it shows, which sounds it plays
 * and how it is left. Leaving leads back to the gacha menu, once per visit, however many touches
 * ask for it. Sounds are read from the growing list in effects, so tests about leaving count from
 * a mark taken after the screen has opened and its jingle has played.
 */
#include "ShopTestSupport.h"
#include "game/app/AppConstant.h"
#include "game/scenes/flow/PrepareScene.h"
#include "game/scenes/shop/GachaResultScene.h"
#include "game/scenes/shop/GachaScene.h"
#include "game/talk/TalkLayer.h"

namespace {

class GachaResultTest : public ShopTest {
protected:
    // Takes rarity before itemKind, while createScene wants itemKind first; swapping them compiles
    // without complaint, as both are int. The false is the duplicate flag, so no duplicate talk is
    // asked for here.
    GachaResultScene* openResult(int rarity, int itemKind, int itemId, int parent = 0, int gachaKind = 0) {
        show(GachaResultScene::createScene("【x】\n", "", "", itemKind, rarity, parent, false, itemId,
                                           gachaKind));
        driver.step();
        return screen<GachaResultScene>();
    }
};

} // namespace

TEST_F(GachaResultTest, TheRarityDecidesJingleBackgroundAndColour) {
    struct Case {
        int rarity;
        int itemKind;
        int itemId;
        const char* jingle;
        const char* background;
        float scale;
        engine::Color3B colour;
    };
    // Rarity 6, 5 and 2 pick jingles 3, 2 and 1. The background normally carries the rarity in its
    // name, but item 302 of kind 2 has its own, and its picture is scaled by 15 instead of 11.25.
    const Case cases[] = {
        {6, 1, 1, "gacha_jingle_3.mp3", "gacha_back_6.png", 11.25f, {255, 165, 0}},
        {5, 2, 302, "gacha_jingle_2.mp3", "gacha_back_zobb.png", 15.0f, {255, 0, 0}},
        {2, 1, 1, "gacha_jingle_1.mp3", "gacha_back_2.png", 11.25f, {0, 0, 0}},
    };
    launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rarity);
        GachaResultScene* result = openResult(c.rarity, c.itemKind, c.itemId);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(effects().back(), c.jingle);
        auto* background = dynamic_cast<engine::Sprite*>(driver.findByName("background", result));
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(baseName(background->getPictureName()), c.background);
        auto* picture = driver.findByName("itemPicture", result);
        ASSERT_NE(picture, nullptr);
        EXPECT_FLOAT_EQ(picture->getScaleX(), c.scale);
        auto* rarity = driver.findByName("rarityLabel", result);
        ASSERT_NE(rarity, nullptr);
        EXPECT_EQ(rarity->getColor().r, c.colour.r);
        EXPECT_EQ(rarity->getColor().g, c.colour.g);
        EXPECT_EQ(rarity->getColor().b, c.colour.b);
    }
}

TEST_F(GachaResultTest, LeavingHappensOnceAndReturnsToTheMenuOfTheSameKindAndParent) {
    launch();
    // Parent 1 and gacha kind 3 differ from the defaults of 0, so a menu that lost either value on
    // the way back would fail below.
    openResult(3, 1, 1, 1, 3);
    const size_t before = effects().size();
    // Two fingers in one pass: one leave, one sound, one menu.
    driver.touchesDown({{0, engine::Vec2(100.0f, 100.0f)}, {1, engine::Vec2(200.0f, 200.0f)}});
    driver.touchesUp({{0, engine::Vec2(100.0f, 100.0f)}, {1, engine::Vec2(200.0f, 200.0f)}});
    driver.step();
    ASSERT_EQ(effects().size() - before, 1u);
    EXPECT_EQ(effects().back(), "cancel.mp3");
    GachaScene* menu = screen<GachaScene>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getKind(), 3);
    EXPECT_EQ(menu->getParentTypeGacha(), 1);
}

TEST_F(GachaResultTest, AFirstDuplicateOpensItsTalkAndTouchesComeBackAfterIt) {
    launch();
    for (bool firstTime : {true, false}) {
        SCOPED_TRACE(firstTime);
        // Calls createScene directly because the duplicate flag has to be true, which openResult
        // does not allow. The second pass finds the talk flag stored by the first and must open no
        // talk.
        show(GachaResultScene::createScene("【x】\n", "", "", 1, 3, 0, true, 1, 0));
        driver.step();
        GachaResultScene* result = screen<GachaResultScene>();
        ASSERT_NE(result, nullptr);
        TalkLayer* talk = screen<TalkLayer>();
        ASSERT_EQ(talk != nullptr, firstTime);
        if (firstTime) {
            // Without the listener, the taps that page through the talk cannot also leave the
            // result.
            EXPECT_FALSE(result->hasLeaveListener());
            for (int taps = 0; screen<TalkLayer>() && taps < 100; ++taps) {
                driver.tap(engine::Vec2(10.0f, 10.0f));
            }
            ASSERT_EQ(screen<TalkLayer>(), nullptr);
            ASSERT_EQ(screen<GachaResultScene>(), result) << "a tap during the talk does not leave";
            EXPECT_TRUE(TalkManageController::getTalkManage(0, GachaResultScene::kDuplicateTalkId));
            driver.tap(engine::Vec2(300.0f, 300.0f));
            ASSERT_EQ(screen<GachaResultScene>(), result) << "nor one within the 100 ms";
            // Six frames at 60 a second make up the 100 ms, after which the next tap leaves. The
            // second pass has no talk to wait for and leaves at once.
            driver.step(6);
        }
        driver.tap(engine::Vec2(300.0f, 300.0f));
        EXPECT_NE(screen<GachaScene>(), nullptr);
    }
}

TEST_F(GachaResultTest, TheBackButtonLeavesOnceWithOneSound) {
    launch();
    openResult(4, 2, 5);
    // Counted after opening, so the jingle is left out and the difference is the leave sound
    // alone.
    const size_t before = effects().size();
    // A tap on the back button: the picture's began leaves, the button's own ended does nothing.
    ASSERT_TRUE(driver.tapNode(driver.findByName("backButton")));
    driver.step();
    EXPECT_EQ(effects().size() - before, 1u);
    EXPECT_NE(screen<GachaScene>(), nullptr);
}
