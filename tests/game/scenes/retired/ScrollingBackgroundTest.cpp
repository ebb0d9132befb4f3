// The tiled scrolling background and the stage backdrop, on pictures of known sizes in the scratch
// folder, moved frame by frame at the fixed step.
#include "UtilityTestSupport.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/scenes/retired/SpriteTiled.h"
#include "game/scenes/retired/StageBackground.h"

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

using Cell = std::pair<int, int>; // column, row

// Tests write their pictures before creating a node, because the grid is worked out from the
// picture's size.
class ScrollingBackgroundTest : public UtilityTest {
protected:
    // The scratch folder becomes the only search path, so the short names used below resolve to
    // the pictures the tests write.
    ScrollingBackgroundTest() { engine::FileUtils::getInstance()->setSearchPaths({services.scratch.path()}); }

    // Passes on null when creation fails. Otherwise the node joins the scene, which is what lets
    // the driver's steps move it.
    SpriteTiled* tiled(const std::string& picture, float speed, float angle) {
        SpriteTiled* node = SpriteTiled::createWithSprite(picture, speed, angle);
        if (node) {
            scene->addChild(node);
        }
        return node;
    }

    // Fetch this list again after every step: copies are dropped and added as the node moves, so
    // older pointers may dangle.
    static std::vector<engine::Sprite*> copies(SpriteTiled* node) {
        return node->getChildrenOfType<engine::Sprite>();
    }

    // Cells are read from the tags, not from the positions on screen. Two copies with the same
    // cell would merge in the set, which is why callers also compare its size with the number of
    // copies.
    static std::set<Cell> cells(SpriteTiled* node) {
        std::set<Cell> all;
        for (engine::Sprite* copy : copies(node)) {
            const SpriteTiled::TilePos at = node->getTilePos(copy->getTag());
            all.insert({at.x, at.y});
        }
        return all;
    }

    /// Whether every point of a 30-point grid over the window lies on some copy.
    static bool coversTheWindow(SpriteTiled* node) {
        // Copy positions are compared directly with window points, which holds while the node
        // itself stands at the window's origin. Edges count as covered, so a point on the seam of
        // two tiles passes.
        const std::vector<engine::Sprite*> all = copies(node);
        for (float y = 5.0f; y < 1136.0f; y += 30.0f) {
            for (float x = 5.0f; x < 640.0f; x += 30.0f) {
                bool covered = false;
                for (engine::Sprite* copy : all) {
                    const engine::Vec2 p = copy->getPosition();
                    const engine::Size s = copy->getContentSize();
                    covered =
                        covered || (std::fabs(p.x - x) <= s.width / 2 && std::fabs(p.y - y) <= s.height / 2);
                }
                if (!covered) {
                    return false;
                }
            }
        }
        return true;
    }
};

} // namespace

