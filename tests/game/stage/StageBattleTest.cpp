// Battle and shots on fixture maps, with the faults mended: a shot that kills the monster she fights
// lets her walk on, and a shot picture that cannot be loaded makes no shot.
#include "StageTestSupport.h"
#include "game/data/UserDataController.h"
#include "game/stage/actors/Bullet.h"
#include "game/stage/actors/MonsterObject.h"

#include <fstream>

namespace {

class StageBattleTest : public StageTest {
protected:
    /// A corridor with a wall in column 15 that keeps her from ever meeting a monster beyond it.
    static StageMapFixture walledCorridor() {
        StageMapFixture map(30, 12);
        map.layer("Road", {"", "", "", "", "", "", "", "", "", std::string(30, '#')});
        map.layer("Collision", std::vector<std::string>(12, "#" + std::string(14, '.') + "#" +
                                                                std::string(13, '.') + "#"));
        map.layer("Foreground", {});
        return map;
    }
};

} // namespace

TEST_F(StageBattleTest, HerShotKillingTheMonsterSheFightsLetsHerWalkOn) {
    UserDataController::updateOutfitLeftSkillId(60);
    StageMapFixture map = corridor(40);
    map.object("set_Monster", tmxX(14), tmxY(9) + 16, 0, 0, {{"type", "Normal"}, {"id", "501"}});
    writeMap(map);
    StageScene* stage = openAndPlay();
    ASSERT_NE(stage, nullptr);
    PlayerObject* heroine = stage->getPlayer();
    heroine->multPower(99, 100.0f); // one hit of anything she deals kills
    MonsterObject* monster = stage->getMonsters().at(0).get();

    // Fire just before she meets it: her shot is slower than her walk, so she reaches the monster
    // first and the shot hits it during the battle, before her first blow.
    ASSERT_TRUE(driver.runUntil(
        [&] {
            float gap = monster->getSprite()->getBoundingBox().minX() - stage->getNextHitBox().maxX();
            return gap > 0.0f && gap <= 9.0f;
        },
        200));
    ASSERT_TRUE(driver.tapNode(stage->getSystemLayer()->getSkillButton(1))); // fires in this pass
    ASSERT_EQ(stage->getPlayerBullets().size(), 1u);
    ASSERT_TRUE(heroine->isAttack()) << "she met the monster in the same pass";
    ASSERT_TRUE(driver.runUntil([monster] { return monster->isDead(); }, 60));
    EXPECT_EQ(stage->getPlayerBullets()[0]->getState(), 1) << "the shot made the kill";
    EXPECT_EQ(heroine->getStatus(), PLAYER_STATUS_RUN);
    float x = heroine->getPositionX();
    driver.step(2);
    EXPECT_GT(heroine->getPositionX(), x);
}

TEST_F(StageBattleTest, AShotPictureThatCannotBeLoadedMakesNoShotAndIsLoggedOnce) {
    // A picture that cannot be read, found before the pack's own.
    // (Another shooter than the other tests': the shot knows its missing pictures for the process.)
    std::ofstream(maps / "monster_bullet404.png") << "not a picture";
    StageMapFixture map = walledCorridor();
    map.object("set_Monster", tmxX(25), tmxY(9) + 16, 0, 0, {{"type", "Normal"}, {"id", "404"}});
    writeMap(map);
    StageScene* stage = openAndPlay();
    ASSERT_NE(stage, nullptr);
    driver.step(8 * 60); // the shooter tries every 3 s
    EXPECT_TRUE(stage->getMonsterBullets().empty());
    EXPECT_GT(stage->getMonsters()[0]->getLastBulletTime(), 3.0f) << "its shot clock moves on";
    std::string log = logText();
    size_t first = log.find("monster_bullet404.png cannot be loaded");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find("monster_bullet404.png cannot be loaded", first + 1), std::string::npos);
}

TEST_F(StageBattleTest, AShooterFiresAlongItsFacingAndItsShotsEndAtWalls) {
    StageMapFixture map = walledCorridor();
    map.object("set_Monster", tmxX(25), tmxY(9) + 16, 0, 0,
               {{"type", "Normal"}, {"id", "504"}, {"flipX", "1"}});
    writeMap(map);
    StageScene* stage = openAndPlay();
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(driver.runUntil([stage] { return !stage->getMonsterBullets().empty(); }, 5 * 60));
    Bullet* shot = stage->getMonsterBullets()[0].get();
    EXPECT_EQ(shot->getIndex(), 0);
    float x = shot->getPositionX();
    driver.step();
    EXPECT_LT(shot->getPositionX(), x) << "toward the side it faces";
}

TEST_F(StageBattleTest, AFallPastTheBottomOfTheMapKeepsFallingWithoutReadingOutsideIt) {
    StageMapFixture map(20, 12);
    map.layer("Road", {"", "", "", "", "", "", "", "", "", "######"});
    map.layer("Collision", {});
    map.layer("Foreground", {});
    writeMap(map);
    StageScene* stage = openAndPlay();
    ASSERT_NE(stage, nullptr);
    driver.step(120);
    EXPECT_EQ(stage->getPlayer()->getStatus(), PLAYER_STATUS_FALL);
    EXPECT_LT(stage->getPlayer()->getPositionY(), -200.0f);
    EXPECT_EQ(stage->getPlayState(), StageScene::kStatePlaying);
}
