/*
 * Checks the fixed objects of a stage map: what pictures they lay, which area they answer for, and
 * what a touch does to them. Objects with a rectangle are created with a size and a point and then
 * placed at that same point on the map, while signs and clouds get a point alone and put their
 * picture there. Most touch tests are pure questions, but a key or an opened door leaves the map
 * and a sign remembers that it has reported, so the order of the calls in those tests matters.
 * Stepping the driver is needed just for the animated pictures.
 */
#include "engine/render/Sprite.h"
#include "game/stage/actors/ActorTestSupport.h"
#include "game/stage/actors/BoardObject.h"
#include "game/stage/actors/CloudObject.h"
#include "game/stage/actors/DoorKeyObject.h"
#include "game/stage/actors/DoorObject.h"
#include "game/stage/actors/MovingWalkwayObject.h"
#include "game/stage/actors/TrapObject.h"
#include "game/stage/actors/TutorialObject.h"
#include "game/stage/actors/WarpObject.h"

#include <string>
#include <vector>

namespace {

class MapObjectsTest : public ActorTest {
protected:
    // Runs before the test body, so the stage's sheets are loaded by the time an object looks for
    // its pictures.
    MapObjectsTest() { loadStageSheets(1); }

    /// Places a node at `position` on the map, as the stage does with the rectangle objects.
    template <typename T> T* place(T* object, engine::Vec2 position) {
        // The node's position is set here as well as passed to create, and the expected rectangles
        // are in map coordinates. The object is handed back so that creating and placing fit in
        // one expression.
        object->setPosition(position);
        map->addChild(object);
        return object;
    }

    // Gives the direct child sprites, which the tests index as laid from the first tile onwards.
    static std::vector<engine::Sprite*> tiles(engine::Node* object) {
        return object->getChildrenOfType<engine::Sprite>();
    }
};

// The map object (100, 100, 32, 64) handed over as the stage does: size and the point (x, y - h / 2).
const engine::Size kObjectSize(32.0f, 64.0f);
// For the 32 x 64 object at (100, 100), y is 100 - 64 / 2 = 68. The key and the door add the half
// height back and answer from y = 100, while warps, damage floors and most walkways start at the
// point itself.
const engine::Vec2 kStagePoint(100.0f, 68.0f);

// A touch has a side effect: the call that returns true also takes the key off the map, so the
// miss has to be tried first.
TEST_F(MapObjectsTest, KeyIsTakenOnceAPointTouchesItsRectangle) {
    DoorKeyObject* key = place(DoorKeyObject::create(kObjectSize, kStagePoint), kStagePoint);
    EXPECT_EQ(key->getCollisionRect(), engine::Rect(100.0f, 100.0f, 32.0f, 64.0f));
    engine::Sprite* picture = tiles(key).at(0);
    EXPECT_EQ(picture->getPictureName(), "door_key.png");
    EXPECT_EQ(picture->getScale(), 1.3f);
    EXPECT_EQ(picture->getAnchorPoint(), engine::Vec2(0.5f, -0.5f));
    // The picture is centred on the 32 wide object, so x is 16, and it is raised by half its own
    // height.
    EXPECT_EQ(picture->getPosition(), engine::Vec2(16.0f, picture->getContentSize().height / 2.0f));

    EXPECT_FALSE(key->isCollision(engine::Vec2(99.0f, 120.0f)));
    EXPECT_EQ(key->getParent(), map);
    // The edges belong to the rectangle: 100 + 32 = 132 and 100 + 64 = 164 still count.
    EXPECT_TRUE(key->isCollision(engine::Vec2(132.0f, 164.0f))) << "the far corner is inside";
    EXPECT_EQ(key->getParent(), nullptr);
}

// The answer has three values because the caller must tell a door that stops the heroine from one
// that has just opened. The position is judged before the key: a point outside gives kOutside even
// with a key in hand.
TEST_F(MapObjectsTest, DoorBlocksWithoutAKeyAndOpensWithOne) {
    DoorObject* door = place(DoorObject::create(kObjectSize, kStagePoint), kStagePoint);
    EXPECT_EQ(door->getCollisionRect(), engine::Rect(100.0f, 100.0f, 32.0f, 64.0f));
    engine::Sprite* picture = tiles(door).at(0);
    EXPECT_EQ(picture->getPictureName(), "door.png");
    EXPECT_EQ(picture->getAnchorPoint(), engine::Vec2(0.5f, 0.25f));

    EXPECT_EQ(door->isCollision(engine::Vec2(90.0f, 120.0f), true), DoorObject::kOutside);
    // Being blocked changes nothing in the door, so repeated touches give the same answer and the
    // door can still be opened afterwards.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(door->isCollision(engine::Vec2(100.0f, 100.0f), false), DoorObject::kBlocked);
    }
    EXPECT_EQ(door->getParent(), map);
    EXPECT_EQ(door->isCollision(engine::Vec2(100.0f, 100.0f), true), DoorObject::kOpened);
    EXPECT_EQ(door->getParent(), nullptr);
}

