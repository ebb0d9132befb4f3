#include "engine/tilemap/TileMapNode.h"

#include "engine/core/Scene.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/TestDriver.h"
#include "engine/tilemap/TmxTestSupport.h"

#include <gtest/gtest.h>
#include <limits>
#include <memory>

using namespace engine;

namespace {

class TileMapNodeTest : public ::testing::Test {
protected:
    void SetUp() override { tmxtest::useFixtureFiles(); }
    void TearDown() override {
        TextureCache::destroyInstance();
        FileUtils::destroyInstance();
    }

    void show(Node* node) {
        Scene* scene = Scene::create();
        scene->addChild(node);
        driver->runScene(scene);
    }
    /// Draw calls of one frame drawn now.
    const std::vector<RecordingRenderer::DrawCall>& drawFrame() {
        driver->director().drawScene();
        return driver->renderer().drawCalls();
    }

    std::unique_ptr<TestDriver> driver = std::make_unique<TestDriver>();
};

TEST_F(TileMapNodeTest, LayersAreChildrenAtFileOrderDepths) {
    TileMapNode* map = TileMapNode::create("encoding_zlib.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getContentSize(), Size(96, 64));
    ASSERT_NE(map->getLayer("Road"), nullptr);
    EXPECT_EQ(map->getLayer("Road")->getLocalZOrder(), 0);
    EXPECT_EQ(map->getLayer("Steps")->getLocalZOrder(), 1);
    EXPECT_EQ(map->getLayer("OverTrap")->getLocalZOrder(), 2) << "the invisible layer is not counted";
    EXPECT_EQ(map->getLayer("Hidden"), nullptr);

    map->getLayer("OverTrap")->setLocalZOrder(51);
    ASSERT_NE(map->getLayer("OverTrap"), nullptr) << "found by name whatever its z";
    EXPECT_EQ(map->getLayer("OverTrap")->getLocalZOrder(), 51);
    EXPECT_EQ(map->getChildren().back(), map->getLayer("OverTrap"));
}

TEST_F(TileMapNodeTest, HiddenDataLayersStillAnswerQueries) {
    TileMapNode* map = TileMapNode::create("encoding_csv.tmx");
    ASSERT_NE(map, nullptr);
    TileLayerNode* steps = map->getLayer("Steps");
    steps->setVisible(false);
    EXPECT_EQ(steps->getTileGIDAt(2, 0), 2u);
    EXPECT_TRUE(steps->hasTileAt(2, 0));
    EXPECT_FALSE(steps->hasTileAt(2, -1)) << "the tile above the top row";
    EXPECT_EQ(map->getPropertiesForGID(steps->getTileGIDAt(2, 0)).getInt("type"), 1);
    EXPECT_TRUE(map->getPropertiesForGID(0).empty());
    EXPECT_EQ(map->getLayer("Road")->getTileFlagsAt(1, 1), TmxGidFlags::kFlipHorizontal);
    EXPECT_EQ(map->getObjectGroup("Player")->getObject("Player")->getFloat("x"), 32.0f);
    EXPECT_EQ(map->getObjectGroup("nothing"), nullptr);
}

TEST_F(TileMapNodeTest, DrawsOneBatchPerTilesetWithFlipsAndOpacity) {
    TileMapNode* map = TileMapNode::create("encoding_csv.tmx");
    ASSERT_NE(map, nullptr);
    map->getLayer("Steps")->setVisible(false);
    show(map);
    const auto& calls = drawFrame();
    ASSERT_EQ(calls.size(), 2u) << "one batch for Road (ground), one for OverTrap (water)";
    const auto& road = calls[0];
    EXPECT_EQ(road.vertices.size(), 5u * 6u);
    // The fourth drawn tile is (1, 1): gid 2 (source x 32..64 of 64) flipped horizontally, so its
    // top-left corner samples the right edge.
    const Vertex& flippedTopLeft = road.vertices[3 * 6];
    EXPECT_EQ(flippedTopLeft.position, Vec2(32, 32));
    EXPECT_FLOAT_EQ(flippedTopLeft.texCoord.x, 1.0f);
    EXPECT_FLOAT_EQ(flippedTopLeft.texCoord.y, 0.0f);
    const Vertex& plainTopLeft = road.vertices[1 * 6]; // (1, 0): gid 2 unflipped
    EXPECT_FLOAT_EQ(plainTopLeft.texCoord.x, 0.5f);

    // OverTrap is drawn at half opacity; its (0, 1) tile is diagonal + vertical: the display's
    // top-left corner samples the source's top-right (vertical flip, then the axes swap).
    const auto& water = calls.back();
    EXPECT_EQ(water.vertices.front().color.a, 128);
    const Vertex& turnedTopLeft = water.vertices[1 * 6];
    EXPECT_EQ(turnedTopLeft.position, Vec2(0, 32));
    EXPECT_FLOAT_EQ(turnedTopLeft.texCoord.x, 67.0f / 68.0f); // tile 1 spans source x 35..67
    EXPECT_FLOAT_EQ(turnedTopLeft.texCoord.y, 1.0f / 34.0f);
}

TEST_F(TileMapNodeTest, DrawsNothingOutsideTheFrame) {
    TileMapNode* map = TileMapNode::create("encoding_csv.tmx");
    ASSERT_NE(map, nullptr);
    map->setPosition(-5000, 0);
    show(map);
    EXPECT_TRUE(drawFrame().empty());
}

// A layer moved beyond the range of an int (a huge offset in the file, or a node placed there)
// draws nothing; its visible band is clamped before it becomes tile indices.
TEST_F(TileMapNodeTest, DrawsNothingWhenMovedBeyondTheIntRange) {
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const Vec2 positions[] = {{1e30f, 0}, {-1e30f, 0}, {0, 1e30f}, {0, -1e30f}, {kNaN, 0}, {0, kNaN}};
    for (Vec2 position : positions) {
        SCOPED_TRACE(testing::Message() << position.x << ", " << position.y);
        driver.reset(); // one engine at a time: the old driver takes its Director with it
        driver = std::make_unique<TestDriver>();
        TileMapNode* map = TileMapNode::create("encoding_csv.tmx");
        ASSERT_NE(map, nullptr);
        map->setPosition(position);
        show(map);
        EXPECT_TRUE(drawFrame().empty());
    }
}

TEST_F(TileMapNodeTest, MissingMapGivesNull) {
    EXPECT_EQ(TileMapNode::create("stage1_99.tmx"), nullptr);
}

TEST_F(TileMapNodeTest, ContentScaleFactorDividesSizesAndObjects) {
    driver.reset();
    driver = std::make_unique<TestDriver>(Size(640, 1136), 2.0f);
    tmxtest::useFixtureFiles();
    TileMapNode* map = TileMapNode::create("objects.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getContentSize(), Size(160, 320));
    EXPECT_EQ(map->tileCoordForPosition({40, 100}), (TmxTileCoord{2, 13}));
    EXPECT_EQ(map->getObjectGroup("set_DoorKey")->getObject("key")->getFloat("y"), 272.0f);
}

} // namespace
