/*
 * Flies monster shots across the map and checks how long they last, how a break ends them and when
 * none is made. A shot begins its flight once it is on the map and takes itself off at the end, so
 * the tests hold a reference to read its state and place afterwards. State 0 covers a shot that
 * flew out, state 1 a broken one.
 */
#include "game/stage/actors/Bullet.h"

#include "engine/core/Log.h"
#include "game/stage/actors/ActorTestSupport.h"

namespace {

using BulletTest = ActorTest;

constexpr const char* kShotPicture = "monster_bullet104.png"; // a shipped monster shot

TEST_F(BulletTest, ShotFliesTwoWindowWidthsInThreeSecondsOverItsSpeedThenLeaves) {
    struct Case {
        bool toLeft;
        float speed;
        // Three seconds are 180 passes, divided by the speed: 180 / 3 = 60 and 180 / 1.5 = 120.
        int frames; // passes after the one it starts in
    };
    for (const Case& c : {Case{false, 1.0f, 180}, Case{true, 3.0f, 60}, Case{false, 1.5f, 120}}) {
        engine::RefPtr<Bullet> shot = Bullet::create(c.toLeft, c.speed, kShotPicture);
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->getState(), 0);
        shot->setPosition(700.0f, 300.0f);
        map->addChild(shot.get());
        driver.step(c.frames); // the pass it starts in, and all but the last of its flight
        EXPECT_EQ(shot->getParent(), map) << c.speed;
        driver.step();
        EXPECT_EQ(shot->getParent(), nullptr) << c.speed;
        EXPECT_EQ(shot->getState(), 0) << "a shot that flew out is not broken";
        // The flight is relative to the starting point: from 700 it ends at 1980 to the right or
        // at -580 to the left.
        EXPECT_NEAR(shot->getPositionX(), 700.0f + (c.toLeft ? -1280.0f : 1280.0f), 1e-2f) << c.speed;
        EXPECT_EQ(shot->getPositionY(), 300.0f);
    }
}

TEST_F(BulletTest, BrokenShotStopsAndLeavesInTheSamePass) {
    engine::RefPtr<Bullet> shot = Bullet::create(false, 1.0f, kShotPicture);
    shot->setIndex(4);
    map->addChild(shot.get());
    driver.step(30);
    float x = shot->getPositionX();

    // The stage's tests run in the update phase; the break takes effect in that pass.
    bool broken = false;
    map->schedule(
        [&](float) {
            // With an interval of 0 the callback runs on every pass; the flag limits the break to
            // the first.
            if (!broken) {
                shot->brokenBullet();
                broken = true;
            }
        },
        0.0f, "break");
    driver.step();
    EXPECT_TRUE(broken);
    EXPECT_EQ(shot->getParent(), nullptr);
    EXPECT_EQ(shot->getState(), 1);
    EXPECT_EQ(shot->getIndex(), 4);
    EXPECT_EQ(shot->getPositionX(), x) << "stopped where it was";
}

TEST_F(BulletTest, NoShotWithoutItsPictureOrASpeed) {
    long problems = engine::Log::problemCount();
    EXPECT_EQ(Bullet::create(true, 1.0f, "monster_bullet_missing.png"), nullptr);
    long afterFirst = engine::Log::problemCount();
    EXPECT_GT(afterFirst, problems);
    EXPECT_EQ(Bullet::create(true, 1.0f, "monster_bullet_missing.png"), nullptr);
    EXPECT_EQ(engine::Log::problemCount(), afterFirst) << "logged for the first try only";
    // The missing picture must be refused without leaving the shared cache in strict mode, which
    // would affect later loads by others.
    EXPECT_FALSE(engine::TextureCache::getInstance()->isStrict())
        << "other pictures still get the placeholder";

    // The flight time is three seconds over the speed, so zero or a negative value gives no usable
    // time. Each refusal logs one problem.
    EXPECT_EQ(Bullet::create(true, 0.0f, kShotPicture), nullptr);
    EXPECT_EQ(Bullet::create(false, -2.0f, kShotPicture), nullptr);
    EXPECT_EQ(engine::Log::problemCount(), afterFirst + 2);
}

} // namespace