// The warp has two pictures, a still mark for its type and a swirl that changes with time. Its
// rectangle runs from (100, 68) to (132, 100), so the far corner is inside and x = 132.1 is not.
TEST_F(MapObjectsTest, WarpShowsItsMarkAndASwirlingPicture) {
    engine::Size size(32.0f, 32.0f);
    WarpObject* warp = place(WarpObject::create(2, size, kStagePoint), kStagePoint);
    EXPECT_EQ(warp->getType(), 2);
    EXPECT_EQ(warp->getCollisionRect(), engine::Rect(kStagePoint, size));
    EXPECT_TRUE(warp->isCollision(engine::Vec2(132.0f, 100.0f)));
    EXPECT_FALSE(warp->isCollision(engine::Vec2(132.1f, 100.0f)));

    engine::Sprite* swirl = nullptr;
    engine::Sprite* mark = nullptr;
    // Depth is what tells the two children apart: the mark is at 1, and whatever else is found is
    // taken as the swirl.
    for (engine::Sprite* child : tiles(warp)) {
        (child->getLocalZOrder() == 1 ? mark : swirl) = child;
    }
    ASSERT_NE(mark, nullptr);
    ASSERT_NE(swirl, nullptr);
    float m = mark->getContentSize().height;
    EXPECT_EQ(mark->getPictureName(), "warp_mark_2.png");
    // Both heights derive from the mark's own height, so another mark picture would move the swirl
    // too.
    EXPECT_EQ(mark->getPosition(), engine::Vec2(16.0f, 2.0f * m));
    EXPECT_EQ(swirl->getPosition(), engine::Vec2(16.0f, 0.75f * m));
    EXPECT_EQ(swirl->getAnchorPoint(), engine::Vec2(0.5f, 0.45f));
    // One step lets the animation show its first frame. Sixty steps later the other frame is up,
    // and sixty more bring the first one back.
    driver.step();
    EXPECT_EQ(swirl->getPictureName(), "warp_0.png");
    driver.step(60);
    EXPECT_EQ(swirl->getPictureName(), "warp_1.png");
    driver.step(60);
    EXPECT_EQ(swirl->getPictureName(), "warp_0.png");
}

// The number of tiles is the count of whole 32-point squares in the width, so 96 gives 3 and 20
// gives none; a height of 0 also lays nothing. The two ends share one picture and the first is
// mirrored, which also holds for a lone tile.
TEST_F(MapObjectsTest, DamageFloorLaysOneTilePerSquareWithMirroredFirstEnd) {
    struct Case {
        engine::Size size;
        std::vector<std::string> frames;
        std::vector<bool> mirrored;
    };
    const Case cases[] = {
        {{96.0f, 32.0f},
         {"damage_floor_01_1.png", "damage_floor_01_0.png", "damage_floor_01_1.png"},
         {true, false, false}},
        {{32.0f, 32.0f}, {"damage_floor_01_1.png"}, {true}},
        {{20.0f, 32.0f}, {}, {}},
        {{32.0f, 0.0f}, {}, {}},
    };
    for (const Case& c : cases) {
        TrapObject* floor = place(TrapObject::create(1, c.size, kStagePoint), kStagePoint);
        EXPECT_EQ(floor->getTrapType(), 1);
        std::vector<engine::Sprite*> laid = tiles(floor);
        // Stops the test on a wrong count, since the loop below indexes the expected lists by the
        // laid tiles.
        ASSERT_EQ(laid.size(), c.frames.size()) << c.size.width << "x" << c.size.height;
        for (size_t i = 0; i < laid.size(); ++i) {
            EXPECT_EQ(laid[i]->getPictureName(), c.frames[i]);
            EXPECT_EQ(laid[i]->isFlippedX(), c.mirrored[i]);
            // Tiles are placed by their centres: 16, 48 and 80 for the floor 96 wide.
            EXPECT_EQ(laid[i]->getPosition(), engine::Vec2(16.0f + 32.0f * float(i), 0.0f));
        }
        // The rectangle answers whatever was laid.
        EXPECT_TRUE(floor->isCollision(kStagePoint + engine::Vec2(c.size.width, c.size.height)));
        // Half a point left of the origin is already outside, even for the floors without tiles.
        EXPECT_FALSE(floor->isCollision(kStagePoint - engine::Vec2(0.5f, 0.0f)));
    }
}

