/*
 * Puts a heroine through attacks, blows, dice rolls, level-ups, heals, trap floors, death and
 * saving, and checks the figures, poses, sounds and stored rows that follow. Two clocks are at
 * work: attack frames, stuns and trap floors count the calls a test makes, while flashes, flying
 * numbers and the death fall move on with driver.step. Both belong to one heroine, so a test
 * chooses which clock to advance. A record is changed with setRecord before makeHeroine, and rolls
 * are scripted ahead of the calls that draw them.
 */
#include "HeroineTestSupport.h"
#include "engine/render/Label.h"
#include "game/stage/actors/HpObject.h"
#include "game/stage/actors/PlayerObject.h"

#include <cmath>
#include <vector>

namespace {

using PlayerObjectCombatTest = HeroineTest;

constexpr uint32_t kHitRoll = 0;     // a 0..9999 draw of 0 always hits
constexpr uint32_t kMissRoll = 9999; // above every threshold below 100 against 0

/// A stage frame while she fights: the stage calls her attack frame once per pass.
int attackUntilBlow(PlayerObject* heroine, int maxCalls) {
    // Calls are numbered from 1, so the result is the call on which the blow landed. The limit
    // turns a blow that never comes into -1, not an endless loop.
    for (int call = 1; call <= maxCalls; ++call) {
        if (heroine->attackAnimation()) {
            return call;
        }
    }
    return -1;
}

TEST_F(PlayerObjectCombatTest, SheFightsWithHerWeaponAndTurnsToAnEnemyBehind) {
    PlayerObject* heroine = makeHeroine(false, {100.0f, 100.0f});
    heroine->startMoveAction();
    heroine->startAttackAction(300.0f);
    EXPECT_EQ(heroine->getStatus(), PLAYER_STATUS_ATTACK);
    EXPECT_FLOAT_EQ(heroine->getEnemyPosX(), 300.0f);
    EXPECT_EQ(heroine->getSprite()->getPictureName(), "player_001_attack.png");
    EXPECT_TRUE(heroine->isAttack());
    heroine->startAttackAction(-1.0f);
    EXPECT_FLOAT_EQ(heroine->getEnemyPosX(), 300.0f) << "-1 keeps the stored x";
    driver.step();
    EXPECT_EQ(attackUntilBlow(heroine, 100), 16);

    // An enemy behind her: the cool-down's end turns her and her step.
    heroine->startMoveAction();
    // 20 lies to the left of her own x, 100. She went back to running first so that this attack
    // starts afresh. By the fifth call she has turned and her stored step has become -9.
    heroine->startAttackAction(20.0f);
    for (int call = 1; call <= 5; ++call) {
        EXPECT_FALSE(heroine->attackAnimation());
    }
    EXPECT_TRUE(heroine->getFlippedX());
    EXPECT_FLOAT_EQ(heroine->getAddMoveXValue(), -9.0f);
}

// A blow does the attack less half her defence: 40 - 10 = 30, 500 - 10 = 490, 10 - 10 = 0. The
// number shows the full damage even when fewer hit points were left, so 490 appears for a loss of
// 20. A strike that does damage stuns her. A shot stuns her when it empties her, without the hit
// sound, and otherwise leaves her running.
TEST_F(PlayerObjectCombatTest, BlowsTable) {
    struct Case {
        const char* name;
        bool invincible, byShot, miss;
        int attack, hp;
        int hpAfter, statusAfter;
        int hitSounds, missSounds;
        const char* shown;
    };
    const Case cases[] = {
        {"invincible", true, false, false, 500, 20, 20, PLAYER_STATUS_RUN, 1, 0, "0"},
        {"shot leaving hit points", false, true, false, 40, 40, 10, PLAYER_STATUS_RUN, 1, 0, "30"},
        {"shot to zero", false, true, false, 500, 20, 0, PLAYER_STATUS_STUN, 0, 0, "490"},
        {"strike", false, false, false, 40, 40, 10, PLAYER_STATUS_STUN, 1, 0, "30"},
        {"strike of no damage", false, false, false, 10, 20, 20, PLAYER_STATUS_RUN, 1, 0, "0"},
        {"miss", false, false, true, 500, 20, 20, PLAYER_STATUS_RUN, 0, 1, "Miss"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerObject* heroine = makeHeroine();
        heroine->startMoveAction();
        heroine->setHp(c.hp);
        if (c.invincible) {
            heroine->setInvincible();
        }
        int hitBefore = countOf("hit_player.mp3");
        int missBefore = countOf("attack_miss.mp3");
        scriptRolls({c.miss ? kMissRoll : kHitRoll});
        // Attribute 0 against her armour's 3: rate 1.0; her defence 20 takes 20 / 2 = 10 off.
        EXPECT_EQ(heroine->startHitAction(c.attack, 0, 100, 100, 0, c.byShot), c.hpAfter);
        EXPECT_EQ(heroine->getHp(), c.hpAfter);
        EXPECT_EQ(heroine->getStatus(), c.statusAfter);
        EXPECT_EQ(countOf("hit_player.mp3") - hitBefore, c.hitSounds);
        EXPECT_EQ(countOf("attack_miss.mp3") - missBefore, c.missSounds);
        // The number hangs on the map, not on the heroine. Finding exactly one also shows that the
        // previous case left none behind.
        std::vector<HpObject*> numbers = map->getChildrenOfType<HpObject>();
        ASSERT_EQ(numbers.size(), 1u);
        EXPECT_EQ(numbers[0]->getLocalZOrder(), 68);
        ASSERT_NE(numbers[0]->getLabel(), nullptr);
        EXPECT_EQ(numbers[0]->getLabel()->getString(), c.shown);
        bool stunned = c.statusAfter == PLAYER_STATUS_STUN;
        EXPECT_EQ(heroine->getSprite()->getPictureName(),
                  stunned ? "player_001_damage.png" : "player_001_stand.png");
        // The flash follows lost hit points, not the stun: the shot from 40 to 10 flashes while
        // she keeps running, and a miss leaves the sprite's green at 255.
        bool damaged = c.hpAfter < c.hp;
        driver.step(3);
        EXPECT_EQ(heroine->getSprite()->getColor().g < 255, damaged) << "a flash only when damage was done";
        // With the 3 passes above this makes 63, a little over a second, enough for flash and
        // number to end. The next case counts the numbers on the map and relies on that.
        driver.step(60);
        EXPECT_EQ(heroine->getSprite()->getColor(), engine::Color3B::white()) << "the flash ends white";
        EXPECT_TRUE(map->getChildrenOfType<HpObject>().empty()) << "the number has flown off";
        heroine->removeFromParent();
    }
}

TEST_F(PlayerObjectCombatTest, AttributeAndTheDoubleLevelBonusShapeTheDamage) {
    // The level goes into the record before she is made from it. With 500 hit points the whole 114
    // fits, leaving 386, so stopping at 0 cannot hide a wrong sum.
    setRecord("level = 10");
    PlayerObject* heroine = makeHeroine();
    heroine->setMaxHp(500);
    heroine->setHp(500);
    scriptRolls({kHitRoll});
    // 1 against 3: 1.25 × 100 = 125; defence (20 + 1) × 1.0 + 1 = 22; 125 - 22 / 2 = 114.
    EXPECT_EQ(heroine->startHitAction(100, 100, 100, 100, 1, false), 500 - 114);
}

// The stun is counted in calls of attackAnimation, so no driver pass is made here. Twenty calls
// leave her stunned, and the next one puts her back into the attack, picture included.
TEST_F(PlayerObjectCombatTest, AStunEndsOnThe21stCallBackInTheAttack) {
    PlayerObject* heroine = makeHeroine();
    heroine->startAttackAction(300.0f);
    scriptRolls({kHitRoll});
    heroine->startHitAction(30, 0, 100, 100, 0, false);
    ASSERT_EQ(heroine->getStatus(), PLAYER_STATUS_STUN);
    for (int call = 1; call <= 20; ++call) {
        EXPECT_FALSE(heroine->attackAnimation());
        ASSERT_EQ(heroine->getStatus(), PLAYER_STATUS_STUN) << "call " << call;
    }
    heroine->attackAnimation();
    EXPECT_EQ(heroine->getStatus(), PLAYER_STATUS_ATTACK);
    EXPECT_EQ(heroine->getSprite()->getPictureName(), "player_001_attack.png");
}

TEST_F(PlayerObjectCombatTest, RollsUseLessOrEqual) {
    setRecord("outfit_arts_id = 2"); // critical rate 0, death rate 10
    PlayerObject* axe = makeHeroine();
    struct Roll {
        uint32_t roll;
        bool critical, death;
    };
    // One value is scripted twice because each question draws its own roll. At a critical rate of
    // 0 a roll of 0 still passes, since 0 <= 0; at a death rate of 10 a roll of 10 passes and 11
    // fails.
    for (const Roll& r :
         {Roll{0, true, true}, Roll{1, false, true}, Roll{10, false, true}, Roll{11, false, false}}) {
        SCOPED_TRACE(r.roll);
        scriptRolls({r.roll, r.roll});
        EXPECT_EQ(axe->isCriticalHit(), r.critical);
        EXPECT_EQ(axe->isDeathHit(), r.death);
    }
    setRecord("outfit_arts_id = 1"); // critical rate 10, no death blows
    PlayerObject* sword = makeHeroine();
    // The critical question draws the 10, which equals its rate and passes. The 0 waits for a
    // death roll that must not count: compared with a rate of 0 it would pass, as the axe's
    // critical did.
    scriptRolls({10, 0});
    EXPECT_TRUE(sword->isCriticalHit());
    EXPECT_FALSE(sword->isDeathHit()) << "a death rate below 1 never rolls";
}

TEST_F(PlayerObjectCombatTest, ExperienceRaisesSeveralLevelsWithOneSetOfLetters) {
    PlayerObject* heroine = makeHeroine();
    // Starting from 3 hit points makes the refill to the new maximum of 80 visible. 7 + 93 = 100
    // experience brings her to level 7 within the second call.
    heroine->setHp(3);
    EXPECT_FALSE(heroine->addExp(7));
    EXPECT_TRUE(heroine->addExp(93));
    EXPECT_EQ(heroine->getLevel(), 7);
    EXPECT_EQ(heroine->getNextExp(), 128);
    EXPECT_EQ(heroine->getMaxHp(), 80);
    EXPECT_EQ(heroine->getHp(), 80);
    EXPECT_EQ(heroine->getPower(), 15) << "power waits for the next stage";
    EXPECT_EQ(heroine->getDefense(), 20);

    std::vector<engine::Label*> letters = heroine->getChildrenOfType<engine::Label>();
    ASSERT_EQ(letters.size(), 4u);
    std::string text;
    for (engine::Label* letter : letters) {
        text += letter->getString();
    }
    EXPECT_EQ(text, "LvUp");
    EXPECT_EQ(letters[0]->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_FLOAT_EQ(letters[1]->getPositionX(),
                    letters[0]->getPositionX() + letters[0]->getContentSize().width);
    EXPECT_FLOAT_EQ(letters[2]->getPositionX(),
                    letters[1]->getPositionX() + 1.5f * letters[1]->getContentSize().width);
    // After 30 passes, half a second, the letters have risen and are still opaque. 95 more make
    // 125, just past the 123 that 2.05 s take.
    float startY = letters[0]->getPositionY();
    driver.step(30);
    EXPECT_GT(letters[0]->getPositionY(), startY);
    EXPECT_EQ(letters[0]->getOpacity(), 255);
    driver.step(95);
    EXPECT_TRUE(heroine->getChildrenOfType<engine::Label>().empty()) << "gone 2.05 s after the start";
}

TEST_F(PlayerObjectCombatTest, PowerMultipliersApplyInKeyOrderTruncatingEachStep) {
    PlayerObject* heroine = makeHeroine(); // weapon power 15, no level bonus
    // The product is cut to a whole number after each factor: 22.5 becomes 22, and 22 × 1.5 = 33.
    // Removing both keys must give exactly 15, so the weapon's power has to be kept apart;
    // dividing 33 back down would end at 14.
    EXPECT_TRUE(heroine->multPower(7, 1.5f));
    EXPECT_TRUE(heroine->multPower(3, 1.5f));
    EXPECT_EQ(heroine->getPower(), 33) << "15 -> 22 -> 33";
    heroine->resetPower(3);
    heroine->resetPower(7);
    EXPECT_EQ(heroine->getPower(), 15);

    EXPECT_TRUE(heroine->multPower(20, 2.0f));
    EXPECT_FALSE(heroine->multPower(20, 2.0f));
    EXPECT_EQ(heroine->getPower(), 30);
    heroine->resetPower(20);
    heroine->resetPower(20);
    EXPECT_EQ(heroine->getPower(), 15);
}

TEST_F(PlayerObjectCombatTest, HealsAreCappedAtTheMaximum) {
    setRecord("outfit_protector_id = 2"); // healing 5, gold 7 a walk bonus
    PlayerObject* heroine = makeHeroine();
    heroine->setMaxHp(100);

    heroine->setHp(95);
    // markOn heals 10, as the rise from 10 to 20 further down shows, so 95 would reach 105 and is
    // held at 100. It also clears this flag, which leaves the next heal() nothing to do.
    heroine->setIsHeal(true);
    heroine->markOn();
    EXPECT_EQ(heroine->getHp(), 100);
    EXPECT_FALSE(heroine->getIsHeal()) << "the small heal uses up a pending big one";
    EXPECT_TRUE(heroine->getMark()->isVisible());
    heroine->setHp(50);
    heroine->heal();
    EXPECT_EQ(heroine->getHp(), 50) << "no heal without the flag";
    heroine->setIsHeal(true);
    heroine->heal();
    EXPECT_EQ(heroine->getHp(), 100);

    heroine->setHp(98);
    heroine->walkCure();
    EXPECT_EQ(heroine->getHp(), 100);
    heroine->walkCure();
    EXPECT_EQ(heroine->getHp(), 100);
    heroine->setHp(10);
    heroine->markOn();
    EXPECT_EQ(heroine->getHp(), 20);

    driver.step(185);
    EXPECT_FALSE(heroine->getMark()->isVisible()) << "the heart plays 3 s";

    heroine->walkAddMoney();
    heroine->addMoney(30);
    EXPECT_EQ(heroine->getStageMoney(), 37);
}

TEST_F(PlayerObjectCombatTest, InvincibilityBlinksUntilReset) {
    PlayerObject* heroine = makeHeroine();
    heroine->invincibleBlink();
    EXPECT_EQ(driver.actionByTag(heroine->getSprite(), PlayerObject::kInvincibleBlinkTag), nullptr);
    EXPECT_TRUE(heroine->setInvincible());
    EXPECT_FALSE(heroine->setInvincible());
    heroine->invincibleBlink();
    engine::Action* blink = driver.actionByTag(heroine->getSprite(), PlayerObject::kInvincibleBlinkTag);
    ASSERT_NE(blink, nullptr);
    // The same pointer coming back means that a running blink is left alone, not restarted. The
    // call can therefore be repeated, and has to be after a pose change has removed the blink.
    heroine->invincibleBlink();
    EXPECT_EQ(driver.actionByTag(heroine->getSprite(), PlayerObject::kInvincibleBlinkTag), blink)
        << "only one";

    heroine->startAttackAction(300.0f); // a pose change stops her actions
    EXPECT_EQ(driver.actionByTag(heroine->getSprite(), PlayerObject::kInvincibleBlinkTag), nullptr);
    heroine->invincibleBlink();
    EXPECT_NE(driver.actionByTag(heroine->getSprite(), PlayerObject::kInvincibleBlinkTag), nullptr);
    driver.step(4);
    EXPECT_NE(heroine->getSprite()->getColor(), engine::Color3B::white());

    heroine->resetInvincible();
    EXPECT_FALSE(heroine->getIsInvincible());
    EXPECT_EQ(driver.actionByTag(heroine->getSprite(), PlayerObject::kInvincibleBlinkTag), nullptr);
    EXPECT_TRUE(heroine->getSprite()->isVisible());
}

TEST_F(PlayerObjectCombatTest, AFloorKeepsCountingAcrossVisits) {
    PlayerObject* heroine = makeHeroine();
    heroine->setMaxHp(100);
    heroine->setHp(100);
    // The floor acts on every 30th call. Type 1 takes 5 each time, so 90 calls cost 15 and play
    // three sounds.
    std::vector<int> acted;
    for (int frame = 1; frame <= 60; ++frame) {
        if (heroine->isTrapDamage(1)) {
            acted.push_back(frame);
        }
    }
    // She leaves the floor for a while, then steps on it again: the count goes on.
    for (int frame = 61; frame <= 90; ++frame) {
        if (heroine->isTrapDamage(1)) {
            acted.push_back(frame);
        }
    }
    EXPECT_EQ(acted, (std::vector<int>{30, 60, 90}));
    EXPECT_EQ(heroine->getHp(), 85);
    EXPECT_EQ(countOf("trap_poison.mp3"), 3);

    // A healing floor may pass the maximum; a harsh one stops at 0.
    for (int frame = 1; frame <= 30; ++frame) {
        heroine->isTrapDamage(3);
    }
    EXPECT_EQ(heroine->getHp(), 95);
    heroine->setHp(100);
    for (int frame = 1; frame <= 30; ++frame) {
        heroine->isTrapDamage(3);
    }
    EXPECT_EQ(heroine->getHp(), 110);
    for (int frame = 1; frame <= 30; ++frame) {
        heroine->isTrapDamage(2);
    }
    EXPECT_EQ(heroine->getHp(), 10);
    for (int frame = 1; frame <= 30; ++frame) {
        heroine->isTrapDamage(2);
    }
    EXPECT_EQ(heroine->getHp(), 0) << "never below 0";

    // Foot coating, and a floor type without a row, change nothing.
    heroine->setHp(50);
    heroine->setIsFootCoating(true);
    for (int frame = 1; frame <= 60; ++frame) {
        EXPECT_FALSE(heroine->isTrapDamage(1));
    }
    heroine->setIsFootCoating(false);
    for (int frame = 1; frame <= 60; ++frame) {
        EXPECT_FALSE(heroine->isTrapDamage(404));
    }
    EXPECT_EQ(heroine->getHp(), 50);
}

TEST_F(PlayerObjectCombatTest, ABlowOffTheMapShowsNoNumber) {
    // With no parent to own her, the RefPtr keeps her alive. The blow must still take its 40 - 10
    // = 30 although there is no map to hang the number on.
    engine::RefPtr<PlayerObject> loose(
        PlayerObject::create(AppConstant::DISPLAY_SCENE_STAGE, 0, 0, false, {0, 0}));
    scriptRolls({kHitRoll});
    EXPECT_EQ(loose->startHitAction(40, 0, 100, 100, 0, false), 0);
}

TEST_F(PlayerObjectCombatTest, DoorKeysCount) {
    PlayerObject* heroine = makeHeroine();
    EXPECT_FALSE(heroine->isDoorKey());
    // Removing a key she does not have must leave the count at 0. Had it sunk to -1, the two added
    // and one removed next would end at 0 and she would seem to have no key.
    heroine->removeDoorKey();
    heroine->addDoorKey();
    heroine->addDoorKey();
    heroine->removeDoorKey();
    EXPECT_TRUE(heroine->isDoorKey());
    heroine->removeDoorKey();
    EXPECT_FALSE(heroine->isDoorKey());
}

TEST_F(PlayerObjectCombatTest, DeathTurnsHerDownAndTellsTheDelegateOnce) {
    PlayerObject* heroine = makeHeroine();
    heroine->startMoveAction();
    EXPECT_FALSE(heroine->isDead());
    heroine->drown();
    uint64_t start = driver.frame();
    ASSERT_TRUE(heroine->isDead());
    EXPECT_EQ(heroine->getStatus(), PLAYER_STATUS_DEAD);
    EXPECT_FALSE(heroine->getArts()->getSprite()->isVisible());

    std::vector<float> rotations; // after each pass
    // isDead is asked again after every pass to show that asking does not restart the fall. The 90
    // passes run 18 beyond the 72nd, so that a repeated notice to the delegate would be counted.
    while (driver.frame() - start < 90) {
        driver.step();
        EXPECT_TRUE(heroine->isDead()) << "true all through, starting nothing new";
        rotations.push_back(heroine->getSprite()->getRotation());
    }
    EXPECT_EQ(delegate.gameOvers, 1);
    EXPECT_EQ(delegate.toldAt - start, 72u) << "1.2 s after the first true";
    // Entry n is read after pass n + 1. The turn runs on past a full circle, so the angle is
    // reduced first; 445, for instance, reads as 85. By entry 60 the dead pose has put the
    // rotation back to 0.
    EXPECT_FLOAT_EQ(rotations[30], 340.0f) << "turned by 0.5 s";
    EXPECT_NEAR(std::fmod(rotations[59], 360.0f), 85.0f, 5.0f) << "nearly fallen just before 1.0 s";
    EXPECT_FLOAT_EQ(rotations[60], 0.0f) << "then the dead pose, upright";
    EXPECT_FLOAT_EQ(rotations.back(), 0.0f);
    EXPECT_EQ(heroine->getSprite()->getPictureName(), "player_001_dead.png");
}

TEST_F(PlayerObjectCombatTest, DeathWithoutADelegateEndsSilently) {
    PlayerObject* heroine = makeHeroine();
    heroine->setDelegate(nullptr);
    heroine->setHp(0);
    EXPECT_TRUE(heroine->isDead());
    driver.step(90);
    EXPECT_EQ(delegate.gameOvers, 0);
    EXPECT_EQ(heroine->getSprite()->getPictureName(), "player_001_dead.png");
}

TEST_F(PlayerObjectCombatTest, EachSaveCreditsOnlyTheGoldSinceThePreviousOne) {
    ASSERT_EQ(userInt("select count(*) from temporary_item"), 2);
    PlayerObject* heroine = makeHeroine();
    heroine->addExp(10);
    heroine->addMoney(40);
    heroine->saveStageFeedback();
    EXPECT_EQ(userInt("select count(*) from temporary_item"), 0);
    EXPECT_EQ(userInt("select level from user_data"), 2);
    EXPECT_EQ(userInt("select exp from user_data"), 10);
    EXPECT_EQ(userInt("select money from user_data"), 140);
    EXPECT_EQ(AppServices::argsOf("postScore"), (std::vector<std::vector<std::string>>{{"board-1", "2"}}));

    // A continue, more gold, then the goal.
    heroine->addMoney(25);
    // She has now been given 65 in all, of which 40 is already stored. The save adds the other 25,
    // giving 165 and not 205, and a further save with nothing new adds 0.
    heroine->saveStageFeedback();
    EXPECT_EQ(userInt("select money from user_data"), 165);
    heroine->saveStageFeedback();
    EXPECT_EQ(userInt("select money from user_data"), 165);
}

} // namespace