TEST_F(ScrollingBackgroundTest, TheGridStartsHalfOutsideTheLeftAndBottomEdges) {
    writePicture("tile.png", 100, 100);
    SpriteTiled* node = tiled("tile.png", 2.0f, 90.0f);
    ASSERT_NE(node, nullptr);
    std::set<Cell> expected;
    // Thirteen rows of seven. Column 0 is centred at -50 and so ends exactly at the left edge, and
    // row 12 is centred at 1150, across the top edge at 1136.
    for (int row = 0; row <= 12; ++row) {
        for (int column = 0; column <= 6; ++column) {
            expected.insert({column, row});
        }
    }
    EXPECT_EQ(cells(node), expected);
    EXPECT_EQ(copies(node).size(), expected.size());
    for (engine::Sprite* copy : copies(node)) {
        const SpriteTiled::TilePos at = node->getTilePos(copy->getTag());
        // Row and column share one number: row 3, column 5 is 1003005. The added million keeps
        // tags positive when rows or columns go below zero.
        EXPECT_EQ(copy->getTag(), 1000 * at.y + at.x + 1000000);
        EXPECT_FLOAT_EQ(copy->getPositionX(), static_cast<float>((at.x - 1) * 100 + 50));
        EXPECT_FLOAT_EQ(copy->getPositionY(), static_cast<float>((at.y - 1) * 100 + 50));
        EXPECT_EQ(copy->getOpacity(), SpriteTiled::kCopyOpacity);
    }
    // The sine and cosine of 90 degrees are not exact in floating point, so the sideways part is
    // only near zero.
    EXPECT_NEAR(node->getVelocity().x, 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(node->getVelocity().y, 2.0f);
    // Column -1 of row 3 has the tag 3000 - 1 + 1000000 = 1002999. Only the recombined 1000 * y +
    // x is compared, so the check does not depend on how 2999 is split into row and column.
    EXPECT_EQ(node->getTilePos(node->getSpriteTag(-1, 3)).y * 1000 +
                  node->getTilePos(node->getSpriteTag(-1, 3)).x,
              2999)
        << "a negative column decodes by truncation, and the tag stays one step away";
}

// One-point tiles would need more than 700,000 copies to fill the window, so the limit is what
// ends the laying here.
TEST_F(ScrollingBackgroundTest, TheInitialGridNeverHoldsMoreThan1001Copies) {
    writePicture("dot.png", 1, 1);
    SpriteTiled* node = tiled("dot.png", 1.0f, 0.0f);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(copies(node).size(), 1001u);
}

TEST_F(ScrollingBackgroundTest, AtSpeedZeroATopRowWhollyAboveIsDroppedAndNothingIsAdded) {
    writePicture("tall.png", 100, 130);
    SpriteTiled* node = tiled("tall.png", 0.0f, 0.0f);
    ASSERT_NE(node, nullptr);
    // Recorded before the first step, since that step already drops the top row.
    const std::set<Cell> laid = cells(node);
    ASSERT_EQ(laid.size(), 77u); // rows 0..10; row 10's bottom edge is at 1170, above 1136
    driver.step();
    std::set<Cell> kept;
    for (const Cell& cell : laid) {
        // Row 9 has its bottom edge at 1040 and is still in view. Row 0 and column 0 only touch
        // the window's edge from outside, and they stay too.
        if (cell.second != 10) {
            kept.insert(cell);
        }
    }
    EXPECT_EQ(cells(node), kept);
    // Thirty more frames show that the first step settled the grid: no further copy goes and none
    // is laid.
    driver.step(30);
    EXPECT_EQ(cells(node), kept);
}

TEST_F(ScrollingBackgroundTest, EveryDirectionRefillsTheTrailingEdgeWithoutADoubledTag) {
    // 128 points wide, the last column reaches the window's right edge, so the refill covers the
    // window (a narrower last column never reaches it: its strip stays bare, as the grid is laid).
    writePicture("tile.png", 128, 128);
    // The side named is the one the motion uncovers: angle 0 moves the tiles right and bares the
    // left, 90 moves them up and bares the bottom. At 45 both happen, and the left is the one
    // checked.
    struct Case {
        float angle;
        const char* refilled;
    };
    for (const Case& c :
         {Case{0.0f, "left"}, Case{90.0f, "bottom"}, Case{180.0f, "right"}, Case{45.0f, "left"}}) {
        SCOPED_TRACE(c.angle);
        SpriteTiled* node = tiled("tile.png", 3.0f, c.angle);
        ASSERT_NE(node, nullptr);
        // The extremes start at 0 because the laid grid includes cell 0, 0, and they are gathered
        // over all frames, as a new cell may have left again by the end.
        int lowestColumn = 0;
        int highestColumn = 0;
        int lowestRow = 0;
        int highestRow = 0;
        // Speed 3 for 240 frames along an axis is 720 points, about 5.6 tiles of 128. The limits
        // checked afterwards are therefore passed only if new tiles keep coming in.
        for (int frame = 0; frame < 240; ++frame) {
            driver.step();
            const std::vector<engine::Sprite*> all = copies(node);
            std::set<int> tags;
            for (engine::Sprite* copy : all) {
                tags.insert(copy->getTag());
                const SpriteTiled::TilePos at = node->getTilePos(copy->getTag());
                lowestColumn = std::min(lowestColumn, at.x);
                highestColumn = std::max(highestColumn, at.x);
                lowestRow = std::min(lowestRow, at.y);
                highestRow = std::max(highestRow, at.y);
            }
            // Fewer tags than copies would mean that a refill laid a cell that was already there.
            ASSERT_EQ(tags.size(), all.size()) << "frame " << frame;
            ASSERT_LE(all.size(), 140u) << "copies are dropped as they leave";
            ASSERT_TRUE(coversTheWindow(node)) << "frame " << frame;
        }
        // New columns or rows came in from the side the motion uncovers.
        if (std::string(c.refilled) == "left") {
            EXPECT_LT(lowestColumn, -3);
        } else if (std::string(c.refilled) == "right") {
            EXPECT_GT(highestColumn, 8);
        } else if (std::string(c.refilled) == "top") {
            EXPECT_GT(highestRow, 12);
        } else {
            EXPECT_LT(lowestRow, -3);
        }
        // Without this the node would stay in the scene and go on scrolling through the following
        // cases.
        node->removeFromParent();
    }
}

TEST_F(ScrollingBackgroundTest, CopiesComeFromTheFrameCacheAndAMissingOneIsSkipped) {
    const std::string sheet = writePicture("sheet.png", 80, 80);
    engine::Texture* texture = engine::TextureCache::getInstance()->addImage("sheet.png");
    // The frame covers the whole texture but has a name of its own, so the picture name read below
    // tells whether a copy came from the frame cache or from the file.
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(engine::SpriteFrame::createWithTexture(texture),
                                                            "tile-frame");
    SpriteTiled* framed = SpriteTiled::createWithSpriteFrame("sheet.png", "tile-frame", 1.0f, 0.0f);
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(copies(framed).front()->getPictureName(), "tile-frame");
    EXPECT_EQ(framed->getTileSize(), (engine::Size{80.0f, 80.0f}));

    engine::TextureCache::getInstance()->setStrict(true);
    EXPECT_EQ(SpriteTiled::createWithSprite("missing.png", 1.0f, 0.0f), nullptr) << "no picture, no node";
    // The log keeps a running total, so the missing frame has to show as a rise above this value.
    const long problems = engine::Log::problemCount();
    // Unlike a missing picture, a missing frame still gives a node, since its sheet loads. It is
    // logged, and the node simply has no copies.
    SpriteTiled* empty = SpriteTiled::createWithSpriteFrame("sheet.png", "no-such-frame", 1.0f, 0.0f);
    ASSERT_NE(empty, nullptr);
    EXPECT_GT(engine::Log::problemCount(), problems);
    EXPECT_TRUE(copies(empty).empty());
    scene->addChild(empty);
    // A node without copies must also get through its frame updates.
    driver.step(5);
    // The texture cache is a shared instance, so strict mode is switched off again here.
    engine::TextureCache::getInstance()->setStrict(false);
}

TEST_F(ScrollingBackgroundTest, TheBackdropLaysFiveRowsOfFourAroundItsPosition) {
    writePicture(StageBackground::kPicture, 640, 400);
    StageBackground* backdrop = StageBackground::create(3, {320.0f, 0.0f});
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->referenceCount(), 2u) << "the pool's and the creator's";
    // Rounding to whole hundredths lets float positions be compared exactly as a set. Twenty
    // different places are expected, so two copies in one spot would leave the set short.
    std::set<std::pair<int, int>> places; // hundredths of a point
    for (engine::Node* copy : backdrop->getChildren()) {
        places.insert({static_cast<int>(std::lround(copy->getPositionX() * 100)),
                       static_cast<int>(std::lround(copy->getPositionY() * 100))});
    }
    std::set<std::pair<int, int>> expected;
    // Relative to the backdrop, rows lie one picture height (400) apart from 701.33 down to
    // -898.67, and columns one width (640) apart from -640 to 1280.
    for (int y : {70133, 30133, -9867, -49867, -89867}) {
        for (int x : {-64000, 0, 64000, 128000}) {
            expected.insert({x, y});
        }
    }
    EXPECT_EQ(places, expected);
    driver.step(); // the pool lets go of its reference
    EXPECT_EQ(backdrop->referenceCount(), 1u);
    // This gives up the creator's reference, the last one, as the backdrop was never added to a
    // scene.
    backdrop->release();
}