// The type sets the angle and the base place, and the flags change the tile count and the shift.
// Only the tiles move with the flags: the rectangle is the same for the three downward cases 128
// high.
TEST_F(MapObjectsTest, WalkwayTilesFollowItsTypeAndFlags) {
    struct Case {
        MovingWalkwayType type;
        engine::Size size;
        bool flipX;
        bool flipY;
        size_t tiles;
        float degrees;
        engine::Vec2 firstTile; // with 32 x 32 tile frames
        engine::Rect rect;
    };
    const engine::Vec2 p = kStagePoint;
    const MovingWalkwayType up = MOVING_WALKWAY_TYPE_UP, right = MOVING_WALKWAY_TYPE_RIGHT;
    const MovingWalkwayType down = MOVING_WALKWAY_TYPE_DOWN, left = MOVING_WALKWAY_TYPE_LEFT;
    // Heights are fractions of the tile width of 32: 19.2 is 0.6 of it, 6.4 is 0.2, and 256 is
    // eight widths. The upward rectangle starts at 68 - 32 = 36 and is 128 + 48 = 176 high. An
    // unknown type such as 9 is laid like a walkway to the right. One square downward gives 1 - 2
    // = -1, which counts as no tiles.
    const Case cases[] = {
        // Down, 4 squares high: two fewer tiles, shifted a width right and 0.75 of it up.
        {down, {32, 128}, false, false, 2, 90.0f, {48.0f, 19.2f + 24.0f}, {p, {32, 128}}},
        {down, {32, 128}, true, false, 3, 90.0f, {16.0f, 19.2f - 9.6f}, {p, {32, 128}}},
        {down, {32, 128}, false, true, 1, 90.0f, {48.0f, 19.2f + 24.0f + 256.0f}, {p, {32, 128}}},
        // Up: the rectangle starts a width lower and is 1.5 widths taller.
        {up, {32, 128}, false, false, 4, -90.0f, {16.0f, 19.2f + 16.0f}, {100, 36, 32, 176}},
        {right, {128, 32}, false, false, 4, 0.0f, {16.0f, 6.4f}, {p, {128, 32}}},
        {right, {128, 32}, false, true, 3, 0.0f, {32.0f, 6.4f + 64.0f}, {p, {128, 32}}},
        {left, {128, 32}, false, false, 4, 180.0f, {16.0f, 6.4f}, {p, {128, 32}}},
        {MovingWalkwayType(9), {128, 32}, false, false, 4, 0.0f, {16.0f, 6.4f}, {p, {128, 32}}},
        // Counts of 0 or below lay nothing; the rectangle still answers.
        {down, {32, 32}, false, false, 0, 0.0f, {}, {p, {32, 32}}},
        {right, {0, 32}, false, true, 0, 0.0f, {}, {p, {0, 32}}},
    };
    for (const Case& c : cases) {
        MovingWalkwayObject* walkway =
            place(MovingWalkwayObject::create(c.type, c.size, p, c.flipX, c.flipY), p);
        std::string label =
            "type " + std::to_string(int(c.type)) + (c.flipX ? " flipX" : "") + (c.flipY ? " flipY" : "");
        EXPECT_EQ(walkway->getMovingWalkwayType(), c.type);
        EXPECT_EQ(walkway->getIsFlipX(), c.flipX);
        EXPECT_EQ(walkway->getIsFlipY(), c.flipY);
        EXPECT_EQ(walkway->getCollisionRect(), c.rect) << label;
        EXPECT_TRUE(walkway->isCollision(c.rect.origin)) << label;
        std::vector<engine::Sprite*> laid = tiles(walkway);
        ASSERT_EQ(laid.size(), c.tiles) << label;
        // Without a tile there is no angle or place to compare; the rectangle has been checked by
        // now.
        if (laid.empty()) {
            continue;
        }
        EXPECT_EQ(laid[0]->getRotation(), c.degrees) << label;
        EXPECT_FALSE(laid[0]->isFlippedX());
        EXPECT_NEAR(laid[0]->getPositionX(), c.firstTile.x, 1e-4f) << label;
        EXPECT_NEAR(laid[0]->getPositionY(), c.firstTile.y, 1e-4f) << label;
        // Tiles are laid upward or to the right whatever way the walkway carries, so the expected
        // step is positive for down and left too. A single tile, as in the downward flipY case,
        // has no step to measure.
        if (laid.size() > 1) {
            engine::Vec2 step = laid[1]->getPosition() - laid[0]->getPosition();
            bool vertical = c.type == MOVING_WALKWAY_TYPE_UP || c.type == MOVING_WALKWAY_TYPE_DOWN;
            engine::Vec2 expected = vertical ? engine::Vec2(0.0f, 32.0f) : engine::Vec2(32.0f, 0.0f);
            EXPECT_NEAR(step.x, expected.x, 1e-4f) << label;
            EXPECT_NEAR(step.y, expected.y, 1e-4f) << label;
        }
    }
}

