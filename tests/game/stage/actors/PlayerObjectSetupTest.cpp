/*
 * Creates heroines from a saved record and checks the stats, scales, pictures and gear they start
 * with, then follows a shared picture sheet until it is released. A test that needs particular
 * values writes the record first and creates its heroine afterwards, since the expectations
 * concern the object made after the write. Walking, attacking, damage and death are started mainly
 * to see what they do to the pictures and the dust.
 */
#include "HeroineTestSupport.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/stage/actors/PlayerObject.h"

#include <string>

namespace {

using PlayerObjectSetupTest = HeroineTest;

TEST_F(PlayerObjectSetupTest, GrowthFollowsTheRecordsLevel) {
    struct Case {
        int level;
        int maxHp, nextExp, levelBonus;
    };
    // The rows fit three formulas: hit points are 10 * (level + 1), next experience is 2 * (level
    // + 1) squared, and the bonus is level / 10 rounded down. Level 10 gives 110, 2 * 121 = 242
    // and 1, while level 19 still has a bonus of 1. Level 0 is accepted and yields 10, 2 and 0.
    const Case cases[] = {{1, 20, 8, 0}, {10, 110, 242, 1}, {19, 200, 800, 1}, {0, 10, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        setRecord("level = " + std::to_string(c.level) + ", exp = 3");
        PlayerObject* heroine = makeHeroine();
        EXPECT_EQ(heroine->getLevel(), c.level);
        EXPECT_EQ(heroine->getMaxHp(), c.maxHp);
        EXPECT_EQ(heroine->getHp(), c.maxHp);
        EXPECT_EQ(heroine->getNextExp(), c.nextExp);
        EXPECT_EQ(heroine->getLevelBonus(), c.levelBonus);
        EXPECT_EQ(heroine->getCurrentExp(), 3);
        // The level bonus is added equally to power and defense, so levels 10 and 19 reach 16 and
        // 21 while levels 0 and 1 stay at 15 and 20.
        EXPECT_EQ(heroine->getPower(), 15 + c.levelBonus);
        EXPECT_EQ(heroine->getDefense(), 20 + c.levelBonus);
    }
}

TEST_F(PlayerObjectSetupTest, ThePreparationScreenDoublesEveryScale) {
    PlayerObject* stage = makeHeroine();
    // Both heroines come from the same record, so the factor of two comes from the scene argument:
    // 2.8 becomes 5.6 for her own sprite and 1.8 becomes 3.6 for pet and dust.
    PlayerObject* preview = makeHeroine(false, {0, 0}, AppConstant::DISPLAY_SCENE_PREPARE);
    EXPECT_FLOAT_EQ(stage->getSprite()->getScale(), 2.8f);
    EXPECT_FLOAT_EQ(stage->getSheep()->getScale(), 1.8f);
    EXPECT_FLOAT_EQ(stage->getDust()->getScale(), 1.8f);
    EXPECT_FLOAT_EQ(stage->getMark()->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(preview->getSprite()->getScale(), 5.6f);
    EXPECT_FLOAT_EQ(preview->getSheep()->getScale(), 3.6f);
    EXPECT_FLOAT_EQ(preview->getDust()->getScale(), 3.6f);
    EXPECT_FLOAT_EQ(preview->getMark()->getScale(), 2.0f);
}

TEST_F(PlayerObjectSetupTest, RecordValuesShapeSkillsSpeedAndLook) {
    // The play speed column is a choice, not a factor: 0 gives 0.65 and 1 gives 1.0. Character 1
    // changes both her picture and the pet's.
    setRecord("world_id = 2, playspeed = 0, character = 1");
    PlayerObject* second = makeHeroine();
    EXPECT_EQ(second->getLeftSkillId(), 1);
    EXPECT_EQ(second->getRightSkillId(), 2);
    EXPECT_EQ(second->getCenterSkillId(), -1) << "no centre button before world 3";
    EXPECT_FLOAT_EQ(second->getfplayspeed(), 0.65f);
    EXPECT_EQ(second->getSprite()->getPictureName(), "player_001_stand_2.png");
    EXPECT_EQ(second->getSheep()->getPictureName().find("butler1.png") != std::string::npos, true)
        << second->getSheep()->getPictureName();

    setRecord("world_id = 3, playspeed = 1, character = 0");
    PlayerObject* first = makeHeroine();
    EXPECT_EQ(first->getCenterSkillId(), 3);
    EXPECT_FLOAT_EQ(first->getfplayspeed(), 1.0f);
    EXPECT_EQ(first->getSprite()->getPictureName(), "player_001_stand.png");
    EXPECT_NE(first->getSheep()->getPictureName().find("sheep1.png"), std::string::npos);
}

TEST_F(PlayerObjectSetupTest, GearIsCopiedAndZeroMultipliersBecomeOne) {
    PlayerObject* clothes = makeHeroine();
    EXPECT_EQ(clothes->getArtsId(), 1);
    EXPECT_EQ(clothes->getArtsName(), "試しの剣");
    EXPECT_EQ(clothes->getAttribute(), 1);
    // A multiplier of 1 leaves a product unchanged, where a 0 would wipe it out.
    EXPECT_FLOAT_EQ(clothes->getSpecificUp(), 1.0f);
    EXPECT_FLOAT_EQ(clothes->getSpecificDefUp(), 1.0f);
    EXPECT_EQ(clothes->getHitRate(), 100);
    EXPECT_EQ(clothes->getCriticalHitRate(), 10);
    EXPECT_EQ(clothes->getProtectorId(), 1);
    EXPECT_EQ(clothes->getProtectorName(), "試しの服");
    EXPECT_EQ(clothes->getEvadeRate(), 60);
    EXPECT_EQ(clothes->getProtectorAttribute(), 3);
    EXPECT_FALSE(clothes->getIsIgnoreWater());
    EXPECT_FLOAT_EQ(clothes->getSpeed(), 0.5f);
    EXPECT_EQ(clothes->getStatus(), PLAYER_STATUS_STOP);
    EXPECT_EQ(clothes->getWarpIndex(), -1);
    EXPECT_EQ(clothes->getMovingWalkwayType(), -1);
    EXPECT_FLOAT_EQ(clothes->getIgnoreStepUpPosY(), -1.0f);

    // This weapon and armour carry multipliers other than 0, so 2.0 and 1.5 must come through
    // untouched. The armour also decides the sheet name, which in turn starts the picture name.
    setRecord("outfit_arts_id = 2, outfit_protector_id = 2");
    PlayerObject* armour = makeHeroine();
    EXPECT_FLOAT_EQ(armour->getSpecificUp(), 2.0f);
    EXPECT_FLOAT_EQ(armour->getSpecificDefUp(), 1.5f);
    EXPECT_EQ(armour->getSpecific(), 1005);
    EXPECT_EQ(armour->getWalkHealing(), 5);
    EXPECT_EQ(armour->getWalkMoney(), 7);
    EXPECT_TRUE(armour->getIsIgnoreWater());
    EXPECT_TRUE(armour->getIsIgnorePoison());
    EXPECT_EQ(armour->getSheetName(), "player_008");
    EXPECT_EQ(armour->getSprite()->getPictureName(), "player_008_stand.png");
}

TEST_F(PlayerObjectSetupTest, MirroredSheIsFollowedOnHerRight) {
    struct Case {
        bool flipX;
        float petX, dustX;
    };
    // Unmirrored she moves by +9, so a pet at -50 and dust at -100 trail behind her. Mirrored, the
    // step becomes -9 and both offsets change sign to stay behind.
    for (const Case& c : {Case{false, -50.0f, -100.0f}, Case{true, 50.0f, 100.0f}}) {
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX);
        PlayerObject* heroine = makeHeroine(c.flipX, {300.0f, 200.0f});
        EXPECT_EQ(heroine->getPosition(), engine::Vec2(300.0f, 200.0f));
        EXPECT_EQ(heroine->getSprite()->getPosition(), engine::Vec2(0.0f, 0.0f));
        EXPECT_EQ(heroine->getSprite()->getAnchorPoint(), engine::Vec2(0.5f, 0.2f));
        EXPECT_EQ(heroine->getSprite()->isFlippedX(), c.flipX);
        EXPECT_EQ(heroine->getSheep()->isFlippedX(), c.flipX);
        EXPECT_EQ(heroine->getDust()->isFlippedX(), !c.flipX);
        EXPECT_EQ(heroine->getMark()->isFlippedX(), !c.flipX);
        EXPECT_EQ(heroine->getSheep()->getPosition(), engine::Vec2(c.petX, 0.0f));
        EXPECT_EQ(heroine->getDust()->getPosition(), engine::Vec2(c.dustX, 0.0f));
        EXPECT_EQ(heroine->getMark()->getPosition(), engine::Vec2(c.petX, 50.0f));
        EXPECT_FALSE(heroine->getMark()->isVisible());
        EXPECT_FLOAT_EQ(heroine->getAddMoveXValue(), c.flipX ? -9.0f : 9.0f);

        driver.step();
        engine::Sprite* weapon = heroine->getArts()->getSprite();
        EXPECT_EQ(weapon->getParent(), heroine->getSprite());
        EXPECT_EQ(weapon->getLocalZOrder(), -1);
        // Mirroring turns 35 degrees into 360 - 35 = 325, the same tilt towards the other side.
        EXPECT_FLOAT_EQ(weapon->getRotation(), c.flipX ? 325.0f : 35.0f);
        // Her weapon is held on the side she faces, whichever way she faces.
        engine::Vec2 grip = heroine->getSprite()->convertToWorldSpace(weapon->getPosition());
        // The AR conversion counts from the anchor, so the zero vector gives her anchor point.
        // Both points must be in world space before their x values can be compared.
        engine::Vec2 body = heroine->getSprite()->convertToWorldSpaceAR({0.0f, 0.0f});
        EXPECT_EQ(grip.x < body.x, c.flipX) << "grip " << grip.x << " body " << body.x;
    }
}

TEST_F(PlayerObjectSetupTest, PetAndDustShowOnlyWhenAsked) {
    // The two trailing flags ask for the pet and refuse the dust. The refusal must outlast
    // startMoveAction and dustOn, which are called below to try to bring the dust back.
    engine::RefPtr<PlayerObject> preview(
        PlayerObject::create(AppConstant::DISPLAY_SCENE_PREPARE, 0, 0, false, {0, 0}, true, false));
    map->addChild(preview.get());
    EXPECT_TRUE(preview->getSheep()->isVisible());
    EXPECT_FALSE(preview->getDust()->isVisible());
    preview->startMoveAction();
    preview->dustOn();
    EXPECT_FALSE(preview->getDust()->isVisible()) << "no dust when the creator hid it";

    PlayerObject* stage = makeHeroine();
    EXPECT_TRUE(stage->getDust()->isVisible());
    EXPECT_TRUE(stage->getSheep()->isVisible());
}

TEST_F(PlayerObjectSetupTest, BadRowsGiveAHeroineThatStillWalks) {
    // No record row: level 0, weapon 0, armour 0.
    runUser("delete from user_data");
    PlayerObject* nobody = makeHeroine();
    ASSERT_NE(nobody, nullptr);
    EXPECT_EQ(nobody->getLevel(), 0);
    EXPECT_EQ(nobody->getMaxHp(), 10);
    EXPECT_EQ(nobody->getArtsId(), 0);
    EXPECT_TRUE(nobody->startMoveAction());
    // Play speed 0 selects 0.65, so one step is 9 * 0.65 = 5.85 rather than no movement at all.
    EXPECT_FLOAT_EQ(nobody->getAddMoveX(false), 9.0f * 0.65f) << "the record's default play speed is 0";

    // An armour whose sheet does not exist and whose pets have no pictures.
    runUser("insert into user_data (level, outfit_arts_id, outfit_protector_id) values (1, 1, 3)");
    PlayerObject* phantom = makeHeroine();
    ASSERT_NE(phantom, nullptr);
    EXPECT_EQ(phantom->getSprite()->getPictureName(), "") << "her picture stays empty";
    EXPECT_EQ(phantom->getSheep()->getTexture(), nullptr) << "an empty pet, not a placeholder";
    EXPECT_TRUE(phantom->startMoveAction());
    // Attack, damage and death would each change the picture. With no frames to find, the name has
    // to stay empty through the following frames instead of falling back to another picture.
    phantom->startAttackAction(300.0f);
    phantom->setDamageImage();
    phantom->startDeadAction();
    driver.step(5);
    EXPECT_EQ(phantom->getSprite()->getPictureName(), "");
}

TEST_F(PlayerObjectSetupTest, ASharedSheetStaysUntilItsLastHeroineGoes) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // Created directly and held in a RefPtr, so the test decides when the last reference goes.
    // Letting a heroine go takes both steps below: removing her from the map and resetting the
    // pointer.
    engine::RefPtr<PlayerObject> first(
        PlayerObject::create(AppConstant::DISPLAY_SCENE_STAGE, 0, 0, false, {0, 0}));
    engine::RefPtr<PlayerObject> second(
        PlayerObject::create(AppConstant::DISPLAY_SCENE_STAGE, 0, 0, false, {0, 0}));
    map->addChild(first.get());
    map->addChild(second.get());
    EXPECT_EQ(PlayerObject::sheetUsers("player_001"), 2);

    first->removeFromParent();
    first.reset();
    driver.step(); // the autorelease pool lets the first one go
    EXPECT_EQ(PlayerObject::sheetUsers("player_001"), 1);

    // Three pictures not shown earlier in this test prove that the remaining heroine still finds
    // her frames in the shared sheet after the other has gone.
    second->startAttackAction(500.0f);
    EXPECT_EQ(second->getSprite()->getPictureName(), "player_001_attack.png");
    second->setDamageImage();
    EXPECT_EQ(second->getSprite()->getPictureName(), "player_001_damage.png");
    second->startDeadAction();
    EXPECT_EQ(second->getSprite()->getPictureName(), "player_001_dead.png");
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded("player_001.plist"));

    second->removeFromParent();
    second.reset();
    driver.step();
    EXPECT_EQ(PlayerObject::sheetUsers("player_001"), 0);
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("player_001.plist"));
    // At a count of 0 the frames and the texture must both go, since a texture left in its cache
    // would hold memory with no heroine using it.
    EXPECT_EQ(frames->findSpriteFrame("player_001_stand.png"), nullptr);
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey("player_001.png"), nullptr);
}

} // namespace