TEST_F(ScrollingBackgroundTest, TheBackdropWrapsCopiesThatLeftTheWindow) {
    writePicture(StageBackground::kPicture, 640, 400);
    StageBackground* backdrop = StageBackground::create(0, {320.0f, 0.0f});
    ASSERT_NE(backdrop, nullptr);
    scene->addChild(backdrop);
    // The shift keeps world and local positions apart: the limits are judged in world points while
    // the copy is moved in local ones, and at the origin a mix-up would not show.
    backdrop->setPosition(10.0f, 20.0f); // world = node + (10, 20)
    engine::Node* copy = backdrop->getChildren().front();

    struct Case {
        engine::Vec2 world;
        engine::Vec2 movedBy;
    };
    // With a 640 by 400 picture in a window 1136 high, the limits are -400 / 5 = -80 and 1136 +
    // 200 = 1336 for y, and -320 and 3.5 * 640 = 2240 for x. Cases half a point past a limit pin
    // down that reaching it exactly does not wrap.
    for (const Case& c : {
             Case{{100.0f, -80.0f}, {0.0f, 0.0f}},         // exactly -h/5 stays
             Case{{100.0f, -80.5f}, {0.0f, 1200.0f}},      // just below: up by three heights
             Case{{100.0f, 1336.0f}, {0.0f, 0.0f}},        // exactly H + h/2 stays
             Case{{100.0f, 1336.5f}, {0.0f, -1200.0f}},    // above: down by three heights
             Case{{-320.5f, 500.0f}, {2560.0f, 0.0f}},     // left of the window: right by four widths
             Case{{2240.5f, 500.0f}, {-2560.0f, 0.0f}},    // past 3.5 widths: left by four widths
             Case{{-400.0f, -100.0f}, {2560.0f, 1200.0f}}, // both at once
         }) {
        SCOPED_TRACE(testing::Message() << c.world.x << ", " << c.world.y);
        // World (100, -80.5) is local (90, -100.5), and after the wrap the copy must be at local
        // (90, 1099.5).
        const engine::Vec2 local = c.world - engine::Vec2(10.0f, 20.0f);
        copy->setPosition(local);
        // Called directly and without a driver step, so each case sees a single pass. A copy
        // within the limits must keep its place.
        backdrop->moveBackground();
        EXPECT_NEAR(copy->getPositionX(), local.x + c.movedBy.x, 1e-3);
        EXPECT_NEAR(copy->getPositionY(), local.y + c.movedBy.y, 1e-3);
    }
    // Ends the creator's share; the scene still holds the backdrop as its child.
    backdrop->release();
}