// The same rhythm as the warp's swirl: the first frame after one step, the second sixty steps
// later.
TEST_F(MapObjectsTest, WalkwayTilesAnimateTheirTwoFrames) {
    MovingWalkwayObject* walkway =
        place(MovingWalkwayObject::create(MOVING_WALKWAY_TYPE_RIGHT, {64, 32}, kStagePoint, false, false),
              kStagePoint);
    engine::Sprite* tile = tiles(walkway).at(0);
    driver.step();
    EXPECT_EQ(tile->getPictureName(), "moving_walkway_0.png");
    driver.step(60);
    EXPECT_EQ(tile->getPictureName(), "moving_walkway_1.png");
}

// The node stays at the origin and the picture carries the position, so the picture's bounding box
// is already in map coordinates and can be compared with a rectangle on the map.
TEST_F(MapObjectsTest, SignboardReportsItsFirstTouchOnly) {
    engine::Vec2 position(200.0f, 100.0f);
    BoardObject* board = BoardObject::create(99001, position);
    map->addChild(board);
    EXPECT_EQ(board->getPosition(), engine::Vec2()) << "the node stays at the map's origin";
    engine::Sprite* picture = board->getSprite();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPictureName(), "board.png");
    EXPECT_EQ(picture->getPosition(), position);
    EXPECT_EQ(picture->getAnchorPoint(), engine::Vec2(0.5f, 0.22f));
    EXPECT_EQ(picture->getScale(), 1.8f);
    EXPECT_EQ(board->getMessage(), "かんばん");
    EXPECT_EQ(board->getId(), 99001);

    engine::Rect area = picture->getBoundingBox();
    engine::Rect away(area.maxX() + 1.0f, area.minY(), 10.0f, 10.0f);
    engine::Rect touching(area.maxX(), area.minY(), 10.0f, 10.0f);
    // A miss does not use up the report: the touch that follows still returns true. After that one
    // the sign stays silent, wherever the rectangle goes.
    EXPECT_FALSE(board->isCollision(away));
    EXPECT_TRUE(board->isCollision(touching)) << "touching edges count";
    EXPECT_FALSE(board->isCollision(touching));
    EXPECT_FALSE(board->isCollision(away));
    EXPECT_FALSE(board->isCollision(touching)) << "also after leaving and coming back";
}

// The picture is kept at opacity 0 rather than left out, because its bounding box is the touch
// area. The same id gives a different text here than on a signboard, so the two kinds of sign do
// not share their messages.
TEST_F(MapObjectsTest, TutorialMarkIsAnInvisibleSignboard) {
    engine::Vec2 position(200.0f, 100.0f);
    TutorialObject* mark = TutorialObject::create(99001, position);
    BoardObject* board = BoardObject::create(99001, position);
    map->addChild(mark);
    map->addChild(board);
    ASSERT_NE(mark->getSprite(), nullptr);
    EXPECT_EQ(mark->getSprite()->getOpacity(), 0);
    EXPECT_EQ(mark->getSprite()->getBoundingBox(), board->getSprite()->getBoundingBox());
    EXPECT_EQ(mark->getMessage(), "おしえて");
    EXPECT_EQ(mark->getId(), 99001);

    engine::Rect inside(position.x - 1.0f, position.y, 2.0f, 2.0f);
    EXPECT_TRUE(mark->isCollision(inside));
    EXPECT_FALSE(mark->isCollision(inside));
}

// A missing row is not a failure: create still gives a usable sign with an empty message, and the
// id is the one asked for.
TEST_F(MapObjectsTest, SignsWithoutARowCarryNoTextAndTheirOwnId) {
    BoardObject* board = BoardObject::create(424242, engine::Vec2());
    TutorialObject* mark = TutorialObject::create(434343, engine::Vec2());
    EXPECT_EQ(board->getMessage(), "");
    EXPECT_EQ(board->getId(), 424242);
    EXPECT_EQ(mark->getMessage(), "");
    EXPECT_EQ(mark->getId(), 434343);
}

// The cloud needs no parent for these checks, since its picture gets its place when it is created.
TEST_F(MapObjectsTest, CloudIsAPlainPictureAtItsPoint) {
    CloudObject* cloud = CloudObject::create(engine::Vec2(50.0f, 60.0f));
    engine::Sprite* picture = tiles(cloud).at(0);
    EXPECT_EQ(picture->getPictureName(), "cloud.png");
    EXPECT_EQ(picture->getPosition(), engine::Vec2(50.0f, 60.0f));
    EXPECT_EQ(picture->getScale(), 1.0f);
    EXPECT_EQ(picture->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
}

} // namespace
