/*
 * Renders two running heroines, one facing each way, on a real stage map and saves the frame as a
 * picture, with a coarse pixel check that each was drawn. SetUp prepares the files and an
 * off-screen platform; the test then builds the scene, runs ten passes, draws, reads the pixels
 * back and compares them. The picture is saved before the comparison, so it is there to look at
 * even when a check fails.
 */
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/render/HeadlessPlatform.h"
#include "engine/render/Image.h"
#include "engine/tilemap/TileMapNode.h"
#include "game/app/AppTestSupport.h"
#include "game/app/GameApplication.h"
#include "game/data/SqlHelper.h"
#include "game/stage/actors/PlayerObject.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

/// Draws heroines on a stage map with the off-screen renderer and keeps the picture
/// (FENNARU_HEROINE_LOOK_PNG) for a person to look at.
class PlayerObjectLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        std::vector<std::string> paths = {FENNARU_HEROINE_DB};
        for (const std::string& folder : GameApplication::assetFolders()) {
            paths.push_back(folder);
        }
        // The paths are in place before SqlHelper is first used, with the heroine database ahead
        // of the asset folders in the search.
        files->setSearchPaths(paths);
        app.setPosAdjust(1.0f);
        SqlHelper::getInstance();
        platform = engine::HeadlessPlatform::create(640, 1136);
    }

    void TearDown() override {
        // Order matters: the heroines are let go while the director still exists, and the platform
        // goes last because the director was created on it.
        heroines.clear();
        engine::Director::destroyInstance();
        platform.reset();
    }

    /// The frame's colour at window point (x, y), y up.
    std::vector<uint8_t> pixelAt(const engine::Image& image, int x, int y) const {
        // Image rows run from the top down, so y is turned over: in a frame 1136 high, y = 0 reads
        // row 1135. Alpha is left out of the comparison.
        const uint8_t* p = image.pixel(x, image.height - 1 - y);
        return {p[0], p[1], p[2]};
    }

    AppServices services;
    GameApplication app;
    std::unique_ptr<engine::HeadlessPlatform> platform;
    std::vector<engine::RefPtr<PlayerObject>> heroines;
};

TEST_F(PlayerObjectLookTest, SheRunsWithPetDustAndWeaponFacingEitherWay) {
    ASSERT_TRUE(platform);
    engine::Director* director = engine::Director::createInstance(*platform);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B(40, 40, 64, 255)));
    auto* layer = engine::Layer::create();
    scene->addChild(layer);
    engine::TileMapNode* map = engine::TileMapNode::create("stage1_1.tmx");
    ASSERT_NE(map, nullptr);
    layer->addChild(map);
    director->runWithScene(scene);

    const engine::Vec2 places[] = {{220.0f, 600.0f}, {420.0f, 800.0f}};
    for (int i = 0; i < 2; ++i) {
        engine::RefPtr<PlayerObject> heroine(
            PlayerObject::create(AppConstant::DISPLAY_SCENE_STAGE, 0, 0, i == 1, places[i]));
        map->addChild(heroine.get(), 45);
        heroine->startMoveAction();
        heroine->dustOn();
        heroines.push_back(heroine);
    }
    for (int pass = 0; pass < 10; ++pass) {
        director->mainLoopPass(engine::Director::kFrameSeconds);
    }
    director->drawScene();

    engine::Image frame;
    ASSERT_TRUE(director->getRenderer()->readPixels(nullptr, frame.width, frame.height, frame.rgba));
    std::string error;
    ASSERT_TRUE(engine::ImageCodec::save(frame, FENNARU_HEROINE_LOOK_PNG, 0, error)) << error;

    // Her body covers the point just above her feet; the pet trails behind her.
    for (const engine::RefPtr<PlayerObject>& heroine : heroines) {
        // Both points start in node space and become window points. The second lies 200 above her
        // origin, where the background is expected, so equal colours would mean that her body was
        // not drawn.
        engine::Vec2 body = heroine->getSprite()->convertToWorldSpace({16.0f, 16.0f});
        engine::Vec2 background = heroine->convertToWorldSpace({0.0f, 200.0f});
        EXPECT_NE(pixelAt(frame, int(body.x), int(body.y)),
                  pixelAt(frame, int(background.x), int(background.y)));
    }
}

} // namespace
