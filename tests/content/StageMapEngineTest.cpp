// The built stage maps through the engine's own reader and map node, as the stage will load them.
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/render/HeadlessPlatform.h"
#include "engine/render/TextureCache.h"
#include "engine/tilemap/TileMapNode.h"
#include "engine/tilemap/TmxReader.h"
#include "game/app/AssetFolders.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Loads the built stage maps from the real asset folder, once through the map reader alone and
// once as a drawn frame. SetUp fills the file lookup with the asset root and the game's folders,
// so the tests can ask for maps and pictures by bare file name. The test that draws also fills
// platform_, which TearDown releases between the singletons that depend on it and the file lookup.
class StageMapEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setAssetRoot(FENNARU_TEST_ASSET_DIR);
        for (const char* folder : kAssetFolders) {
            files->addSearchPath(folder);
        }
    }
    // The order matters: the director was created on *platform_, so it goes while the platform
    // still exists. In a test that never made a platform the reset does nothing.
    void TearDown() override {
        engine::TextureCache::destroyInstance();
        engine::Director::destroyInstance();
        platform_.reset();
        engine::FileUtils::destroyInstance();
    }

    // Keeps the file name and drops the folder, so loading a result also exercises the search
    // paths. The order is whatever the file system gives, and a missing MapChip folder throws
    // instead of returning an empty list.
    static std::vector<std::string> stageMapNames() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(
                 std::string(FENNARU_TEST_ASSET_DIR) + "/MapChip")) {
            if (entry.path().extension() == ".tmx") {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    std::unique_ptr<engine::HeadlessPlatform> platform_;
};

TEST_F(StageMapEngineTest, EveryStageMapLoadsWithTheLayersAndGroupsTheStageReads) {
    std::vector<std::string> names = stageMapNames();
    // Without this floor an empty or half-built folder would let the loop below pass with little
    // or nothing checked.
    ASSERT_GE(names.size(), 36u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        auto map = engine::TmxReader::load(name);
        // Fatal because the checks below dereference map; the maps after a refused one are then
        // not visited.
        ASSERT_TRUE(map) << "the engine's reader refused the map";
        for (const char* layer : {"Collision", "Steps", "Foreground", "Exit", "Road"}) {
            EXPECT_NE(map->getLayer(layer), nullptr) << layer;
        }
        for (const char* group : {"Player", "set_Box", "set_Monster", "set_Board"}) {
            EXPECT_NE(map->getObjectGroup(group), nullptr) << group;
        }
    }
}

TEST_F(StageMapEngineTest, AStageMapDrawsItsTilesFromItsTilesetPicture) {
    platform_ = engine::HeadlessPlatform::create(640, 1136);
    ASSERT_TRUE(platform_);
    engine::Director* director = engine::Director::createInstance(*platform_);
    engine::Scene* scene = engine::Scene::create();
    engine::TileMapNode* map = engine::TileMapNode::create("stage1_1.tmx");
    ASSERT_NE(map, nullptr);
    scene->addChild(map);
    // The scene has to be running and have had one pass before the draw, otherwise there would be
    // no finished frame to read back.
    director->runWithScene(scene);
    director->mainLoopPass(engine::Director::kFrameSeconds);
    director->drawScene();

    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(director->getRenderer()->readPixels(nullptr, width, height, rgba));
    size_t lit = 0;
    // Four bytes a pixel. Alpha is left out, so an opaque black pixel counts as unlit.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        lit += (rgba[i] | rgba[i + 1] | rgba[i + 2]) != 0 ? 1 : 0;
    }
    // For a 640 x 1136 frame this is 727040 / 20, so more than 36352 pixels must be lit. An empty
    // buffer fails too, as 0 is not greater than 0.
    EXPECT_GT(lit, rgba.size() / 4 / 20) << "less than 5 % of the frame shows tiles";
}

} // namespace
