/*
 * Sets up the real asset pack, a fresh save and a renderer without a window, puts a range of stage
 * actors on one layer and checks the picture that comes out. The fixture's set-up brings up the
 * platform, the director on top of it and then files and sheets, and its tear-down takes them
 * apart with the platform last. The test runs a number of frames, draws the scene, saves it as a
 * PNG and then probes single pixels for the box and for the monster's HP bar. The remaining actors
 * are there to be looked at.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Layer.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/core/ScratchFolder.h"
#include "engine/render/HeadlessPlatform.h"
#include "engine/render/Image.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/app/AssetFolders.h"
#include "game/app/GameApplication.h"
#include "game/data/SqlHelper.h"
#include "game/stage/actors/ActorTestSupport.h"
#include "game/stage/actors/BoardObject.h"
#include "game/stage/actors/BoxObject.h"
#include "game/stage/actors/CompleteBox.h"
#include "game/stage/actors/DoorKeyObject.h"
#include "game/stage/actors/DoorObject.h"
#include "game/stage/actors/HpObject.h"
#include "game/stage/actors/MonsterObject.h"
#include "game/stage/actors/MovingWalkwayObject.h"
#include "game/stage/actors/SimpleGaugeObject.h"
#include "game/stage/actors/SkillObject.h"
#include "game/stage/actors/TrapObject.h"
#include "game/stage/actors/WarpObject.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

/// Draws a handful of actors with the real pictures through the headless renderer and keeps the frame
/// as actors_look.png in the test's build folder, to be looked at.
class ActorsLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetActorServices();
        platform = engine::HeadlessPlatform::create(640, 1136);
        ASSERT_TRUE(platform);
        engine::Director::createInstance(*platform);
        // The search paths must be set before the sheets are loaded, since those are asked for by
        // bare file name.
        useActorFiles(scratch.path());
        SqlHelper::getInstance();
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
        frames->addSpriteFramesWithFile(GameApplication::kCommonSheet);
        frames->addSpriteFramesWithFile("texture_stage_1.plist");
        frames->addSpriteFramesWithFile("monster_stage_1.plist");
    }

    void TearDown() override {
        // The director was created with a reference to the platform, so it goes first and the
        // platform is released last.
        engine::Director::destroyInstance();
        resetActorServices();
        platform.reset();
    }

    ScratchFolder scratch;
    GameApplication app;
    std::unique_ptr<engine::HeadlessPlatform> platform;
};

TEST_F(ActorsLookTest, ActorsDrawWithTheirPicturesOnAStageLayer) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    // This colour comes back in the pixel check below, which takes it as the sign that nothing was
    // drawn over the background.
    scene->addChild(engine::LayerColor::create(engine::Color4B(40, 48, 72, 255)));
    engine::Layer* map = engine::Layer::create();
    scene->addChild(map);
    director->runWithScene(scene);

    BoxObject* box = BoxObject::create(1, 1.5f, 1, BoxObject::kKindWeapon, 156, {80, 900}, 0, 0, false);
    map->addChild(box, 20);
    BoxObject* opened = BoxObject::create(1, 1.5f, 2, BoxObject::kKindSkill, 1, {200, 900}, 0, 0, true);
    map->addChild(opened, 20);
    // Handing the box its own bounding box makes the overlap certain.
    opened->isCollision(opened->getBoxSprite()->getBoundingBox());

    MonsterObject* monster = MonsterObject::create(1.0f, 1.0f, "Normal", 101, {360, 860}, true);
    map->addChild(monster, 35);
    monster->startAttackAction(100.0f);
    monster->hit(map, 4, 0, 100, 100, 0, 0, 1.0f, false, false);

    map->addChild(BoardObject::create(1, {520, 860}), 40);
    // Sets the node's position itself, so the drawing does not rely on what each `create` does
    // with the point it is given.
    auto place = [&](engine::Node* node, engine::Vec2 point) {
        node->setPosition(point);
        map->addChild(node, 10);
    };
    place(TrapObject::create(1, {128, 32}, {40, 700}), {40, 700});
    place(MovingWalkwayObject::create(MOVING_WALKWAY_TYPE_RIGHT, {128, 32}, {240, 700}, false, false),
          {240, 700});
    place(WarpObject::create(1, {32, 32}, {440, 700}), {440, 700});
    place(DoorObject::create({32, 64}, {520, 668}), {520, 668});
    place(DoorKeyObject::create({32, 32}, {580, 684}), {580, 684});

    CompleteBox* completion = CompleteBox::create(COMPLETE_BOX_TYPE_LARGE);
    completion->setPosition(120, 420);
    completion->updateCompRate(0.6f);
    map->addChild(completion);
    SkillObject* skill = SkillObject::create();
    skill->setPosition(420, 460);
    map->addChild(skill);
    skill->setup(false, 1);

    // Lets what was started above, such as the attack and the hit, run for 20 frames before the
    // picture is taken.
    for (int pass = 0; pass < 20; ++pass) {
        director->mainLoopPass(engine::Director::kFrameSeconds);
    }
    director->drawScene();

    engine::Image frame;
    ASSERT_TRUE(director->getRenderer()->readPixels(nullptr, frame.width, frame.height, frame.rgba));
    std::string error;
    // Saved before the pixels are checked, so the picture can be looked at even when one of those
    // checks fails.
    ASSERT_TRUE(engine::ImageCodec::save(frame, FENNARU_ACTOR_LOOK_PNG, 0, error)) << error;

    // The box stands where it was put, over the background.
    engine::Rect boxArea = box->getBoxSprite()->getBoundingBox();
    int x = int(boxArea.midX());
    // Scene y counts up from the bottom and image rows down from the top: in a frame 1136 high, y
    // 900 is row 1136 - 1 - 900 = 235.
    int y = frame.height - 1 - int(boxArea.midY());
    const uint8_t* pixel = frame.pixel(x, y);
    EXPECT_FALSE(pixel[0] == 40 && pixel[1] == 48 && pixel[2] == 72) << "the box is not drawn";

    // The monster's HP bar, 7 of 10 hit points left, is yellow at its filled end.
    ASSERT_NE(monster->getHpGauge(), nullptr);
    // The bar sits inside the gauge, so its box is taken in world coordinates to match the pixels
    // of the frame.
    engine::Rect fill = monster->getHpGauge()->getBar()->getWorldBoundingBox();
    // Probes two pixels inside the right end of the fill, because the edge itself already borders
    // on the unfilled part.
    const uint8_t* bar = frame.pixel(int(fill.maxX() - 2.0f), frame.height - 1 - int(fill.midY()));
    EXPECT_EQ(int(bar[0]), 255);
    EXPECT_EQ(int(bar[1]), 255);
    EXPECT_EQ(int(bar[2]), 0);
}

} // namespace
