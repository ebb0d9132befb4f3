#include "ShopTestSupport.h"
#include "game/app/AppConstant.h"
#include "game/scenes/flow/PrepareScene.h"
#include "game/scenes/shop/GachaResultScene.h"
#include "game/scenes/shop/GachaScene.h"

namespace {

class GachaResultTest : public ShopTest {
protected:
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
