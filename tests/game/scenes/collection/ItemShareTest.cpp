// The share button on the headless renderer, whose captures succeed.
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/HeadlessPlatform.h"
#include "engine/render/ScreenCapture.h"
#include "game/app/AppTestSupport.h"
#include "game/app/GameApplication.h"
#include "game/data/ArtsController.h"
#include "game/data/UserDataController.h"
#include "game/host/HostServices.h"
#include "game/scenes/collection/ItemDetailPopupLayer.h"
#include "game/scenes/flow/PrepareScene.h"
#include "game/talk/TalkTestSupport.h"

#include <gtest/gtest.h>

namespace {

class ItemShareTest : public ::testing::Test {
protected:
    // The order matters: the game data is prepared first, the director is created on the platform,
    // and a scene must be running before any pass.
    void SetUp() override {
        prepareGame(app);
        platform = engine::HeadlessPlatform::create(640, 1136);
        ASSERT_TRUE(platform);
        director = engine::Director::createInstance(*platform);
        scene = engine::Scene::create();
        director->runWithScene(scene);
        ItemDetailPopupLayer::resetShareCropRect();
    }

    void TearDown() override {
        // Waits for capture workers before anything is torn down, then releases the director ahead
        // of the platform it was created on.
        engine::ScreenCapture::waitForWorkers();
        engine::Director::destroyInstance();
        platform.reset();
    }

    // Every pass advances by the same fixed time, so delays don't depend on the machine's speed.
    void step(int passes) {
        for (int i = 0; i < passes; ++i) {
            director->mainLoopPass(engine::Director::kFrameSeconds);
        }
    }

    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Rect r = node->getWorldBoundingBox();
        // Touches the middle of the node in world coordinates: a box at (100, 200) sized 80 by 40
        // is hit at (140, 220).
        const engine::Vec2 centre(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
        director->touchesBegan({{0, centre}});
        director->touchesEnded({{0, centre}});
    }

    /// Runs passes until the capture's completion had its chance.
    void finishCapture() {
        // Each round lets the workers finish, and the next pass can then deliver their result. The
        // loop ends after thirty rounds either way, so the caller has to check the outcome.
        for (int i = 0; i < 30; ++i) {
            step(1);
            engine::ScreenCapture::waitForWorkers();
        }
    }

    // Searches depth first, starting with the root itself, and returns null when nothing matches,
    // which tap() reports.
    static engine::Node* find(engine::Node* root, const std::string& name) {
        if (root->getName() == name) {
            return root;
        }
        for (engine::Node* child : root->getChildren()) {
            if (engine::Node* found = find(child, name)) {
                return found;
            }
        }
        return nullptr;
    }

    size_t posts() { return HostServices::getInstance()->journal().callsTo("postWithImageSize").size(); }

    AppServices services;
    GameApplication app;
    std::unique_ptr<engine::HeadlessPlatform> platform;
    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
};

TEST_F(ItemShareTest, ThePostGoesOutWithTheTextTakenAtTheTapEvenAfterAnEquipReplacedTheScreen) {
    ItemDetailPopupLayer* popup = ItemDetailPopupLayer::create();
    scene->addChild(popup);
    ItemCollectionData item = ArtsController::getItemCollection(1);
    item.isUnacquired = false;
    popup->showPopup(CollectionType::Arts, item, 0, false, false);
    step(10);
    // Text and crop are read now, as the popup is gone by the time the post is checked.
    const std::string message = popup->getShareMessage();
    const engine::Rect crop = ItemDetailPopupLayer::shareCropRect();
    ASSERT_FALSE(message.empty());
    const size_t before = posts();

    tap(find(popup, "shareButton"));
    // A single pass, without waiting for the workers, so the equip tap comes while the share is
    // still under way.
    step(1);
    // The equip replaces the scene, which frees the popup, before the capture completes.
    tap(find(popup, "equipButton"));
    finishCapture();
    EXPECT_EQ(UserDataController::getUserData().outfitArtsId, 1);
    // Exactly one post: neither lost with the popup nor sent twice.
    ASSERT_EQ(posts(), before + 1);
    const engine::HostCall call = HostServices::getInstance()->journal().callsTo("postWithImageSize").back();
    // Guards the reads up to args[5] below.
    ASSERT_GE(call.args.size(), 6u);
    EXPECT_EQ(call.args[0], message);
    EXPECT_NE(call.args[1].find(ItemDetailPopupLayer::kShareFile), std::string::npos);
    // The numbers travel as text; the crop's left edge is argument 2 and its height argument 5.
    EXPECT_FLOAT_EQ(std::stof(call.args[2]), crop.origin.x);
    EXPECT_FLOAT_EQ(std::stof(call.args[5]), crop.size.height);
}

} // namespace
