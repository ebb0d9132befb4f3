// The sprite picture swaps, the physics-bound sprite and the push manager.
#include "UtilityTestSupport.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "game/scenes/retired/PhysicsSprite.h"
#include "game/scenes/retired/PushManager.h"
#include "game/scenes/retired/TZSpriteUtils.h"

namespace {

// The fixture's search path is the scratch folder alone, so the pictures written here are found by
// bare name. The two differ in size, which lets a swap show up in the sprite's texture rectangle.
class SmallUtilitiesTest : public UtilityTest {
protected:
    SmallUtilitiesTest() {
        engine::FileUtils::getInstance()->setSearchPaths({services.scratch.path()});
        writePicture("wide.png", 100, 60);
        writePicture("small.png", 10, 10);
    }
};

} // namespace

TEST_F(SmallUtilitiesTest, ASwappedPictureShowsWholeOrScaledBack) {
    struct Case {
        float scaleX, scaleY;
        engine::Rect byTexture;
    };
    // The asked-for rectangle is the picture's size divided by the scale. At scale 2, 100 by 60
    // becomes 50 by 30; at 0.5 by 4 it becomes 200 by 15, of which 100 by 15 can be shown.
    for (const Case& c : {Case{2.0f, 2.0f, {0, 0, 50, 30}}, Case{1.0f, 1.0f, {0, 0, 100, 60}},
                          Case{0.5f, 4.0f, {0, 0, 200, 15}}}) {
        SCOPED_TRACE(c.scaleX);
        engine::Sprite* sprite = engine::Sprite::create("small.png");
        sprite->setScale(c.scaleX, c.scaleY);
        scene->addChild(sprite);

        engine::Texture* wide = engine::TextureCache::getInstance()->addImage("wide.png");
        TZSpriteUtils::replaceTexture(sprite, wide);
        EXPECT_EQ(sprite->getTexture(), wide);
        const engine::Rect shown = sprite->getTextureRect();
        // Past the texture's edge the engine clamps; the asked-for rectangle is what fits inside.
        EXPECT_EQ(shown.origin, engine::Vec2(0, 0));
        EXPECT_FLOAT_EQ(shown.size.width, std::min(c.byTexture.size.width, 100.0f));
        EXPECT_FLOAT_EQ(shown.size.height, std::min(c.byTexture.size.height, 60.0f));

        // Going through the small picture first forces a real change, so the full 100 by 60
        // rectangle cannot be left over from the earlier swap.
        TZSpriteUtils::replaceImage(sprite, "small.png");
        TZSpriteUtils::replaceImage(sprite, "wide.png");
        EXPECT_EQ(sprite->getTexture(), wide) << "the cached texture";
        EXPECT_EQ(sprite->getTextureRect(), (engine::Rect{0, 0, 100, 60})) << "whole, whatever the scale";
    }
    driver.step();
    // A null sprite must be ignored by both swaps; the test passes here simply by not crashing.
    TZSpriteUtils::replaceImage(nullptr, "wide.png");
    TZSpriteUtils::replaceTexture(nullptr, nullptr);
}

TEST_F(SmallUtilitiesTest, APhysicsSpriteHoldsItsBodyWithoutOwningIt) {
    PhysicsSprite* sprite = PhysicsSprite::create("wide.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getPhysicsBody(), nullptr);
    EXPECT_TRUE(sprite->isDirty());
    EXPECT_EQ(sprite->getContentSize(), (engine::Size{100, 60}));
    // Any address will do: the sprite never touches the body, not even when it is destroyed.
    alignas(16) static unsigned char body[64];
    // The buffer is static, so the address stays valid for as long as the sprite can hold it.
    sprite->setPhysicsBody(reinterpret_cast<b2Body*>(body));
    EXPECT_EQ(sprite->getPhysicsBody(), reinterpret_cast<b2Body*>(body));
    scene->addChild(sprite);
    driver.step();
    // Removal drops the scene's hold on the sprite, and the pass after it runs with the body still
    // set.
    sprite->removeFromParent();
    driver.step();
}

TEST_F(SmallUtilitiesTest, ThePushManagerIsOneInstanceThatDoesNothing) {
    PushManager* manager = PushManager::getInstance();
    ASSERT_NE(manager, nullptr);
    // Both calls must return the same pointer, so callers never hold separate managers.
    EXPECT_EQ(PushManager::getInstance(), manager);
    manager->setup();
}
